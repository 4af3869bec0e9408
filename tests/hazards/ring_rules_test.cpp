// Rings passed in order for items, the next eight drawn, the vanishing
// ring's exact tag, renumbering of inverted rings, and objects that exist
// only on some levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "hazards/active_on_levels.h"
#include "hazards/disable_ring.h"
#include "ring_world.h"
#include "platform/render/material.h"
#include "play/canvas_controller.h"
#include "play/game_play_controller.h"
#include "play/play_ding_sound.h"

using rings_test::RingWorld;

namespace {

// Which rings are drawn, and which one wears the next-ring material.
void expectRingsShown(RingWorld& w, int firstDrawn, int lastDrawn, int next) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("ring " + std::to_string(n));
        const bool passed = n < firstDrawn;
        EXPECT_EQ(w.ringObject(n).activeSelf(), !passed);
        // A passed ring is switched off as a whole object, so its hoop and material no longer
        // matter.
        if (passed) continue;
        // A ring too far ahead stays active and only its hoop is hidden: with 8 as the last drawn,
        // rings 9 and 10 are still there to be counted down to.
        EXPECT_EQ(w.hoop(n).enabled(), n <= lastDrawn);
        EXPECT_EQ(w.hoop(n).material, n == next ? w.ring(n).CurrentRing : w.ring(n).NormalRing);
    }
}

}  // namespace

TEST(Rings, TheNextEightAreDrawnAndTheNextOneStandsOut) {
    RingWorld w;
    const RingScript& first = w.ring(1);
    ASSERT_NE(first.NormalRing, nullptr);
    ASSERT_NE(first.CurrentRing, nullptr);
    EXPECT_EQ(first.NormalRing->path, "Materials/RingNormal");
    EXPECT_EQ(first.CurrentRing->path, "Materials/NextRing");
    EXPECT_NE(first.NormalRing->color, first.CurrentRing->color) << "the next ring must look different";
    expectRingsShown(w, 1, 8, 1);

    w.driveThroughRing(1);
    EXPECT_TRUE(w.ring(1).isReached);
    EXPECT_EQ(GamePlayController::TargetsReached, 1);
    EXPECT_EQ(w.items(), 1);
    // The window of eight slides by one: ring 1 is gone, ring 9 appears and ring 2 takes over the
    // next-ring material.
    expectRingsShown(w, 2, 9, 2);
}

TEST(Rings, OnlyTheNextRingCountsAndEachPaysOneItem) {
    RingWorld w;
    w.driveThroughRing(1);
    w.park();
    w.driveThroughRing(3);  // ring 2 is next
    EXPECT_FALSE(w.ring(3).isReached);
    EXPECT_TRUE(w.ringObject(3).activeSelf()) << "a ring entered out of turn stays";
    EXPECT_EQ(GamePlayController::TargetsReached, 1);
    EXPECT_EQ(w.items(), 1);

    w.driveThroughRing(2);
    w.park();
    // The second entry into ring 3 counts although the first did not, so an entry out of turn must
    // leave no mark on the ring.
    w.driveThroughRing(3);
    EXPECT_EQ(GamePlayController::TargetsReached, 3);
    EXPECT_EQ(w.items(), 3);
    EXPECT_EQ(w.dings(), 3);
    EXPECT_FALSE(w.ringObject(3).activeSelf());
}

TEST(Rings, RingsPassedInOneFrameRingOnce) {
    RingWorld w;
    // One long collider reaches into rings 1 to 3 in the same physics step:
    // they count in order, one after the other, and the ding sounds once.
    w.put("Sweep", {0, 0.6f, 20});
    EXPECT_EQ(GamePlayController::TargetsReached, 3);
    EXPECT_EQ(w.items(), 3);
    EXPECT_EQ(w.dings(), 1);
    // The flag has to be down again by now, or the ding expected from ring 4 below could be held
    // back as part of this one.
    EXPECT_FALSE(PlayDingSound::PlayingDing);

    w.driveThroughRing(4);
    EXPECT_EQ(w.dings(), 2);
}

TEST(Rings, TheTagsThatPassRingsAndVanishingRings) {
    // Rings want a tag containing "PlayerCollider"; the vanishing ring wants "Player" exactly.
    struct Case {
        const char* tag;
        bool passesRing;
        bool clearsVanishingRing;
    };
    // "Player" lies inside "PlayerCollider" but not the other way round, so no tag here passes
    // both kinds of ring.
    const Case cases[] = {
        {"PlayerCollider", true, false},
        {"FrontPlayerCollider", true, false},
        {"Player", false, true},
        {"playercollider", false, false},
        {"Untagged", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        RingWorld w;
        // Set before the probe is put into the ring, so that the entry already sees the tag under
        // test.
        w.object("Probe").setTag(c.tag);
        w.put("Probe", {0, 1.3f, 10});
        EXPECT_EQ(w.ring(1).isReached, c.passesRing);
        EXPECT_EQ(w.items(), c.passesRing ? 1 : 0);
        w.put("Probe", {20, 1.3f, 0});
        EXPECT_EQ(w.object("Vanishing").activeSelf(), !c.clearsVanishingRing);
    }
}

TEST(Rings, ItemsCountEvenWhenTheLevelIsLost) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // saved progress.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("parking_rings_" + std::to_string(getpid()));
    // Clears what an interrupted run with the same id may have left, since the counts below start
    // from 0.
    std::filesystem::remove_all(dir);
    {
        RingWorld w(1, dir);
        // Opens a new store on the directory at each call, so it reads what has been saved and not
        // the running engine's values in memory.
        auto onDisk = [&] { return eng::ProgressStore(dir, w.engine.log()).getInt("EarnedItems"); };
        w.driveThroughRing(1);
        w.driveThroughRing(2);
        EXPECT_EQ(w.items(), 2);
        EXPECT_EQ(onDisk(), 0) << "a ring writes its item without saving";

        // Out of chances: the level flow saves, and the items go with it.
        w.component<CanvasController>("KatoCanvas").OnGameOver();
        EXPECT_EQ(onDisk(), 2);
        w.component<CanvasController>("KatoCanvas").OnGameOverDailog();
        w.frames(2);
        EXPECT_EQ(w.items(), 2);
        EXPECT_EQ(onDisk(), 2);
    }
    // Comes after the inner scope, so the world and its store are gone before their directory is
    // deleted.
    std::filesystem::remove_all(dir);
}

