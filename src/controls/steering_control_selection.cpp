#include "controls/steering_control_selection.h"

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"

namespace {

// A mark the designer left unassigned is simply skipped.
void show(eng::SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

void SteeringControlSelection::choose(bool buttons, bool tilt, bool wheel, const char* scheme) {
    show(ButtonOn, buttons);
    show(SteerOn, wheel);
    show(TiltOn, tilt);
    // Written but not saved: the store is saved at its own moments.
    engine().store().setString(keys::SteerControl, scheme);
}

void SteeringControlSelection::start() { SelectButton(); }
void SteeringControlSelection::SelectButton() { choose(true, false, false, "Buttons"); }
void SteeringControlSelection::SelectTilt() { choose(false, true, false, "Tilt"); }
void SteeringControlSelection::SelectSteering() { choose(false, false, true, "Steering"); }
void SteeringControlSelection::back() { show(SettingsPanel, false); }

EXPORT_COMPONENT(SteeringControlSelection, [](eng::TypeBuilder<SteeringControlSelection>& t) {
    t.field("ButtonOn", &SteeringControlSelection::ButtonOn);
    t.field("TiltOn", &SteeringControlSelection::TiltOn);
    t.field("SteerOn", &SteeringControlSelection::SteerOn);
    t.field("SettingsPanel", &SteeringControlSelection::SettingsPanel);
    t.operation("SelectButton", &SteeringControlSelection::SelectButton);
    t.operation("SelectTilt", &SteeringControlSelection::SelectTilt);
    t.operation("SelectSteering", &SteeringControlSelection::SelectSteering);
    t.operation("back", &SteeringControlSelection::back);
});
