#include "vehicle/gearbox.h"

#include <cmath>

namespace vehicle {

namespace {
constexpr float kPedalDown = 0.1f;
}

float Gearbox::ratio() const {
    if (gear_ < 0) return tuning_.reverseRatio * tuning_.finalDrive;
    return tuning_.ratios[static_cast<std::size_t>(gear_ - 1)] * tuning_.finalDrive;
}

void Gearbox::shiftTo(int gear) {
    if (gear == gear_) return;
    // Swapping direction happens at standstill, so no torque gap is needed.
    const bool directionChange = (gear < 0) != (gear_ < 0);
    gear_ = gear;
    shiftLeft_ = directionChange ? 0 : tuning_.shiftSeconds;
}

void Gearbox::update(float speedKmh, float gas, float brake, float engineRpm, float dt) {
    if (shiftLeft_ > 0) shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);

    // Direction: the pedal that would brake in this direction, held with
    // the car standing, asks for the other one.
    const bool standing = std::abs(speedKmh) < tuning_.reverseEngageSpeed;
    const bool wantsOther = inReverse() ? (gas > kPedalDown && brake <= kPedalDown)
                                        : (brake > kPedalDown && gas <= kPedalDown);
    if (standing && wantsOther) {
        standing_ += dt;
        if (standing_ >= tuning_.reverseEngageSeconds - 1e-5f) {
            shiftTo(inReverse() ? 1 : -1);
            standing_ = 0;
        }
    } else {
        standing_ = 0;
    }
    if (inReverse() || shifting()) return;

    const int top = static_cast<int>(tuning_.ratios.size());
    if (engineRpm > tuning_.shiftUpRpm && gear_ < top) {
        shiftTo(gear_ + 1);
    } else if (engineRpm < tuning_.shiftDownRpm && gear_ > 1) {
        // Only if the lower gear would not send the engine straight past the up-shift point.
        const float lower = tuning_.ratios[static_cast<std::size_t>(gear_ - 2)];
        const float current = tuning_.ratios[static_cast<std::size_t>(gear_ - 1)];
        if (engineRpm * lower / current < tuning_.shiftUpRpm * 0.9f) shiftTo(gear_ - 1);
    }
}

}  // namespace vehicle
