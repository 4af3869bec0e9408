/*
 * Turns a vehicle's tuning and mass into bar lengths from 0 to 1 and puts them on the panel. The
 * panel looks up the showroom's switcher once, then asks it each frame which vehicle is selected.
 * The figures are worked out again only when that vehicle changes, and the last ones stay while
 * none is selected.
 */
#include "menus/vehicle_figures.h"

#include <algorithm>
#include <cmath>

#include "menus/kato_car_change2.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_tuning.h"

namespace {

constexpr float kGravity = 9.81f;

// A value beyond its scale fills the bar and no more: 60 of 80 gives 0.75, 100 of 80 gives 1.
float share(float value, float scale) { return std::clamp(value / scale, 0.0f, 1.0f); }

// Moves the right anchor relative to the left one, so the bar grows rightwards from a fixed edge.
// A missing bar or rectangle is skipped.
void setBar(eng::SceneObject* bar, float length) {
    if (auto* rect = bar ? bar->getComponent<eng::RectTransform>() : nullptr) rect->anchorMax.x = rect->anchorMin.x + length;
}

}  // namespace

VehicleFigures VehicleFigures::of(const vehicle::VehicleTuning& tuning, float massKg) {
    VehicleFigures f;
    float peak = 0;
    // An empty curve leaves the peak at 0, and with it the push and the acceleration bar.
    for (const vehicle::TorquePoint& p : tuning.engine.torqueCurve) peak = std::max(peak, p.torque);
    const float first = tuning.gearbox.ratios.empty() ? 0 : tuning.gearbox.ratios.front();
    const float push = peak * first * tuning.gearbox.finalDrive * tuning.gearbox.efficiency / tuning.tyres.radius;
    const float drivenGrip = tuning.drivenWheels == vehicle::DrivenWheels::Front ? tuning.tyres.frontGrip
                             : tuning.drivenWheels == vehicle::DrivenWheels::Rear ? tuning.tyres.rearGrip
                                                                                   : (tuning.tyres.frontGrip + tuning.tyres.rearGrip) / 2;
    // About half the weight rests on the driven axle of a two-wheel drive.
    const float axleShare = tuning.drivenWheels == vehicle::DrivenWheels::All ? 1.0f : 0.5f;
    f.topSpeedKmh = tuning.maxSpeed;
    // The smaller of engine push and tyre grip counts. With rear drive and a rear grip of 1, the
    // limit is 1 x 0.5 x 9.81 = 4.9 m/s², a bar of about 0.41. The floor of 1 kg keeps a zero mass
    // from dividing.
    f.launchAcceleration = std::min(push / std::max(massKg, 1.0f), drivenGrip * axleShare * kGravity);
    f.topSpeed = share(tuning.maxSpeed, kTopSpeedScale);
    f.acceleration = share(f.launchAcceleration, kAccelerationScale);
    const float grip = share((tuning.tyres.frontGrip + tuning.tyres.rearGrip) / 2, kGripScale);
    // A mean grip of 1 and a lock of 30 degrees give 0.75 x 0.5 + 0.25 x 0.75 = 0.56.
    f.handling = 0.75f * grip + 0.25f * share(tuning.steering.lowSpeedAngle, kLockScale);
    return f;
}

void VehicleFiguresPanel::start() {
    switcher_ = engine().findObjectOfType<KatoCarChange2>();
    if (!switcher_) engine().log().warning(gameObject().name() + ": VehicleFiguresPanel finds no KatoCarChange2; no figures shown");
}

void VehicleFiguresPanel::update() {
    const eng::SceneObject* vehicle = switcher_ ? switcher_->selected() : nullptr;
    if (!vehicle || vehicle == showing_) return;
    show(*vehicle);
}

void VehicleFiguresPanel::show(const eng::SceneObject& vehicle) {
    const auto* car = vehicle.getComponent<vehicle::VehicleController>();
    const auto* body = vehicle.getComponent<eng::Rigidbody>();
    // Leaves before showing_ is set, so update() tries this vehicle again next frame.
    if (!car || !body) return;
    showing_ = &vehicle;
    shown_ = VehicleFigures::of(car->tuning(), body->mass);
    setBar(TopSpeedBar, shown_.topSpeed);
    setBar(AccelerationBar, shown_.acceleration);
    setBar(HandlingBar, shown_.handling);
    if (TopSpeedText) TopSpeedText->text = std::to_string(static_cast<int>(std::lround(shown_.topSpeedKmh))) + " km/h";
}

EXPORT_COMPONENT(VehicleFiguresPanel, [](eng::TypeBuilder<VehicleFiguresPanel>& t) {
    t.field("TopSpeedBar", &VehicleFiguresPanel::TopSpeedBar);
    t.field("AccelerationBar", &VehicleFiguresPanel::AccelerationBar);
    t.field("HandlingBar", &VehicleFiguresPanel::HandlingBar);
    t.field("TopSpeedText", &VehicleFiguresPanel::TopSpeedText);
});
