// The keys' ramps and the speed rule for keys and pad: a press bites
// gently and builds, a release lets go quickly, steering narrows with speed,
// and analog controls keep their value.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "vehicle/driver_controls.h"
#include "vehicle/key_driving.h"

namespace {

using vehicle::DriverSources;
using vehicle::KeyAndPadDriving;
using vehicle::KeyDriving;

constexpr float kStep = 0.02f;

// Holds the given controls for a time, then returns the shaped sources.
DriverSources hold(KeyDriving& keys, const KeyAndPadDriving& raw, float seconds, float speedKmh = 0) {
    DriverSources s;
    const vehicle::SteeringTuning steering;
    const int steps = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < steps; ++i) keys.shape(raw, speedKmh, steering, kStep, s);
    return s;
}

TEST(KeyDriving, PedalsAndSteeringRampWhileHeldAndLetGoOnRelease) {
    KeyAndPadDriving gas;
    gas.keyGas = 1;
    KeyAndPadDriving right;
    right.keySteer = 1;
    struct Case {
        KeyAndPadDriving press;
        float heldSeconds;
        float releasedSeconds;  // then nothing for this long
        float gas, steer;       // the shaped values at the end
        float tolerance;
        const char* why;
    };
    const std::vector<Case> cases = {
        {gas, 0.02f, 0, KeyDriving::kPedalBite, 0, 0.001f, "the first step bites gently"},
        {gas, 0.3f, 0, 0.6f, 0, 0.05f, "half way up the ramp"},
        {gas, 0.62f, 0, 1, 0, 0.001f, "full after about 0.6 s"},
        {gas, 0.1f, 0.1f, 0, 0, 0.001f, "a tap lets go at once: a short push"},
        {gas, 2, 0.08f, 0.47f, 0, 0.05f, "full pedal falls within 0.15 s"},
        {right, 0.02f, 0, 0, KeyDriving::kSteerBite, 0.001f, "steering bites"},
        {right, 0.24f, 0, 0, 0.6f, 0.05f, "and builds"},
        {right, 0.5f, 0, 0, 1, 0.001f, "to full lock"},
        {right, 1, 0.26f, 0, 0, 0.001f, "and returns to the centre on release"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KeyDriving keys;
        DriverSources s = hold(keys, c.press, c.heldSeconds);
        if (c.releasedSeconds > 0) s = hold(keys, {}, c.releasedSeconds);
        EXPECT_NEAR(s.boundGas, c.gas, c.tolerance);
        EXPECT_NEAR(s.boundSteer, c.steer, c.tolerance);
    }
}

TEST(KeyDriving, TurningTheOtherWayGoesBackThroughTheCentreFirst) {
    KeyDriving keys;
    KeyAndPadDriving right, left;
    right.keySteer = 1;
    left.keySteer = -1;
    hold(keys, right, 1);
    const DriverSources s = hold(keys, left, 0.1f);
    EXPECT_GT(s.boundSteer, 0);  // still right of centre, on the way back
    EXPECT_LT(hold(keys, left, 0.5f).boundSteer, -0.5f);
}

TEST(KeyDriving, SteeringRangeFallsWithSpeedForKeysAndPadAlike) {
    const vehicle::SteeringTuning steering;
    struct Case {
        float kmh, range;
    };
    for (const Case& c : std::vector<Case>{{0, 1}, {8, 1}, {10, 1}, {30, 2.0f / 3}, {50, 1.0f / 3}, {90, 1.0f / 3}, {-50, 1.0f / 3}}) {
        SCOPED_TRACE(c.kmh);
        EXPECT_NEAR(KeyDriving::steerRange(c.kmh), c.range, 1e-4f);
        // The angle the wheels get is that share of full lock, or the car's own limit where that is narrower.
        const float angle = KeyDriving::steerScale(c.kmh, steering) * steering.limitAt(c.kmh);
        EXPECT_NEAR(angle, std::min(c.range * steering.limitAt(0), steering.limitAt(c.kmh)), 1e-3f);
    }
    // The stick is analog: half a stick gives half the range, at once.
    KeyAndPadDriving stick;
    stick.padSteer = -0.5f;
    KeyDriving keys;
    EXPECT_NEAR(hold(keys, stick, 0.02f, 0).boundSteer, -0.5f, 1e-4f);
    EXPECT_NEAR(hold(keys, stick, 0.02f, 50).boundSteer, -0.5f * KeyDriving::steerScale(50, steering), 1e-4f);
}

TEST(KeyDriving, TriggersKeepTheirValueAndTheStrongerSourceWins) {
    KeyDriving keys;
    KeyAndPadDriving raw;
    raw.padGas = 0.4f;
    raw.padBrake = 1;
    DriverSources s = hold(keys, raw, 0.02f);
    EXPECT_FLOAT_EQ(s.boundGas, 0.4f);
    EXPECT_FLOAT_EQ(s.boundBrake, 1);
    raw.keyGas = 1;
    s = hold(keys, raw, 1);
    EXPECT_FLOAT_EQ(s.boundGas, 1);
}

}  // namespace
