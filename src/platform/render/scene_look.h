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
    bool fogEnabled = Rendering{}.fog.enabled;
    FogMode fogMode = Rendering{}.fog.mode;          // scene files: 0 linear, 1 exponential, 2 exponential squared
    Color fogColor = Rendering{}.fog.color;
    float fogDensity = Rendering{}.fog.density;
    float fogStart = Rendering{}.fog.start;
    float fogEnd = Rendering{}.fog.end;
    Color ambientLight = Rendering{}.ambientLight;
    float ambientIntensity = Rendering{}.ambientIntensity;
    Vec3 sunDirection = Rendering{}.sunDirection;
    Color sunColor = Rendering{}.sunColor;
    float sunIntensity = Rendering{}.sunIntensity;
    Color skyColor = Rendering{}.skyColor;
    Color horizonColor = Rendering{}.horizonColor;

    void awake() override;  // writes the values into engine().rendering()
};

}  // namespace eng
