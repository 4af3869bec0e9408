// Folding every source of driving into the one drive input the vehicle
// reads: a held input drives alone, pedals take the stronger source, the
// steering switches pick one on-screen steering and the bindings add to it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "vehicle/drive_input.h"
#include "vehicle/driver_controls.h"

namespace {

using vehicle::DriverSources;
using S = DriverSources;
using vehicle::SteeringSwitches;

// The first switch is the tilt and the second the wheel. With both off the arrow buttons steer, so
// they need no switch of their own.
constexpr SteeringSwitches kArrows{false, false};
constexpr SteeringSwitches kWheel{false, true};
constexpr SteeringSwitches kTilt{true, false};
constexpr SteeringSwitches kBoth{true, true};  // tilt wins over the wheel

TEST(DriverControls, FoldEverySourceIntoOneDriveInput) {
    // The values stand in the order gas, brake, handbrake, steer, as in the expected column of the
    // table below.
    const vehicle::DriveInput script{0.4f, 0.2f, 0.0f, -0.5f};
    // Each value lies outside its range. Pedals are held to 0..1 and steering to -1..1, so this
    // must come out as 1, 0, 1, -1.
    const vehicle::DriveInput wild{1.5f, -0.5f, 2.0f, -3.0f};
    // every on-screen steering says something different
    auto screens = [](S& s) { s.buttonSteer = 1; s.wheelSteer = -0.25f; s.tiltSteer = 0.5f; };
    struct Case {
        std::function<void(S&)> set;  // the sources this case sets
        SteeringSwitches switches;
        vehicle::DriveInput expected;
        const char* why;
    };
    // Steering is the bindings' value plus that of the one chosen screen control, then held to
    // range: -1 + 0.25 gives -0.75, while 1 + 0.5 = 1.5 is cut to 1. Pedals are not added: gas 1
    // against 0.3 stays 1.
    const std::vector<Case> cases = {
        {[](S&) {}, kWheel, {0, 0, 0, 0}, "no source: the car is left alone"},
        {[](S& s) { s.boundGas = 1; }, kWheel, {1, 0, 0, 0}, "the gas action"},
        {[](S& s) { s.boundBrake = 0.5f; }, kWheel, {0, 0.5f, 0, 0}, "the brake action, as far as a trigger is pulled"},
        {[](S& s) { s.boundHandbrake = 1; }, kWheel, {0, 0, 1, 0}, "the handbrake action"},
        {[](S& s) { s.boundGas = 1; s.pedals = {0.3f, 0.6f, 0.2f}; }, kWheel, {1, 0.6f, 0.2f, 0},
         "each pedal is the stronger of the bindings and the dashboard"},
        {[&](S& s) { s.pedals = {0.7f, 0, 0}; screens(s); }, kArrows, {0.7f, 0, 0, 1},
         "both switches off: the arrow buttons steer"},
        {screens, kWheel, {0, 0, 0, -0.25f}, "the wheel switch: the wheel widget steers"},
        {screens, kTilt, {0, 0, 0, 0.5f}, "the tilt switch: the tilt steers"},
        {screens, kBoth, {0, 0, 0, 0.5f}, "tilt goes before the wheel"},
        {[](S& s) { s.boundSteer = -1; s.wheelSteer = 0.25f; }, kWheel, {0, 0, 0, -0.75f},
         "the bindings' steering adds to the screen's"},
        {[](S& s) { s.boundSteer = 1; s.wheelSteer = 0.5f; }, kWheel, {0, 0, 0, 1}, "the sum is held to -1..1"},
        {[&](S& s) {
             // held is a pointer, so the input it names must outlive the fold. The other sources
             // are set to strong values on purpose: if one leaked in, the result would differ from
             // the script.
             s.held = &script;
             s.boundGas = 1;
             s.boundSteer = 1;
             s.pedals = {1, 1, 1};
             screens(s);
         },
         kWheel, script, "a held input (script, autoplay) drives alone"},
        {[&](S& s) { s.held = &wild; }, kWheel, {1, 0, 1, -1}, "a held input is brought into range"},
    };
    for (const Case& c : cases) {
        // Fresh sources for every case, so whatever a case does not set is at rest and nothing
        // carries over from the row before.
        S sources;
        c.set(sources);
        const vehicle::DriveInput got = vehicle::foldDriverControls(sources, c.switches);
        EXPECT_FLOAT_EQ(got.gas, c.expected.gas) << c.why;
        EXPECT_FLOAT_EQ(got.brake, c.expected.brake) << c.why;
        EXPECT_FLOAT_EQ(got.handbrake, c.expected.handbrake) << c.why;
        EXPECT_FLOAT_EQ(got.steer, c.expected.steer) << c.why;
    }
}

TEST(DriverControls, GatherReadsTheBindingsAndTheHeldInput) {
    eng::Input input;
    input.keyDown("w");
    input.keyDown("a");
    input.keyDown("space");
    // A key is either up or down, but a trigger has a travel. The value must reach the brake as
    // 0.4, not rounded to fully pressed.
    input.setControlValue("pad left trigger", 0.4f);
    DriverSources s = vehicle::gatherDriverSources(input, nullptr, nullptr);
    EXPECT_EQ(s.held, nullptr);
    EXPECT_FLOAT_EQ(s.boundGas, 1);
    EXPECT_FLOAT_EQ(s.boundBrake, 0.4f);  // the pad's trigger, part way
    EXPECT_FLOAT_EQ(s.boundSteer, -1);
    EXPECT_FLOAT_EQ(s.boundHandbrake, 1);
    EXPECT_FLOAT_EQ(s.pedals.gas, 0);  // no dashboard, no pedals

    // Rebound, the old key does nothing and the new one drives.
    input.bindings().bind("Gas", 1, "i");
    // "w" is still held down from the start of the test, so a gas of 0 shows that the binding
    // itself has changed, not that the key was let go.
    EXPECT_FLOAT_EQ(vehicle::gatherDriverSources(input, nullptr, nullptr).boundGas, 0);
    input.keyDown("i");
    EXPECT_FLOAT_EQ(vehicle::gatherDriverSources(input, nullptr, nullptr).boundGas, 1);

    const vehicle::DriveInput held{0.5f, 0, 0, 0.25f};
    s = vehicle::gatherDriverSources(input, &held, nullptr);
    // The addresses are compared: the sources point at the caller's input and do not copy it, so
    // that input has to live as long as they are used.
    ASSERT_EQ(s.held, &held);
}

TEST(DriverControls, ADriveIsHeldOnItsEngineUntilReleased) {
    // The second engine is there to show that a held drive belongs to the engine it was given to
    // and does not reach another one in the same program.
    eng::Engine other;
    eng::Engine engine;
    other.log().setConsole(false);
    engine.log().setConsole(false);
    EXPECT_EQ(vehicle::heldDrive(engine), nullptr);
    vehicle::holdDrive(engine, {0.5f, 0, 0, 0.25f});
    // Null means that no drive is held, so this has to stop the test before the next line reads
    // through the pointer.
    ASSERT_NE(vehicle::heldDrive(engine), nullptr);
    EXPECT_FLOAT_EQ(vehicle::heldDrive(engine)->steer, 0.25f);
    EXPECT_EQ(vehicle::heldDrive(other), nullptr);
    vehicle::releaseDrive(engine);
    EXPECT_EQ(vehicle::heldDrive(engine), nullptr);
}

}  // namespace
