// What keys and gamepad buttons do to the car: a key is all or nothing, so
// its pedal and steering values are ramped here before the fold, the way a
// foot and a hand move. Analog controls (triggers, sticks) keep the value
// the player gives; the steering of both narrows with speed so that a full
// press at 50 km/h does not throw the car across the road.
//
// Pedals: a press bites at once with a gentle push and reaches full after
// kPedalSeconds; a release lets go within kPedalReleaseSeconds, so a tap is
// a short, soft push. Steering: ramps in over kSteerSeconds and back to the
// centre over kSteerReturnSeconds.
#pragma once

#include "vehicle/vehicle_tuning.h"

namespace vehicle {

struct DriverSources;

// The keys' and pad's driving this step, before any shaping.
struct KeyAndPadDriving {
    float keyGas = 0, keyBrake = 0;   // 0 or 1: keys and pad buttons bound to the pedals
    float keySteer = 0;               // -1, 0 or 1: right minus left, keys and pad buttons
    float padGas = 0, padBrake = 0;   // 0..1: triggers
    float padSteer = 0;               // -1..1: the stick
};

class KeyDriving {
public:
    static constexpr float kPedalBite = 0.2f;             // the pedal at the first step of a press
    static constexpr float kPedalSeconds = 0.6f;          // from the bite to full pedal
    static constexpr float kPedalReleaseSeconds = 0.15f;  // from full pedal back to nothing
    static constexpr float kSteerBite = 0.12f;            // the steering at the first step of a press
    static constexpr float kSteerSeconds = 0.45f;         // from the centre to full lock
    static constexpr float kSteerReturnSeconds = 0.25f;   // from full lock back to the centre
    static constexpr float kFullLockBelowKmh = 10;        // parking speeds: the whole range
    static constexpr float kNarrowKmh = 50;               // from here on, kNarrowRange of full lock
    static constexpr float kNarrowRange = 1.0f / 3.0f;

    // The share of full lock keys and pad may ask for at this speed.
    static float steerRange(float speedKmh);
    // The steering input that gives steerRange of full lock on a car whose
    // own limit already narrows with speed.
    static float steerScale(float speedKmh, const SteeringTuning& steering);

    // One fixed step: writes the shaped pedals and steering into the
    // sources' bound values, which the fold then combines as before.
    void shape(const KeyAndPadDriving& raw, float speedKmh, const SteeringTuning& steering, float dt,
               DriverSources& sources);
    void reset() { *this = {}; }  // nothing held: a script or the autoplay took over

    float gas() const { return gas_; }      // the keys' ramped pedals and steering, for tests
    float brake() const { return brake_; }
    float steer() const { return steer_; }

private:
    float gas_ = 0, brake_ = 0, steer_ = 0;
};

}  // namespace vehicle
