// The engine as the drivetrain sees it: its speed and the torque it gives
// for a throttle opening. Pure arithmetic, no scene objects.
#pragma once

#include "vehicle/vehicle_tuning.h"

namespace vehicle {

class EngineModel {
public:
    explicit EngineModel(const EngineTuning& tuning) : tuning_(tuning) {}

    float fullThrottleTorque(float rpm) const;  // N·m from the curve, flat beyond its ends
    float rpm() const { return rpm_; }          // crankshaft speed now
    void reset() { rpm_ = 0; }                  // standing still, as before a start

    // One step: the speed the gearbox forces on the engine (wheels × ratio)
    // when a gear is engaged, or a free rev from the throttle when not.
    void update(float drivenRpm, bool engaged, float throttle, bool running, float dt);

    float driveTorque(float throttle) const;    // N·m at the crankshaft now; 0 past the rev limiter
    float brakeTorque(float throttle) const;    // N·m of engine braking now (throttle closed)

private:
    const EngineTuning& tuning_;
    float rpm_ = 0;
};

}  // namespace vehicle
