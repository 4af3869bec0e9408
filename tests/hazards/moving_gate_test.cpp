// The barrier gate and the swing gate prefabs: which tags open them, the
// first exit closing them, their animations and sounds.
#include <gtest/gtest.h>

#include "hazards/open_gate_script.h"
#include "moving_world.h"
#include "platform/ui/animator.h"

using moving_test::MovingWorld;

namespace {

// Reads the flag the animator is given, not the pose, so it can change before the arm or the
// leaves have moved.
bool open(MovingWorld& w, const char* gate) { return w.component<eng::Animator>(gate).getBool("OpenGate"); }
float armAngle(MovingWorld& w) { return eng::deltaAngle(0, w.object("BarrierGate/Arm").transform().localEulerAngles().z); }

TEST(MovingGate, OpensForEveryTagHoldingPlayerInThatLetterCase) {
    struct Case {
        const char* tag;
        bool opens;
    };
    const Case cases[] = {{"Player", true},  {"PlayerCollider", true}, {"MyPlayerCar", true},
                          {"player", false}, {"PLAYER", false},        {"TrafficCar", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        MovingWorld w("gates.json");
        w.object("Visitor").setTag(c.tag);
        w.place("Visitor", {2, 0.5f, -5});
        w.place("Visitor2", {32, 0.5f, -5});
        // Tagging after placing works as well as before it, because no frame runs until both
        // visitors are placed and tagged.
        w.object("Visitor2").setTag(c.tag);
        w.frames(3);
        EXPECT_EQ(open(w, "BarrierGate"), c.opens);
        EXPECT_EQ(open(w, "Gate"), c.opens);
        EXPECT_EQ(w.plays("BarrierGate", "barrier_gate"), c.opens ? 1 : 0);
    }
}

TEST(MovingGate, TheFirstExitClosesItThoughAnotherColliderIsStillInside) {
    MovingWorld w("gates.json");
    w.place("Visitor", {2, 0.5f, -5});
    w.place("Visitor2", {-2, 0.5f, -5});
    w.frames(3);
    ASSERT_TRUE(open(w, "BarrierGate"));
    EXPECT_EQ(w.plays("BarrierGate", "barrier_gate"), 1) << "the second entry changes nothing";
    EXPECT_FLOAT_EQ(w.audio().history().back().delay, 0.5f);

    w.place("Visitor", {2, 0.5f, -40});
    w.frames(3);
    EXPECT_FALSE(open(w, "BarrierGate"));
    // Closing plays the same clip as opening, so the count goes from 1 to 2.
    EXPECT_EQ(w.plays("BarrierGate", "barrier_gate"), 2);

    w.place("Visitor2", {-2, 0.5f, -40});  // the other one's exit finds it closed
    w.frames(3);
    EXPECT_EQ(w.plays("BarrierGate", "barrier_gate"), 2);
}

TEST(MovingGate, TheArmLiftsAndDropsFromWhereverItIs) {
    MovingWorld w("gates.json");
    w.seconds(1.5);
    EXPECT_NEAR(armAngle(w), 0, 1e-3f) << "closed at the start, and the closing clip leaves it still";

    w.place("Visitor", {2, 0.5f, -5});
    w.seconds(0.6);
    const float halfway = armAngle(w);
    // About half of the 80 degrees of the full lift.
    EXPECT_NEAR(halfway, 40, 3);

    // Out again half way up: it comes down from there, without a jump.
    w.place("Visitor", {2, 0.5f, -40});
    w.frames(3);
    EXPECT_LT(armAngle(w), halfway);
    // Three frames are 0.05 s, and 40 degrees in 0.6 s makes about 3.3 degrees in that time. A
    // jump to the closed pose would break this bound, a jump to the fully open one the bound
    // above.
    EXPECT_GT(armAngle(w), halfway - 8);
    w.seconds(1.5);
    EXPECT_NEAR(armAngle(w), 0, 1e-3f);

    w.place("Visitor", {2, 0.5f, -5});
    w.seconds(1.5);
    EXPECT_NEAR(armAngle(w), 80, 1e-3f);
    // At 80 degrees a point 7.5 along the arm is 7.5 * sin 80, about 7.39, above the pivot.
    EXPECT_GT(w.object("BarrierGate/Arm").transform().transformPoint({7.5f, 0, 0}).y, 7) << "the arm's end up";
}

TEST(MovingGate, TheSwingGatesLeavesOpenAwayFromTheComingVehicleAndItKnowsTheVehicle) {
    MovingWorld w("gates.json");
    // The vehicle it knows is Visitor, yet Visitor2 is sent in below: the gate opens for a visitor
    // other than this one.
    EXPECT_EQ(w.component<OpenGateScript>("Gate").PlayerVehicle, &w.object("Visitor"));
    w.place("Visitor2", {31, 0.5f, -5});
    w.seconds(1.6);
    // Each leaf's free end has swung to the far side of the gate line.
    EXPECT_GT(w.object("Gate/LeafL").transform().transformPoint({3.9f, 0, 0}).z, 3.5f);
    // The leaves mirror each other, hence the -3.9. Reaching 3.5 of 3.9 takes a swing of about 64
    // degrees from the closed line at z 0.
    EXPECT_GT(w.object("Gate/LeafR").transform().transformPoint({-3.9f, 0, 0}).z, 3.5f);
    w.place("Visitor2", {31, 0.5f, -40});
    w.seconds(1.6);
    EXPECT_NEAR(w.object("Gate/LeafL").transform().transformPoint({3.9f, 0, 0}).z, 0, 1e-3f);
}

}  // namespace
