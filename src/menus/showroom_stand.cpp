/*
 * Sorts the vehicle each frame into driven, returning or standing, and moves it only while
 * returning. The pose is recorded again on every standing frame, so the last one before a
 * drive-out becomes the goal of the way back.
 */
#include "menus/showroom_stand.h"

#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/shared_controls.h"
#include "vehicle/vehicle_controller.h"

void ShowroomStand::start() {
    standPosition_ = transform().position();
    standRotation_ = transform().rotation();
}

bool ShowroomStand::atStand() const {
    const eng::Transform& t = transform();
    return t.position() == standPosition_ && t.rotation() == standRotation_;
}

void ShowroomStand::update() {
    const auto* car = gameObject().getComponent<vehicle::VehicleController>();
    const bool driven = !vehicle::controls::showroomSelectScreen || (car && car->controllable);
    if (driven) {
        phase_ = Phase::Away;
        return;
    }
    // Passing through Returning keeps the recording below from taking the stopping place for the
    // stand.
    if (phase_ == Phase::Away) phase_ = Phase::Returning;
    if (phase_ == Phase::Standing) {
        start();
        return;
    }
    stepBack();
    if (atStand()) phase_ = Phase::Standing;
}

void ShowroomStand::stepBack() {
    // The share depends on elapsed time, not frame count: 0.15 s gives 1 - 2^-1 = 0.5, 0.3 s gives
    // 0.75.
    const float share = 1 - std::exp2(-engine().time().deltaTime() / kReturnHalfLife);
    eng::Vec3 p = glm::mix(transform().position(), standPosition_, share);
    eng::Quat q = glm::slerp(transform().rotation(), standRotation_, share);
    // Easing alone only nears the goal; setting the exact pose lets atStand() compare with ==.
    if (glm::length(p - standPosition_) < kSettled) {
        p = standPosition_;
        q = standRotation_;
    }
    transform().setPositionAndRotation(p, q);
    if (auto* body = gameObject().getComponent<eng::Rigidbody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

EXPORT_COMPONENT(ShowroomStand, [](eng::TypeBuilder<ShowroomStand>&) {});
