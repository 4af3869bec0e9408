// The collision and fail rules on the hazard test course: the shared grace
// period, chance losses with no lower bound, the vibration, exact tags,
// fail zones once per scene, falling objects on every landing, and the
// parked car's alarm.
#include <gtest/gtest.h>

#include <string>

#include "hazard_world.h"
#include "hazards/car_alarm_enable.h"
#include "hazards/collision_enabling_script.h"
#include "hazards/object_fall_script.h"
#include "hazards/vehicle_collision.h"
#include "platform/audio/audio_source.h"
#include "platform/store/progress_store.h"
#include "platform/audio/silent_audio.h"
#include "play/game_play_controller.h"

using hazards_test::ContactProbe;
using hazards_test::HazardWorld;
// Makes the probe usable as a scene component in this test program. The callback is empty, so no
// fields are described for it; the tests read its contacts and lastOther straight from C++.
EXPORT_COMPONENT(ContactProbe, [](eng::TypeBuilder<ContactProbe>&) {});

// The state that the other tests on the standard course start from: three chances, the flag open,
// and the vehicle already holding the canvas it reports failures to.
TEST(CollisionRules, TheFirstFrameOpensTheGraceFlag) {
    HazardWorld w;
    EXPECT_TRUE(CollisionEnablingScript::CollisionEnabled);
    EXPECT_EQ(GamePlayController::Chances, 3);
    EXPECT_EQ(w.object("Player").getComponent<VehicleCollision>()->MainCanvas, &w.object("KatoCanvas"));
}

// Hits at about 0, 1 and 3.5 seconds leave 2, 2 and 1 chances. The vibration goes with the lost
// chance and not with the contact, so its count stays at 1 through the second hit.
TEST(CollisionRules, OneGracePeriodCoversHitsWithinThreeSeconds) {
    HazardWorld w;
    ASSERT_TRUE(w.hitBarrier());
    // Taken once the hit has happened, because driving into the barrier uses up game time itself.
    // The later waits are measured from here.
    const double first = w.engine.time().time();
    EXPECT_EQ(GamePlayController::Chances, 2);
    EXPECT_FALSE(CollisionEnablingScript::CollisionEnabled);
    EXPECT_EQ(w.vibrations(), 1);

    w.until(first + 1.0);
    ASSERT_TRUE(w.hitBarrier());
    EXPECT_EQ(GamePlayController::Chances, 2) << "a hit 1 s after the first is inside its grace period";
    EXPECT_EQ(w.vibrations(), 1);

    w.until(first + 3.5);
    ASSERT_TRUE(w.hitBarrier());
    EXPECT_EQ(GamePlayController::Chances, 1) << "a hit 3.5 s after the first counts";
    EXPECT_EQ(w.vibrations(), 2);
}

