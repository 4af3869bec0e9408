// The automatic gearbox: shifting by engine speed and the automatic
// reverse that swaps the pedals.
#include <gtest/gtest.h>

#include "vehicle/engine_model.h"
#include "vehicle/gearbox.h"
#include "vehicle/vehicle_tuning.h"

namespace {

constexpr float kDt = 0.02f;

struct GearboxTest : ::testing::Test {
    vehicle::GearboxTuning tuning;
    vehicle::Gearbox box{tuning};
    // Runs the gearbox for some seconds with fixed inputs.
    void hold(float seconds, float speedKmh, float gas, float brake, float rpm = 900) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) box.update(speedKmh, gas, brake, rpm, kDt);
    }
};

TEST_F(GearboxTest, ReverseEngagesOnlyAfterTheBrakeIsHeldAtStandstill) {
    hold(1.0f, 20, 0, 1);  // braking while moving: still forward
    EXPECT_EQ(box.gear(), 1);
    hold(tuning.reverseEngageSeconds - 2 * kDt, 0, 0, 1);
    EXPECT_FALSE(box.inReverse());  // not yet: the brake has not been held long enough
    hold(3 * kDt, 0, 0, 1);
    EXPECT_TRUE(box.inReverse());
    EXPECT_FALSE(box.shifting());   // the change of direction needs no torque gap
    // In reverse the brake pedal drives and the gas pedal brakes.
    EXPECT_FLOAT_EQ(box.driveInput(0.2f, 0.8f), 0.8f);
    EXPECT_FLOAT_EQ(box.brakingInput(0.2f, 0.8f), 0.2f);
}

TEST_F(GearboxTest, GasHeldAtStandstillLeavesReverseButNotWhileRollingBack) {
    hold(0.5f, 0, 0, 1);
    ASSERT_TRUE(box.inReverse());
    hold(1.0f, -10, 1, 0);  // gas while reversing: it brakes, the gear stays
    EXPECT_TRUE(box.inReverse());
    hold(0.5f, 0, 1, 0);
    EXPECT_EQ(box.gear(), 1);
    EXPECT_FLOAT_EQ(box.driveInput(0.7f, 0), 0.7f);
}

TEST_F(GearboxTest, BothPedalsOrNeitherKeepTheDirection) {
    hold(1.0f, 0, 1, 1);
    EXPECT_EQ(box.gear(), 1);
    hold(1.0f, 0, 0, 0);
    EXPECT_EQ(box.gear(), 1);
}

TEST_F(GearboxTest, ShiftsUpAndDownByEngineSpeedWithATorqueGap) {
    box.update(30, 1, 0, tuning.shiftUpRpm + 100, kDt);
    EXPECT_EQ(box.gear(), 2);
    EXPECT_TRUE(box.shifting());
    box.update(30, 1, 0, tuning.shiftUpRpm + 100, kDt);
    EXPECT_EQ(box.gear(), 2);  // no second change while the first one is under way
    hold(tuning.shiftSeconds, 30, 1, 0, 3000);
    EXPECT_FALSE(box.shifting());
    hold(0.1f, 10, 0, 0, tuning.shiftDownRpm - 200);
    EXPECT_EQ(box.gear(), 1);
    const int top = static_cast<int>(tuning.ratios.size());
    for (int i = 0; i < 3 * top; ++i) hold(tuning.shiftSeconds + kDt, 150, 1, 0, tuning.shiftUpRpm + 100);
    EXPECT_EQ(box.gear(), top);  // never past the top gear
    EXPECT_FLOAT_EQ(box.ratio(), tuning.ratios.back() * tuning.finalDrive);
}

TEST(EngineModel, TorqueFollowsTheCurveAndStopsAtTheLimiter) {
    vehicle::EngineTuning tuning;
    tuning.torqueCurve = {{1000, 100}, {3000, 200}, {6000, 150}};
    tuning.idleRpm = 1000;
    tuning.maxRpm = 6000;
    vehicle::EngineModel engine(tuning);
    EXPECT_FLOAT_EQ(engine.fullThrottleTorque(500), 100);
    EXPECT_FLOAT_EQ(engine.fullThrottleTorque(2000), 150);
    EXPECT_FLOAT_EQ(engine.fullThrottleTorque(4500), 175);
    EXPECT_FLOAT_EQ(engine.fullThrottleTorque(9000), 150);

    for (int i = 0; i < 100; ++i) engine.update(0, true, 1, true, kDt);
    EXPECT_NEAR(engine.rpm(), 1000, 1);  // standing in gear: the clutch slips at idle
    EXPECT_NEAR(engine.driveTorque(0.5f), 50, 0.5f);
    for (int i = 0; i < 200; ++i) engine.update(7000, true, 1, true, kDt);
    EXPECT_FLOAT_EQ(engine.driveTorque(1), 0);  // past the limiter
    EXPECT_GT(engine.brakeTorque(0), 0);
    EXPECT_FLOAT_EQ(engine.brakeTorque(1), 0);
    for (int i = 0; i < 200; ++i) engine.update(3000, true, 1, false, kDt);
    EXPECT_LT(engine.rpm(), 1);  // switched off, it winds down
}

}  // namespace
