// The rules that turn the player's controls into the vehicle's inputs:
// the gear-type table, the steering-scheme table and the showroom brake rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vehicle/control_rules.h"

namespace {

using vehicle::PedalInputs;
using vehicle::VehicleInputs;

// Calls the rule functions directly, with no engine or scene, so each result follows from the
// arguments alone. The gear and steering tests walk tables of cases and print the case's text on
// failure. applyGearType returns new inputs, while applySteeringScheme changes the switches it is
// given. The brake light rule takes a gear type with brake and handbrake values, such as the
// handbrake of 1 that hold produces.
struct GearCase {
    int gearType;
    const char* scene;
    PedalInputs pedals;
    VehicleInputs expected;
    const char* why;
};

TEST(GearTypeRules, FollowTheTableForEveryGearTypeAndScene) {
    const char* play = "GamePlayParkingGame";
    // Pedals read gas, brake, handbrake; expected values read throttle, brake, handbrake. The
    // handbrake is a switch with a strict limit: 0.1 gives 0, 0.11 gives 1. In reverse the larger
    // pedal wins, so gas 0.3 and brake 0.5 give brake 0.5.
    const std::vector<GearCase> cases = {
        {1, play, {0.7f, 0, 0}, {0.7f, 0, 0}, "drive: the gas pedal is the throttle"},
        {1, play, {0, 0.4f, 0}, {0, 0.4f, 0}, "drive: the brake pedal brakes"},
        {1, play, {0, 0, 0.1f}, {0, 0, 0}, "drive: a handbrake at 0.1 is not pulled"},
        {1, play, {0, 0, 0.11f}, {0, 0, 1}, "drive: above 0.1 the handbrake is fully on"},
        {2, play, {1, 0, 0}, {0, 0, 1}, "hold: gas does nothing, the handbrake is on"},
        {3, play, {0.6f, 0, 0}, {0, 0.6f, 0}, "reverse: the gas pedal becomes the brake input"},
        {3, play, {0.3f, 0.5f, 0}, {0, 0.5f, 0}, "reverse: the stronger of gas and brake pedal brakes"},
        {3, play, {0, 0, 0.5f}, {0, 0, 1}, "reverse: the handbrake as in drive"},
        {5, play, {1, 0, 0.05f}, {0, 0, 0}, "unknown gear type: no throttle, handbrake off"},
        {0, play, {1, 0, 1}, {0, 0, 1}, "unknown gear type: handbrake as in drive"},
        {1, "VehicleSelection", {1, 0, 0}, {0, 0, 0}, "other scenes: the gas pedal does nothing"},
        {3, "VehicleSelection", {1, 0, 0}, {0, 0, 0}, "other scenes: not even in reverse"},
        {2, "VehicleSelection", {0, 0, 0}, {0, 0, 1}, "hold holds the handbrake in every scene"},
    };
    for (const GearCase& c : cases) {
        const VehicleInputs got = vehicle::applyGearType(c.gearType, c.scene, c.pedals);
        EXPECT_FLOAT_EQ(got.throttle, c.expected.throttle) << c.why;
        EXPECT_FLOAT_EQ(got.brake, c.expected.brake) << c.why;
        EXPECT_FLOAT_EQ(got.handbrake, c.expected.handbrake) << c.why;
    }
}

// Arguments are gear type, brake and handbrake. Reverse lights the lamps fully even with both at
// 0, while an unknown type such as 7 adds nothing.
TEST(GearTypeRules, BrakeLightsFollowBrakeAndHandbrakeAndStayOnInReverse) {
    EXPECT_FLOAT_EQ(vehicle::brakeLightInput(1, 0, 0), 0);
    EXPECT_FLOAT_EQ(vehicle::brakeLightInput(1, 0.5f, 0), 0.5f);
    EXPECT_FLOAT_EQ(vehicle::brakeLightInput(1, 0, 1), 1);
    EXPECT_FLOAT_EQ(vehicle::brakeLightInput(2, 0, 1), 1);  // hold: the handbrake is 1
    EXPECT_FLOAT_EQ(vehicle::brakeLightInput(3, 0, 0), 1);  // reverse: as if the handbrake were pulled
    EXPECT_FLOAT_EQ(vehicle::brakeLightInput(7, 0, 0), 0);
}

TEST(SteeringSchemeRules, SetTheTwoSwitchesOrLeaveThem) {
    struct Case {
        const char* scheme;
        vehicle::SteeringSwitches before, after;
    };
    // The first value is accelerometer, the second wheelWidget; both off means buttons.
    const vehicle::SteeringSwitches tilt{true, false}, wheel{false, true}, buttons{false, false};
    // Known schemes start from a different state, so the change shows. Unknown names, the empty
    // one included, must leave the switches as they were.
    const std::vector<Case> cases = {
        {"Buttons", wheel, buttons}, {"Steering", buttons, wheel}, {"Tilt", wheel, tilt},
        {"", wheel, wheel},          {"", tilt, tilt},             {"steering", buttons, buttons},  // exact letters only
        {"Wheel", tilt, tilt},
    };
    for (const Case& c : cases) {
        // A copy, because the rule writes into its argument and the table is const.
        vehicle::SteeringSwitches s = c.before;
        vehicle::applySteeringScheme(c.scheme, s);
        EXPECT_EQ(s.accelerometer, c.after.accelerometer) << '"' << c.scheme << '"';
        EXPECT_EQ(s.wheelWidget, c.after.wheelWidget) << '"' << c.scheme << '"';
    }
}

// The same flag gives opposite brakes in the two places: true means 0 in the tick but 1 in the
// controls, so the two functions can't be swapped or merged.
TEST(ShowroomBrakeRule, TickAndControlsSetOppositeValuesFromTheFlag) {
    EXPECT_TRUE(vehicle::underShowroomBrakeRule("VehicleSelection"));
    EXPECT_TRUE(vehicle::underShowroomBrakeRule("Kato City"));
    EXPECT_FALSE(vehicle::underShowroomBrakeRule("GamePlayParkingGame"));
    EXPECT_FLOAT_EQ(vehicle::showroomBrakeInTick(true), 0);
    EXPECT_FLOAT_EQ(vehicle::showroomBrakeInTick(false), 1);
    EXPECT_FLOAT_EQ(vehicle::showroomBrakeInControls(true), 1);
    EXPECT_FLOAT_EQ(vehicle::showroomBrakeInControls(false), 0);
}

}  // namespace
