// A scene's own look, applied to the engine's Rendering settings when the
// scene's objects wake: fog, ambient light, sun and sky. Every scene load
// first puts the defaults back, so one scene's fog does not leak into the
// next; a scene without a SceneLook shows the defaults.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/rendering.h"

namespace eng {

class SceneLook : public Component {  // a scene's fog, light and sky, handed to the renderer when it wakes
public:
    // Unset fields keep the engine's defaults.
    bool fogEnabled = Rendering{}.fog.enabled;      // the scene has fog (a quality level may still drop it)
    FogMode fogMode = Rendering{}.fog.mode;          // scene files: 0 linear, 1 exponential, 2 exponential squared
    Color fogColor = Rendering{}.fog.color;         // what the far distance fades into
    float fogDensity = Rendering{}.fog.density;     // the exponential modes only
    float fogStart = Rendering{}.fog.start;         // linear: the distance where fog begins
    float fogEnd = Rendering{}.fog.end;             // linear: the distance of full fog
    Color ambientLight = Rendering{}.ambientLight;  // light from every side
    float ambientIntensity = Rendering{}.ambientIntensity;  // multiplies ambientLight
    Vec3 sunDirection = Rendering{}.sunDirection;   // the way the sunlight travels, any length
    Color sunColor = Rendering{}.sunColor;          // the sunlight's colour
    float sunIntensity = Rendering{}.sunIntensity;  // multiplies sunColor
    Color skyColor = Rendering{}.skyColor;          // cameras that clear to the sky show it
    Color horizonColor = Rendering{}.horizonColor;  // the sky's colour at the horizon

    void awake() override;  // writes the values into engine().rendering()
};

}  // namespace eng
