// The one place a recording or a replay meets the car: each fixed step the
// player's car folds its controls into one vehicle::DriveInput, rounds it to
// the recorded resolution and hands it to its tap, which may read it (a
// recording) or replace it (a replay) before the car drives by it. Every
// driver (keys, pad, touch, tilt, scripts, the autoplay) passes here alike.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vehicle/drive_input.h"

namespace vehicle {

class DriveTap {  // sees, and may replace, each fixed step's drive input of one car
public:
    virtual ~DriveTap() = default;
    virtual void tapDriveInput(DriveInput& input) = 0;  // once per fixed step the car reads its controls
};

// Drive inputs are kept in whole 1/1024ths: a recorded run stores them in
// that grid, and the car always drives on it, recorded or not, so that a
// run and its replay see the same numbers.
inline constexpr int kDriveInputUnits = 1024;

struct DriveUnits {  // a drive input in whole units: pedals 0..1024, steer -1024..1024
    std::int16_t gas = 0, brake = 0, handbrake = 0, steer = 0;
    bool operator==(const DriveUnits&) const = default;
};

inline std::int16_t toDriveUnits(float v, float low) {
    if (!(v == v)) return 0;  // NaN drives nothing
    return static_cast<std::int16_t>(std::lround(std::clamp(v, low, 1.0f) * kDriveInputUnits));
}

inline DriveUnits toDriveUnits(const DriveInput& d) {
    return {toDriveUnits(d.gas, 0), toDriveUnits(d.brake, 0), toDriveUnits(d.handbrake, 0), toDriveUnits(d.steer, -1)};
}

inline DriveInput fromDriveUnits(const DriveUnits& u) {
    constexpr float k = 1.0f / kDriveInputUnits;
    return {u.gas * k, u.brake * k, u.handbrake * k, u.steer * k};
}

inline DriveInput roundDriveInput(const DriveInput& d) { return fromDriveUnits(toDriveUnits(d)); }

}  // namespace vehicle
