// The hazard prefabs the level designers place, loaded into the test course
// and driven into by the stand-in vehicle.
#include <gtest/gtest.h>

#include <string>

#include "hazard_world.h"
#include "hazards/car_alarm_enable.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio.h"
#include "play/game_play_controller.h"

using hazards_test::HazardWorld;

TEST(HazardPrefabs, EachObstacleCostsOneChance) {
    struct Case {
        const char* prefab;
        float laneX;
        float fromZ;  // the vehicle's front 0.3 short of the near face
    };
    // At ram's default speed of 5 the 0.3 gap closes in about 0.06 s, some four frames of the 120
    // it allows, so a missed contact points to a wrong lane or start, not to too little time.
    const Case cases[] = {
        {"PrefabBarrier", 0, -32.45f},   {"Cone", 10, -32.55f},       {"WallSegment", 20, -32.5f},
        {"PrefabParkedCar", 30, -34.4f}, {"TrafficCar", 40, -34.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        HazardWorld w("prefabs.json");
        ASSERT_TRUE(w.ram("Player", {c.laneX, 0.6f, c.fromZ}, c.prefab));
        // Each case builds a fresh world, which resets the program state, so 2 is one less than
        // the starting 3 and no loss carries over from the case before.
        EXPECT_EQ(GamePlayController::Chances, 2);
        EXPECT_EQ(w.vibrations(), 1);
        EXPECT_EQ(w.failures, 0);
    }
}

TEST(HazardPrefabs, TheParkedCarSoundsItsAlarm) {
    HazardWorld w("prefabs.json");
    eng::AudioSource& siren = *w.object("PrefabParkedCar").getComponent<eng::AudioSource>();
    EXPECT_FALSE(siren.enabled());
    EXPECT_TRUE(siren.loop);
    ASSERT_TRUE(w.ram("Player", {30, 0.6f, -34.4f}, "PrefabParkedCar"));
    EXPECT_TRUE(siren.isPlaying());
    EXPECT_EQ(dynamic_cast<eng::SilentAudio&>(w.engine.audio()).clipOf(siren.sourceId()), "car_alarm");
    // The source loops, so the silence has to come from something stopping it; 6.2 s is 372
    // frames.
    w.seconds(6.2);
    EXPECT_FALSE(siren.isPlaying());
}

TEST(HazardPrefabs, FailZonesAndTheCrateEndTheLevel) {
    {
        SCOPED_TRACE("the water");
        HazardWorld w("prefabs.json");
        EXPECT_TRUE(w.object("Water").compareTag("GameOver"));
        w.place("Player", {50, 0.6f, -40});
        // Must come after place, which zeroes the velocity. In 1.5 s this would carry the body 7.5
        // units along z, from -40 to about -32.5.
        w.body("Player").setVelocity({0, 0, 5});
        w.seconds(1.5);
        // The world sets GamePlayEnabled again after each failure it counts, so a zone failing the
        // level in a second frame would show as 2.
        EXPECT_EQ(w.failures, 1);
        EXPECT_EQ(GamePlayController::Chances, 3);
    }
    {
        SCOPED_TRACE("the drop below a course edge");
        HazardWorld w("prefabs.json");
        EXPECT_TRUE(w.object("Drop").compareTag("GameOver"));
        w.place("Player", {0, -7, 60});
        w.frames(2);
        EXPECT_EQ(w.failures, 1);
    }
    {
        SCOPED_TRACE("the crate landing on the ground");
        HazardWorld w("prefabs.json");
        w.object("FallingCrate").setActive(true);
        w.seconds(0.3);
        EXPECT_EQ(w.failures, 0) << "still in the air";
        w.seconds(1.5);
        EXPECT_EQ(w.failures, 1);
    }
}
