/*
 * Carries out one named action on a vehicle bound earlier, and shows that vehicle's state on an
 * indicator. Check() does the binding, at start and whenever it is called again; Press() and
 * showIndicator() go through vehicle(), which confirms the binding still holds. The indicator is
 * refreshed at the end of Check() and of a vehicle action, not every frame.
 */
#include "vehicle/dashboard_button.h"

#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"
#include "vehicle/camera_manager.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_lights.h"

namespace vehicle {

bool DashboardButton::anyExists(eng::Engine& engine) { return engine.findObjectOfType<DashboardButton>() != nullptr; }

std::vector<DashboardButton*> DashboardButton::all(eng::Engine& engine) {
    return engine.findObjectsOfType<DashboardButton>();
}

void DashboardButton::start() { Check(); }

void DashboardButton::Check() {
    // Dropped first, so that finding no controllable vehicle leaves the button unbound and its
    // indicator off.
    bound_ = nullptr;
    for (VehicleController* v : engine().findObjectsOfType<VehicleController>())
        if (v->controllable && v->isActiveAndEnabled()) {
            bound_ = v;
            break;
        }
    showIndicator();
}

VehicleController* DashboardButton::vehicle() const {
    // The bound vehicle may have been destroyed since: trust the pointer
    // only while it is still among the live controllers.
    if (!bound_) return nullptr;
    const auto live = engine().findObjectsOfType<VehicleController>(true);
    // Only the addresses are compared, so bound_ is not dereferenced before it is known to be
    // live.
    return std::find(live.begin(), live.end(), bound_) != live.end() ? bound_ : nullptr;
}

void DashboardButton::Press() {
    // Handled ahead of the vehicle lookup because changing the view needs no bound vehicle.
    if (action == "ChangeCamera") {
        if (CameraManager* manager = engine().findObjectOfType<CameraManager>()) manager->ChangeCamera();
        return;
    }
    VehicleController* v = vehicle();
    if (!v) return;
    if (action == "StartEngine") v->StartOrKillEngine();
    else if (action == "Headlights" && v->lights) v->lights->ToggleHeadlights();
    else if (action != "Headlights") engine().log().warning("dashboard button: unknown action '" + action + "'");
    showIndicator();
}

void DashboardButton::showIndicator() {
    if (!indicator) return;
    const VehicleController* v = vehicle();
    bool on = false;
    // A starting engine counts as on, so the indicator need not wait until the engine runs.
    if (v && action == "StartEngine") on = v->engineRunning || v->engineStarting();
    if (v && action == "Headlights") on = v->lights && v->lights->headlightsOn;
    if (indicator->activeSelf() != on) indicator->setActive(on);
}

}  // namespace vehicle

using vehicle::DashboardButton;
EXPORT_COMPONENT(DashboardButton, [](eng::TypeBuilder<DashboardButton>& t) {
    t.field("action", &DashboardButton::action);
    t.field("indicator", &DashboardButton::indicator);
    t.operation("Check", &DashboardButton::Check);
    t.operation("Press", &DashboardButton::Press);
});