TEST(Rings, InvertedRingsRenumberFromTheRingCount) {
    RingWorld w;
    EXPECT_EQ(GamePlayController::RequiredTargets, 10) << "each ring counts the rings in play on its first frame";
    // All ten are flagged before the next frame runs, so they renumber together and the order
    // stays free of duplicates.
    for (int n = 1; n <= 10; ++n) w.ring(n).IsInverted = true;
    w.frames(1);
    for (int n = 1; n <= 10; ++n) {
        // The new number is the count plus one less the old: with 10 rings, ring 1 becomes 10 and
        // ring 10 becomes 1.
        EXPECT_EQ(w.ring(n).SerialNumber, 11 - n);
        EXPECT_FALSE(w.ring(n).IsInverted);
    }
    w.frames(1);
    // Had the flag stayed set, this second frame would have turned the 1 back into 10.
    EXPECT_EQ(w.ring(10).SerialNumber, 1) << "renumbered once only";
    EXPECT_EQ(w.hoop(10).material, w.ring(10).CurrentRing);
    // Ring 1 now has number 10, outside the eight drawn from number 1 on.
    EXPECT_FALSE(w.hoop(1).enabled()) << "the first ring laid out is now the last to pass";

    // Without a count a flagged ring waits with its own number.
    GamePlayController::RequiredTargets = 0;
    // Ring 5 already carries number 6 from the first renumbering. With a count of 0 the same sum
    // would give 0 + 1 - 6 = -5, which is why it has to wait.
    w.ring(5).IsInverted = true;
    w.frames(1);
    EXPECT_EQ(w.ring(5).SerialNumber, 6);
    EXPECT_TRUE(w.ring(5).IsInverted);
}

TEST(SpecificLevels, AnObjectExistsOnlyOnTheLevelsItLists) {
    struct Case {
        int level;  // rings_test::kNoLevel: "level" absent (reads 0)
        std::vector<int> levels;
        bool exists;
    };
    // An empty list matches no level, so the object goes. An absent level reads 0 and is matched
    // like any other number: {0} keeps the object, {2, 5} does not.
    const Case cases[] = {
        {2, {2, 5}, true},   {5, {2, 5}, true},  {1, {2, 5}, false},          {3, {2, 5}, false},
        {24, {2, 5}, false}, {1, {}, false},     {rings_test::kNoLevel, {}, false},
        {rings_test::kNoLevel, {0}, true},       {rings_test::kNoLevel, {2, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.levels.size()) + " listed");
        eng::Engine engine(rings_test::freshProgram({}));
        engine.log().setConsole(false);
        if (c.level != rings_test::kNoLevel) engine.store().setInt("level", c.level);
        eng::SceneObject& object = engine.createObject("Sign");
        eng::SceneObject& below = engine.createObject("Post", &object);
        auto& test = object.addComponent<ActiveOnSpecificLevels>();
        // The list has to be filled before the first frame, when the object is tested against it.
        test.SpecificLevels = c.levels;
        engine.runFrame(1.0f / 60);
        EXPECT_EQ(test.IsActive, c.exists);
        EXPECT_EQ(object.activeSelf(), c.exists);
        // The child has no test of its own; it follows its parent through the hierarchy.
        EXPECT_EQ(below.activeInHierarchy(), c.exists);
    }
}

TEST(SpecificLevels, AnObjectSwitchedOnLaterIsTestedThenAndOnlyOnce) {
    eng::Engine engine(rings_test::freshProgram({}));
    engine.log().setConsole(false);
    engine.store().setInt("level", 3);
    eng::SceneObject& object = engine.createObject("Sign");
    // Switched off before the component is added, so the frame run at level 3, which is not
    // listed, must not test it.
    object.setActive(false);
    object.addComponent<ActiveOnSpecificLevels>().SpecificLevels = {2};
    engine.runFrame(1.0f / 60);
    // Changed before the object is switched on: level 2 is listed, so the object stays only if the
    // level is read at that moment.
    engine.store().setInt("level", 2);
    object.setActive(true);
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(object.activeSelf()) << "tested when first active, with the level stored then";

    engine.store().setInt("level", 7);
    // Level 7 is not listed, so a second test set off by switching the object off and on would
    // remove it.
    object.setActive(false);
    object.setActive(true);
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(object.activeSelf()) << "the test does not run again";
}
