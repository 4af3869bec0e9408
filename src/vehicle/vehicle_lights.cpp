/*
 * Switches groups of lamp objects on and off to match the braking, reversing and headlight state.
 * The last state shown is remembered, so repeated calls to show cost nothing and enabling can put
 * it back.
 */
#include "vehicle/vehicle_lights.h"

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"

namespace vehicle {

void VehicleLights::setAll(const std::vector<eng::SceneObject*>& lamps, bool on) {
    // Empty slots are skipped, and so are lamps already in the wanted state.
    for (eng::SceneObject* lamp : lamps)
        if (lamp && lamp->activeSelf() != on) lamp->setActive(on);
}

void VehicleLights::onEnable() {
    // Forces show past its no-change test, since the lamps may not match the remembered state.
    applied_ = false;
    show(braking_, reversing_);
    setAll(headlights, headlightsOn);
}

void VehicleLights::show(bool braking, bool reversing) {
    // Only changes touch the lamps: activating objects runs their callbacks.
    if (applied_ && braking == braking_ && reversing == reversing_) return;
    braking_ = braking;
    reversing_ = reversing;
    applied_ = true;
    setAll(brakeLights, braking);
    setAll(reverseLights, reversing);
}

void VehicleLights::ToggleHeadlights() {
    headlightsOn = !headlightsOn;
    setAll(headlights, headlightsOn);
}

}  // namespace vehicle

using vehicle::VehicleLights;
EXPORT_COMPONENT(VehicleLights, [](eng::TypeBuilder<VehicleLights>& t) {
    t.field("brakeLights", &VehicleLights::brakeLights);
    t.field("reverseLights", &VehicleLights::reverseLights);
    t.field("headlights", &VehicleLights::headlights);
    t.field("headlightsOn", &VehicleLights::headlightsOn);
    t.operation("ToggleHeadlights", &VehicleLights::ToggleHeadlights);
});
