// The showroom's figures for the vehicle shown: top speed, acceleration and
// handling as bars, each a share of the best a road car of the game could
// have, worked out from the vehicle's tuning file and its mass so that the
// bars tell the five apart the way they drive.
//
// - top speed: the tuning's maxSpeed, against kTopSpeedScale;
// - acceleration: the push at the driven wheels in first gear at the
//   torque curve's peak (torque x first ratio x final drive x efficiency /
//   tyre radius), per kilogram, no more than the driven tyres' grip gives,
//   against kAccelerationScale;
// - handling: the tyres' mean grip and the full lock at walking pace,
//   weighted 3 to 1, each against its own scale.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace vehicle {
struct VehicleTuning;
}

class KatoCarChange2;

struct VehicleFigures {
    static constexpr float kTopSpeedScale = 80;      // km/h: a parking course's cars reach 50 to 65
    static constexpr float kAccelerationScale = 12;  // m/s² at the launch
    static constexpr float kGripScale = 2;           // friction coefficient
    static constexpr float kLockScale = 40;          // degrees

    float topSpeedKmh = 0;
    float launchAcceleration = 0;  // m/s²
    float topSpeed = 0, acceleration = 0, handling = 0;  // bar lengths, 0 to 1

    static VehicleFigures of(const vehicle::VehicleTuning& tuning, float massKg);
};

class VehicleFiguresPanel : public eng::Component {
public:
    eng::SceneObject* TopSpeedBar = nullptr;      // the fills: their width is the figure's share
    eng::SceneObject* AccelerationBar = nullptr;
    eng::SceneObject* HandlingBar = nullptr;
    eng::Text* TopSpeedText = nullptr;            // "320 km/h"

    void start() override;
    void update() override;  // follows the vehicle the showroom camera shows

    const VehicleFigures& shown() const { return shown_; }

private:
    void show(const eng::SceneObject& vehicle);

    KatoCarChange2* switcher_ = nullptr;
    const eng::SceneObject* showing_ = nullptr;
    VehicleFigures shown_;
};
