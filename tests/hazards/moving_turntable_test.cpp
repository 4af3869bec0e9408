// The turntable prefab: what it takes, how it carries the vehicle round and
// lets it go, and when it takes the vehicle again.
#include <gtest/gtest.h>

#include "hazards/rotating_platform.h"
#include "moving_world.h"
#include "platform/ui/animator.h"

using moving_test::MovingWorld;

namespace {

constexpr const char* kDeck = "Turntable/Deck";
constexpr float kHeight = 0.6f;  // the stand-in vehicle's root above the ground

bool held(MovingWorld& w) {
    return RotatingPlatform::IsRotatingPlatform && w.component<eng::Rigidbody>("Player").isKinematic &&
           w.object("Player").parent() == &w.object(kDeck);
}

TEST(MovingTurntable, TakesTheVehicleOnlyInsideTheSquareRoundItsCentre) {
    struct Case {
        float x, y, z;  // the vehicle, from the centre; y above the usual height
        bool taken;
    };
    const Case cases[] = {
        {0.79f, 0, 0, true},    {-0.79f, 0, 0, true}, {0, 0, 0.79f, true}, {0.79f, 0, -0.79f, true},
        {0.5f, 3, 0.5f, true},  // the height does not count
        {0.81f, 0, 0, false},   {0, 0, -0.81f, false}, {0.81f, 0, 0.81f, false},
        // The bounds are worked in double: 0.8f lies a hair beyond 0.8.
        {0.8f, 0, 0, false},    {0, 0, -0.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y << ", " << c.z);
        MovingWorld w("turntable.json");
        w.place("Player", {c.x, kHeight + c.y, c.z});
        w.frames(1);
        EXPECT_EQ(held(w), c.taken);
        EXPECT_EQ(w.component<eng::Animator>(kDeck).getBool("Rotate"), c.taken);
        EXPECT_EQ(w.component<eng::Collider>(kDeck).enabled(), !c.taken);
    }
}

TEST(MovingTurntable, CarriesTheFrozenVehicleThroughAHalfTurnThenLetsItGo) {
    MovingWorld w("turntable.json");
    w.place("Player", {0.5f, kHeight, 0});
    w.frames(1);
    ASSERT_TRUE(held(w));
    EXPECT_EQ(w.audio().history().back().clip, "turntable");
    EXPECT_FLOAT_EQ(w.audio().history().back().delay, 0.5f);

    // Half way: still held, the parking judge leaving it frozen, and turned a quarter.
    w.seconds(2.0);
    EXPECT_TRUE(held(w));
    EXPECT_NEAR(glm::length(w.position("Player") - eng::Vec3{0, kHeight, 0}), 0.5f, 1e-3f);
    EXPECT_NEAR(w.object("Player").transform().eulerAngles().y, 90, 1);

    // The animation's end lets it go: back at the scene's roots, its body free, turned round.
    w.seconds(1.6);
    EXPECT_FALSE(RotatingPlatform::IsRotatingPlatform);
    EXPECT_EQ(w.object("Player").parent(), nullptr);
    EXPECT_FALSE(w.component<eng::Rigidbody>("Player").isKinematic);
    EXPECT_TRUE(w.component<eng::Collider>(kDeck).enabled());
    EXPECT_NEAR(w.position("Player").x, -0.5f, 1e-3f);
    EXPECT_NEAR(w.position("Player").z, 0, 1e-3f);
    EXPECT_NEAR(w.object("Player").transform().eulerAngles().y, 180, 0.1f);
    EXPECT_NEAR(w.object("Player").transform().localScale().x, 1, 1e-6f);

    // It drives off: the body moves again.
    w.component<eng::Rigidbody>("Player").setVelocity({0, 0, -5});
    w.seconds(1.0);
    EXPECT_NEAR(w.position("Player").z, -5, 0.2f);
    EXPECT_FALSE(RotatingPlatform::IsRotatingPlatform);
}

TEST(MovingTurntable, TakesTheVehicleAgainOnlyAfterItHasBeenTenUnitsAway) {
    MovingWorld w("turntable.json");
    w.place("Player", {0, kHeight, 0});
    w.seconds(4);
    ASSERT_FALSE(RotatingPlatform::IsRotatingPlatform) << "let go";

    // Off and back while staying within 10: not taken.
    w.place("Player", {0, kHeight, -9.9f});
    w.frames(2);
    w.place("Player", {0, kHeight, 0});
    w.frames(2);
    EXPECT_FALSE(held(w));

    // 10 away re-arms it (and the deck goes back to its rest pose); back on the centre it is taken.
    w.place("Player", {0, kHeight, -10});
    w.frames(2);
    EXPECT_FALSE(w.component<eng::Animator>(kDeck).getBool("Rotate"));
    EXPECT_NEAR(eng::deltaAngle(0, w.object(kDeck).transform().localEulerAngles().y), 0, 1e-3f);
    w.place("Player", {0, kHeight, 0});
    w.frames(1);
    EXPECT_TRUE(held(w));
    EXPECT_EQ(w.plays(kDeck, "turntable"), 2);
}

TEST(MovingTurntable, TakesNothingWhileTheLevelIsNotBeingPlayed) {
    MovingWorld w("turntable.json");
    CanvasController::GamePlayEnabled = false;
    w.place("Player", {0, kHeight, 0});
    w.frames(10);
    EXPECT_FALSE(held(w));
    EXPECT_FALSE(w.component<eng::Animator>(kDeck).getBool("Rotate"));

    CanvasController::GamePlayEnabled = true;
    w.frames(1);
    EXPECT_TRUE(held(w));
}

TEST(MovingTurntable, ALevelLeftMidTurnDoesNotLeaveTheFlagSet) {
    MovingWorld w("turntable.json");
    w.place("Player", {0, kHeight, 0});
    w.seconds(1);
    ASSERT_TRUE(RotatingPlatform::IsRotatingPlatform);
    w.engine.destroy(w.object("Turntable"));
    w.frames(1);
    EXPECT_FALSE(RotatingPlatform::IsRotatingPlatform);
}

TEST(MovingTurntable, WithoutAnAnimatorItNeverHoldsTheVehicle) {
    MovingWorld w("turntable.json");
    w.engine.destroy(w.component<eng::Animator>(kDeck));
    w.frames(1);
    w.place("Player", {0, kHeight, 0});
    w.frames(5);
    EXPECT_FALSE(RotatingPlatform::IsRotatingPlatform);
    EXPECT_FALSE(w.component<eng::Rigidbody>("Player").isKinematic);
}

}  // namespace
