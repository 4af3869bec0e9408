#include "app/key_driver.h"

namespace app {

KeyDriver::Keys KeyDriver::decide(const vehicle::DriveInput& wanted, float steerNow) const {
    Keys k;
    k.gas = wanted.gas >= kPedalOn;
    k.brake = wanted.brake >= kPedalOn;
    k.handbrake = wanted.handbrake >= 0.5f;
    // Off the key the wheel runs back to the centre, so a wanted turn is held
    // by pressing while short of it and letting go once past it.
    const float error = wanted.steer - steerNow;
    if (error > kSteerBand) k.right = true;
    else if (error < -kSteerBand) k.left = true;
    else if (wanted.steer > kSteerBand) k.right = applied_.right;
    else if (wanted.steer < -kSteerBand) k.left = applied_.left;
    return k;
}

void KeyDriver::want(const vehicle::DriveInput& wanted, float steerNow, double now) {
    Keys k = decide(wanted, steerNow);
    k.at = now;
    pending_.push_back(k);
    while (!pending_.empty() && pending_.front().at <= now - kReactionSeconds + 1e-6) {
        apply(pending_.front());
        pending_.pop_front();
    }
}

void KeyDriver::set(const char* action, bool down) {
    const eng::BoundAction* a = input_.bindings().find(action);
    if (!a || a->controls[0].empty()) return;
    if (down) input_.keyDown(a->controls[0]);
    else input_.keyUp(a->controls[0]);
}

void KeyDriver::apply(const Keys& k) {
    set(eng::actions::kGas, k.gas);
    set(eng::actions::kBrake, k.brake);
    set(eng::actions::kHandbrake, k.handbrake);
    set(eng::actions::kSteerLeft, k.left);
    set(eng::actions::kSteerRight, k.right);
    applied_ = k;
}

void KeyDriver::releaseAll() {
    pending_.clear();
    apply({});
}

}  // namespace app
