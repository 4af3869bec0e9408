/*
 * Ramps on-or-off key presses into pedal and steering values and merges them with the analog pad.
 * Each step, shape advances the three remembered key values, combines them with the pad, then
 * scales the steering for speed. The remembered steering stays unscaled, so speed does not disturb
 * its ramp.
 */
#include "vehicle/key_driving.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "vehicle/driver_controls.h"

namespace vehicle {

namespace {

float rampPedal(float current, bool held, float dt) {
    if (!held) return eng::moveTowards(current, 0, dt / KeyDriving::kPedalReleaseSeconds);
    if (current < KeyDriving::kPedalBite) return KeyDriving::kPedalBite;
    return eng::moveTowards(current, 1, (1 - KeyDriving::kPedalBite) * dt / KeyDriving::kPedalSeconds);
}

float rampSteer(float current, float wanted, float dt) {
    if (wanted == 0 || current * wanted < 0) {
        // Let go, or the other way: back through the centre at the return rate.
        const float back = eng::moveTowards(current, 0, dt / KeyDriving::kSteerReturnSeconds);
        // Reaching exactly 0 with the opposite key held falls through, so the new side bites in
        // this same step.
        if (wanted == 0 || back != 0) return back;
    }
    if (std::abs(current) < KeyDriving::kSteerBite) return wanted * KeyDriving::kSteerBite;
    return eng::moveTowards(current, wanted, dt / KeyDriving::kSteerSeconds);
}

}  // namespace

float KeyDriving::steerRange(float speedKmh) {
    // 30 km/h, forwards or backwards, gives t = 0.5 and so a range of 2/3.
    const float t = std::clamp((std::abs(speedKmh) - kFullLockBelowKmh) / (kNarrowKmh - kFullLockBelowKmh), 0.0f, 1.0f);
    return 1 + (kNarrowRange - 1) * t;
}

float KeyDriving::steerScale(float speedKmh, const SteeringTuning& steering) {
    const float carShare = steering.limitAt(speedKmh) / steering.limitAt(0);
    // With the car's own limit already down to half, a range of 1/3 takes an input of 2/3.
    return std::min(1.0f, steerRange(speedKmh) / carShare);
}

void KeyDriving::shape(const KeyAndPadDriving& raw, float speedKmh, const SteeringTuning& steering, float dt,
                       DriverSources& s) {
    gas_ = rampPedal(gas_, raw.keyGas > 0.5f, dt);
    brake_ = rampPedal(brake_, raw.keyBrake > 0.5f, dt);
    const float wanted = raw.keySteer > 0.5f ? 1.0f : raw.keySteer < -0.5f ? -1.0f : 0.0f;
    steer_ = rampSteer(steer_, wanted, dt);
    s.boundGas = std::max(gas_, std::clamp(raw.padGas, 0.0f, 1.0f));
    s.boundBrake = std::max(brake_, std::clamp(raw.padBrake, 0.0f, 1.0f));
    s.boundSteer = std::clamp(steer_ + raw.padSteer, -1.0f, 1.0f) * steerScale(speedKmh, steering);
}

}  // namespace vehicle
