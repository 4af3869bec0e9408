/*
 * Copies a scene's fog, light and sky into the engine's Rendering when the component wakes, and
 * registers the fields that supply them under their names.
 */
#include "platform/render/scene_look.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"

namespace eng {

void SceneLook::awake() {
    Rendering& r = engine().rendering();
    // The braces fill FogSettings by position, so this order must follow the struct's: enabled,
    // mode, color, density, start, end.
    r.fog = {fogEnabled, fogMode, fogColor, fogDensity, fogStart, fogEnd};
    r.ambientLight = ambientLight;
    r.ambientIntensity = ambientIntensity;
    r.sunDirection = sunDirection;
    r.sunColor = sunColor;
    r.sunIntensity = sunIntensity;
    r.skyColor = skyColor;
    r.horizonColor = horizonColor;
}

template <>
struct EnumFieldRange<FogMode> {  // Linear, Exponential, ExponentialSquared
    // Both ends count: 0 is Linear and 2 is ExponentialSquared, so a mode appended to FogMode
    // needs last raised to 3.
    static constexpr std::int64_t first = 0, last = 2;
};

}  // namespace eng

using eng::SceneLook;

EXPORT_COMPONENT(SceneLook, [](eng::TypeBuilder<SceneLook>& t) {
    t.field("fogEnabled", &SceneLook::fogEnabled);
    t.field("fogMode", &SceneLook::fogMode);
    t.field("fogColor", &SceneLook::fogColor);
    t.field("fogDensity", &SceneLook::fogDensity);
    t.field("fogStart", &SceneLook::fogStart);
    t.field("fogEnd", &SceneLook::fogEnd);
    t.field("ambientLight", &SceneLook::ambientLight);
    t.field("ambientIntensity", &SceneLook::ambientIntensity);
    t.field("sunDirection", &SceneLook::sunDirection);
    t.field("sunColor", &SceneLook::sunColor);
    t.field("sunIntensity", &SceneLook::sunIntensity);
    t.field("skyColor", &SceneLook::skyColor);
    t.field("horizonColor", &SceneLook::horizonColor);
});