// The timer gathers scaled time while the table is in unscaled seconds: at half speed, 3 gathered
// seconds take 6 real ones. With half-second frames the sixth frame brings the total to 3.0 and
// the seventh opens the flag, at 3.5, between the limits of 3.25 and 3.75.
TEST(CollisionRules, TheGraceTimerRunsOnScaledFrameTime) {
    // The period ends on the first tick that finds three seconds gathered.
    struct Case {
        const char* what;
        float frameTime;
        float timeScale;
        double lastClosed, firstOpen;  // unscaled seconds after the hit
    };
    const Case cases[] = {
        {"60 frames a second", 1.0f / 60, 1, 2.95, 3.1},
        {"20 frames a second", 1.0f / 20, 1, 2.9, 3.2},
        {"half speed doubles it", 1.0f / 60, 0.5f, 5.9, 6.1},
        // Long frames show the order: the tick that brings the total to 3 s
        // still leaves the flag closed; only the next one opens it.
        {"half-second frames", 0.5f, 1, 3.25, 3.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HazardWorld w;
        w.frameTime = c.frameTime;
        w.engine.time().setTimeScale(c.timeScale);
        // Starts the period by a direct call, so it begins at a known moment and not somewhere
        // within a collision.
        CollisionEnablingScript::loseChance(w.engine);
        const double start = w.engine.time().unscaledTime();
        // A negative value means not opened yet. If the loop runs out first, it stays at -1 and
        // fails the lower limit below.
        double openedAt = -1;
        for (int i = 0; i < 2000 && openedAt < 0; ++i) {
            w.frames(1);
            if (CollisionEnablingScript::CollisionEnabled) openedAt = w.engine.time().unscaledTime() - start;
        }
        EXPECT_GT(openedAt, c.lastClosed);
        EXPECT_LT(openedAt, c.firstOpen);
        // The gathered time must be back at zero when the flag opens, or the next grace period
        // would be cut short.
        EXPECT_EQ(w.object("CollisionRules").getComponent<CollisionEnablingScript>()->time, 0.0f);
    }
}

// Both kinds of hit read and close the same static flag, so either one shields the vehicle from
// the other. A wait of 0.5 s stays inside the period and one of 3.2 s is past its end; the last
// scene therefore goes from 3 chances to 2 and then to 1.
TEST(CollisionRules, TrafficAndObstaclesShareTheGracePeriod) {
    {
        SCOPED_TRACE("traffic inside an obstacle's grace");
        HazardWorld w;
        ASSERT_TRUE(w.hitBarrier());
        w.seconds(0.5);
        ASSERT_TRUE(w.hitTraffic());
        EXPECT_EQ(GamePlayController::Chances, 2);
        EXPECT_EQ(w.vibrations(), 1);
    }
    {
        SCOPED_TRACE("an obstacle inside traffic's grace");
        HazardWorld w;
        ASSERT_TRUE(w.hitTraffic());
        EXPECT_EQ(GamePlayController::Chances, 2);
        w.seconds(0.5);
        ASSERT_TRUE(w.hitBarrier());
        EXPECT_EQ(GamePlayController::Chances, 2);
    }
    {
        SCOPED_TRACE("traffic after the grace has ended");
        HazardWorld w;
        ASSERT_TRUE(w.hitBarrier());
        w.seconds(3.2);
        ASSERT_TRUE(w.hitTraffic());
        EXPECT_EQ(GamePlayController::Chances, 1);
    }
}

// Eight seconds is longer than two grace periods, so a rule that charged for lasting contact would
// take further chances as soon as the flag opened again. Only the beginning of a contact costs
// anything.
TEST(CollisionRules, RestingAgainstAnObstacleCostsOneChance) {
    HazardWorld w;
    ContactProbe& barrier = w.probe("Barrier");
    w.place("Player", {0, 0.6f, 7.5f});
    for (int i = 0; i < 8 * 60; ++i) {  // eight seconds pressing on
        // The velocity is set again on each frame because the barrier keeps stopping the vehicle.
        w.body("Player").setVelocity({0, 0, 1});
        w.frames(1);
    }
    // Rules out a false pass: a vehicle that bounced off and came back would have made more than
    // one contact.
    EXPECT_EQ(barrier.contacts, 1) << "the contact should have lasted";
    EXPECT_EQ(GamePlayController::Chances, 2);
    EXPECT_EQ(w.vibrations(), 1);
}

// The 3.2 s after each hit lets the grace period run out, so all five count: 3 - 5 = -2. Lives and
// vibration go on past the failure, but the failure itself must be reported once and not again for
// each later hit.
TEST(CollisionRules, ChancesGoBelowZeroWhileTheFailureIsRaisedOnce) {
    HazardWorld w;
    for (int hit = 1; hit <= 5; ++hit) {
        ASSERT_TRUE(w.hitBarrier());
        EXPECT_EQ(GamePlayController::Chances, 3 - hit);
        w.seconds(3.2);
    }
    EXPECT_EQ(GamePlayController::Chances, -2);
    EXPECT_TRUE(GamePlayController::isFailed);
    EXPECT_EQ(w.failures, 1);
    EXPECT_EQ(w.vibrations(), 5);
}

// Two different checks are covered: the vehicle reads the tag of the traffic car, and the obstacle
// reads the tag of the vehicle. Case, a trailing space and a suffix each make a tag foreign. Every
// tag gets a new world, since a grace period left from the previous one would hide a loss.
TEST(CollisionRules, TagsCompareExactly) {
    struct Case {
        const char* tag;
        bool costs;
    };
    {
        SCOPED_TRACE("the traffic car's tag");
        const Case cases[] = {{"TrafficCar", true}, {"trafficcar", false}, {"TRAFFICCAR", false},
                              {"Trafficcar", false}, {"TrafficCar ", false}, {"TrafficCar2", false},
                              {"GameOver", false}, {"Untagged", false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tag);
            HazardWorld w;
            w.object("Traffic").setTag(c.tag);
            // The contact itself is asserted, so three remaining chances mean that the tag was
            // refused and not that the cars missed each other.
            ASSERT_TRUE(w.hitTraffic());
            EXPECT_EQ(GamePlayController::Chances, c.costs ? 2 : 3);
        }
    }
    {
        SCOPED_TRACE("the vehicle's tags at an obstacle: the root carries the body, so it is what the contact reports");
        const Case cases[] = {{"Player", true}, {"PlayerCollider", true}, {"player", false},
                              {"Playercollider", false}, {"Player ", false}, {"TrafficCar", false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tag);
            HazardWorld w;
            w.object("Player").setTag(c.tag);
            ASSERT_TRUE(w.hitBarrier());
            EXPECT_EQ(GamePlayController::Chances, c.costs ? 2 : 3);
        }
    }
}

TEST(CollisionRules, AnObstacleHitByTrafficCostsNothing) {
    HazardWorld w;
    w.body("Traffic").isKinematic = false;  // a car pushed by the physics, so its contact is reported
    w.frames(1);
    ASSERT_TRUE(w.ram("Traffic", {0, 0.6f, 7.5f}, "Barrier"));
    // The probe confirms that the barrier did receive the contact. The checks after it then show
    // that the hit was ignored entirely: no chance is lost and no grace period starts either.
    EXPECT_EQ(w.probe("Barrier").lastOther, "Traffic");
    EXPECT_EQ(GamePlayController::Chances, 3);
    EXPECT_TRUE(CollisionEnablingScript::CollisionEnabled);
    EXPECT_EQ(w.vibrations(), 0);
}

// The flag is closed in this scene and there is no component to open it, so every hit looks like
// one inside a grace period. The 4 s wait is longer than a real period and shows that nothing
// opens the flag later.
TEST(CollisionRules, ASceneWithoutTheGraceComponentNeverLosesChances) {
    HazardWorld w("course_without_grace_rules.json");
    EXPECT_FALSE(CollisionEnablingScript::CollisionEnabled);
    ASSERT_TRUE(w.hitBarrier());
    w.seconds(4);
    ASSERT_TRUE(w.hitTraffic());
    EXPECT_EQ(GamePlayController::Chances, 3);
    EXPECT_EQ(w.vibrations(), 0);
}

TEST(FailRules, AFailZoneEndsTheLevelOncePerScene) {
    HazardWorld w;
    // Drives the vehicle into the zone and then puts it back at its starting point, so that each
    // call makes a new entry. Without the return, the second call would only continue the first
    // stay and prove nothing.
    auto enterZone = [&] {
        w.place("Player", {-20, 0.6f, 3});
        w.body("Player").setVelocity({0, 0, 5});
        w.seconds(1.5);  // well inside
        w.place("Player", {-20, 0.6f, 3});
        w.frames(2);
    };
    enterZone();
    EXPECT_EQ(w.failures, 1);
    // This flag stays set after the first entry and is what keeps later ones quiet. A fail zone is
    // a separate route to the end of the level: it uses no chance, opens no grace period and
    // leaves isFailed unset.
    EXPECT_TRUE(w.object("Player").getComponent<VehicleCollision>()->IsGameOver);
    EXPECT_EQ(GamePlayController::Chances, 3) << "a fail zone leaves the chances alone";
    EXPECT_FALSE(GamePlayController::isFailed);
    EXPECT_TRUE(CollisionEnablingScript::CollisionEnabled);
    EXPECT_EQ(w.vibrations(), 0);

    enterZone();
    EXPECT_EQ(w.failures, 1);

    // Continued after a video: the zone still stays quiet.
    w.engine.store().setInt("watchVideo", 1);
    w.frames(2);
    enterZone();
    EXPECT_EQ(w.failures, 1);
}

TEST(FailRules, FailContactsCountDuringAGracePeriod) {
    HazardWorld w;
    // A grace period that stays open for the whole test.
    CollisionEnablingScript::loseChance(w.engine);
    // With its component disabled the timer gathers no more time, so the flag closed by the line
    // before stays closed. In the other order the flag would still be closed, but a frame between
    // the two could count towards the period.
    w.object("CollisionRules").getComponent<CollisionEnablingScript>()->setEnabled(false);

    w.place("Player", {-20, 0.6f, 3});
    w.body("Player").setVelocity({0, 0, 5});
    w.seconds(1.5);
    EXPECT_EQ(w.failures, 1) << "the fail zone";

    // Switching the crate on lets it drop. Its landing is reported separately from the fail zone,
    // so the vehicle's once-per-scene rule does not hold it back.
    w.object("Crate").setActive(true);
    w.seconds(1.5);
    EXPECT_EQ(w.failures, 2) << "the crate's landing";
    EXPECT_FALSE(CollisionEnablingScript::CollisionEnabled);
}

// Unlike the fail zone, the crate remembers nothing: each new contact with the ground is reported,
// so a first landing and two throws make three failures.
TEST(FailRules, AFallingObjectEndsTheLevelAtEveryLanding) {
    HazardWorld w;
    w.object("Crate").setActive(true);
    w.seconds(1.5);
    EXPECT_EQ(w.failures, 1);
    for (int bounce = 2; bounce <= 3; ++bounce) {
        // Throws the crate upwards so that it leaves the ground and comes down again within the
        // two seconds that follow.
        w.body("Crate").setVelocity({0, 6, 0});
        w.seconds(2);
        EXPECT_EQ(w.failures, bounce);
    }
    EXPECT_EQ(GamePlayController::Chances, 3);
    EXPECT_TRUE(CollisionEnablingScript::CollisionEnabled) << "the grace period plays no part";

    // Anything but the ground is harmless.
    ContactProbe& crate = w.probe("Crate");
    // Without gravity the crate hangs where it is placed. Otherwise it could land during the
    // approach and add a failure that has nothing to do with the player's hit.
    w.body("Crate").useGravity = false;
    w.place("Crate", {-40, 0.6f, 12});
    w.frames(1);
    ASSERT_TRUE(w.ram("Player", {-40, 0.6f, 9.2f}, "Crate"));
    EXPECT_EQ(crate.lastOther, "Player");
    EXPECT_EQ(w.failures, 3);
}

// Follows one alarm from start to end: traffic does not trigger it, the player's car does, and a
// second hit halfway through leaves the end where it was. Six seconds are counted from the first
// hit; a timer restarted at 3 s would stop at about 9.
TEST(CarAlarm, AHitSoundsTheAlarmForAboutSixSeconds) {
    HazardWorld w;
    CarAlarmEnable& alarm = *w.object("ParkedCar").getComponent<CarAlarmEnable>();
    eng::AudioSource& siren = *w.object("ParkedCar").getComponent<eng::AudioSource>();
    EXPECT_FALSE(alarm.AlarmEnabled);
    EXPECT_FALSE(siren.enabled());

    // Only the player's car sets it off.
    w.body("Traffic").isKinematic = false;
    w.frames(1);
    ASSERT_TRUE(w.ram("Traffic", {40, 0.6f, 5.7f}, "ParkedCar"));
    // Moves the traffic car out of the way, so that the next contact with the parked car comes
    // from the player.
    w.place("Traffic", {20, 0.6f, 20});
    w.frames(1);
    EXPECT_FALSE(alarm.AlarmEnabled);
    EXPECT_FALSE(siren.enabled());

    ASSERT_TRUE(w.hitParkedCar());
    const double hit = w.now();
    EXPECT_TRUE(alarm.AlarmEnabled);
    EXPECT_TRUE(siren.enabled());
    EXPECT_TRUE(siren.isPlaying());
    // Casting to a reference throws if the engine runs on another audio backend, so the test
    // cannot go on with the wrong one.
    auto& audio = dynamic_cast<eng::SilentAudio&>(w.engine.audio());
    EXPECT_EQ(audio.clipOf(siren.sourceId()), "car_alarm");
    EXPECT_EQ(GamePlayController::Chances, 3) << "the alarm costs nothing by itself";

    w.until(hit + 3);
    ASSERT_TRUE(w.hitParkedCar());  // a second hit does not lengthen it
    double stoppedAfter = -1;
    // The limit of 12 s lies beyond the 9 s that a lengthened alarm would take, so that mistake
    // shows up as a time. An alarm that never stops leaves -1.
    while (stoppedAfter < 0 && w.now() < hit + 12) {
        w.frames(1);
        if (!siren.enabled()) stoppedAfter = w.now() - hit;
    }
    EXPECT_NEAR(stoppedAfter, 6.0, 0.1);
    EXPECT_FALSE(siren.isPlaying());
    EXPECT_FALSE(alarm.AlarmEnabled);
    // The timer goes back to zero along with the siren, so the next hit gets a full alarm.
    EXPECT_EQ(alarm.time, 0.0f);

    // A later hit sets it off afresh.
    ASSERT_TRUE(w.hitParkedCar());
    EXPECT_TRUE(siren.isPlaying());
}

// With the canvas destroyed there is nobody to report a failure to. Both scripts must cope with
// that: the vehicle still marks its game as over, the crate writes a log line, and no failure is
// counted.
TEST(FailRules, WithoutTheLevelFlowTheFailContactsDoNothing) {
    HazardWorld w;
    w.engine.destroy(w.object("KatoCanvas"));
    // The frame gives the destruction time to take effect before the vehicle's pointer is checked;
    // it has to read null and not keep pointing at the destroyed object.
    w.frames(1);
    VehicleCollision& vehicle = *w.object("Player").getComponent<VehicleCollision>();
    EXPECT_EQ(vehicle.MainCanvas, nullptr);

    w.place("Player", {-20, 0.6f, 3});
    w.body("Player").setVelocity({0, 0, 5});
    w.seconds(1.5);
    EXPECT_TRUE(vehicle.IsGameOver);

    // Marks the present end of the log, so that only messages written after the crate is switched
    // on can satisfy the check.
    const auto mark = w.engine.log().nextSerial();
    w.object("Crate").setActive(true);
    w.seconds(1.5);
    EXPECT_TRUE(w.engine.log().containsSince(mark, "ObjectFallScript: no CanvasController"));
    EXPECT_EQ(w.object("Crate").getComponent<ObjectFallScript>()->GUIScript, nullptr);
    EXPECT_EQ(w.failures, 0);
}
