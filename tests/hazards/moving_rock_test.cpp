// The falling rock prefab: when it drops, and its sound going on for as
// long as the vehicle stays near.
#include <gtest/gtest.h>

#include "hazards/rock_falling_script.h"
#include "moving_world.h"

using moving_test::MovingWorld;

namespace {

TEST(MovingRock, DropsOnlyWhenTheVehicleIsNearerThanItsDistance) {
    struct Case {
        const char* rock;
        float away;  // the vehicle's distance from it, straight along z
        bool drops;
    };
    const Case cases[] = {
        {"FallingRock", 15, false}, {"FallingRock", 14, false}, {"FallingRock", 13.9f, true},
        {"StuckRock", 0, false},  // Distance 0: not even a vehicle right on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rock << " with the vehicle " << c.away << " away");
        MovingWorld w("rock.json");
        const eng::Vec3 at = w.position(c.rock);
        w.place("Player", at - eng::Vec3{0, 0, c.away});
        w.seconds(1);
        EXPECT_EQ(w.component<eng::Rigidbody>(c.rock).useGravity, c.drops);
        EXPECT_EQ(w.component<eng::Collider>(c.rock).enabled(), c.drops);
        EXPECT_EQ(w.component<eng::AudioSource>(c.rock).enabled(), c.drops);
        if (c.drops) EXPECT_LT(w.position(c.rock).y, at.y - 2);
        else EXPECT_FLOAT_EQ(w.position(c.rock).y, at.y);
    }
}

// Every near frame starts one more sound sequence, and the first of them
// switches the source off 5 s in: a vehicle passing by hears the rumble
// for 5 s from when it first came near. One that stays longer gets the
// source switched on by each new frame's sequence and off again by the
// sequence from 5 s before, every frame, the rumble starting over and over.
TEST(MovingRock, TheSoundEndsFiveSecondsAfterTheVehicleFirstCameNear) {
    MovingWorld w("rock.json");
    eng::AudioSource& sound = w.component<eng::AudioSource>("FallingRock");
    // Beside the rock's fall, so that the rock keeps its distance.
    w.place("Player", w.position("FallingRock") + eng::Vec3{6, 0, 0});
    w.frames(1);
    EXPECT_EQ(w.plays("FallingRock", "rock_fall"), 1);
    w.seconds(2);
    w.place("Player", {0, 4, -60});
    w.seconds(2.8);
    EXPECT_TRUE(sound.enabled());
    EXPECT_EQ(w.plays("FallingRock", "rock_fall"), 1);
    w.seconds(0.4);
    EXPECT_FALSE(sound.enabled());
    w.seconds(3);
    EXPECT_FALSE(w.component<RockFallingScript>("FallingRock").isRoutineRunning("PlaySound"));

    w.place("Player", w.position("FallingRock") + eng::Vec3{6, 0, 0});
    w.seconds(4.9);
    EXPECT_EQ(w.plays("FallingRock", "rock_fall"), 2);
    w.seconds(1.1);
    EXPECT_EQ(w.plays("FallingRock", "rock_fall"), 1 + 60) << "once on coming back, then again in each frame after the first 5 s";
}

}  // namespace
