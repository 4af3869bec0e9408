/*
 * Keeps a crankshaft speed and derives drive and braking torque from it. The update moves that
 * speed towards a target, and both torque queries read the stored result, so they describe the
 * engine as of the last update.
 */
#include "vehicle/engine_model.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

float EngineModel::fullThrottleTorque(float rpm) const {
    const auto& curve = tuning_.torqueCurve;
    if (curve.empty()) return 0;
    if (rpm <= curve.front().rpm) return curve.front().torque;
    // Relies on points in ascending rpm order. Between (1000, 100) and (3000, 200), 2500 rpm gives
    // t = 0.75 and a torque of 175.
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (rpm <= curve[i].rpm) {
            const TorquePoint& a = curve[i - 1];
            const TorquePoint& b = curve[i];
            const float t = (rpm - a.rpm) / (b.rpm - a.rpm);
            return a.torque + (b.torque - a.torque) * t;
        }
    }
    return curve.back().torque;
}

void EngineModel::update(float drivenRpm, bool engaged, float throttle, bool running, float dt) {
    float target;
    if (!running) target = 0;
    else if (engaged) target = std::max(tuning_.idleRpm, drivenRpm);  // below idle the clutch slips
    else target = tuning_.idleRpm + std::clamp(throttle, 0.0f, 1.0f) * (tuning_.maxRpm - tuning_.idleRpm) * 0.7f;
    // The crank follows quickly but not at once, so a gear change dips the revs over a few steps.
    const float follow = 1.0f - std::exp(-12.0f * dt);
    rpm_ += (target - rpm_) * follow;
    if (running) rpm_ = std::max(rpm_, tuning_.idleRpm);  // a running engine never stalls
}

float EngineModel::driveTorque(float throttle) const {
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    if (rpm_ >= tuning_.maxRpm) return 0;
    return throttle * fullThrottleTorque(rpm_);
}

float EngineModel::brakeTorque(float throttle) const {
    // Engine braking fades over the first tenth of throttle: 0.05 leaves half of it, 0.1 none.
    const float closed = 1.0f - std::clamp(throttle * 10.0f, 0.0f, 1.0f);
    const float share = std::clamp((rpm_ - tuning_.idleRpm) / (tuning_.maxRpm - tuning_.idleRpm), 0.0f, 1.0f);
    return closed * tuning_.engineBrakeTorque * share;
}

}  // namespace vehicle
