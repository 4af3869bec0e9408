// Placement: the stored level and vehicle are switched on at the start of
// the gameplay scene, before the judge, the camera and the clock take them,
// on the small rewards fixture (tests/fixtures/rewards/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/game_mode_selection.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/store/progress_store.h"
#include "play/game_play_controller.h"
#include "play/rewards_world.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"

using rewards_test::RewardsWorld;

TEST(Placement, TheStoredLevelAndVehicleAreSwitchedOnAndTheJudgeLast) {
    struct Case { int level, vehicle; const char* root; const char* car; };
    const std::vector<Case> cases = {
        {3, 4, "Levels/Level3", "Player_Camaro"}, {1, 1, "Levels/Level1", "Player_odi"}, {2, 5, "Levels/Level2", "Player_Capris"},
        // A "VehicleType" that names no vehicle drives vehicle 1 rather than leaving the level without a car.
        {0, 0, nullptr, "Player_odi"}, {4, 6, nullptr, "Player_odi"}, {1, -2147483647 - 1, "Levels/Level1", "Player_odi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", vehicle " + std::to_string(c.vehicle));
        RewardsWorld w;
        w.engine.store().setInt("EarnedCoins", 120);
        w.startLevel(c.level, c.vehicle);
        for (const char* root : {"Levels/Level1", "Levels/Level2", "Levels/Level3"})
            EXPECT_EQ(w.object(root).activeSelf(), c.root && std::string(c.root) == root) << root;
        for (const char* car : GameModeSelection::kPlayerNames)
            EXPECT_EQ(w.object(car).activeSelf(), c.car && std::string(c.car) == car) << car;
        EXPECT_EQ(w.text("KatoCanvas/GamePlayGraphics/LevelLabel"), "Level " + std::to_string(c.level));
        EXPECT_EQ(w.text("KatoCanvas/GamePlayGraphics/CoinsLabel"), "120");
        EXPECT_EQ(w.spawner().currentLevel(), c.level);
        EXPECT_EQ(w.spawner().vehicleType(), c.vehicle >= 1 && c.vehicle <= 5 ? c.vehicle : 1);
        EXPECT_EQ(w.engine.store().getInt("VehicleType"), c.vehicle) << "the stored value is left as it is";
        ASSERT_EQ(w.spawner().Players.size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(w.spawner().Players[i], &w.object(GameModeSelection::kPlayerNames[i]));

        eng::SceneObject& camera = w.object("MainCamera");
        auto* chase = camera.getComponent<vehicle::ChaseCamera>();
        EXPECT_TRUE(chase->enabled());
        EXPECT_TRUE(camera.getComponent<vehicle::CameraManager>()->enabled());
        EXPECT_EQ(chase->target, c.car ? &w.object(c.car) : nullptr);
        // The judge started after the placement: it holds the vehicle that was switched on.
        auto* judge = w.object("GameLogic").getComponent<GamePlayController>();
        EXPECT_TRUE(judge->enabled());
        EXPECT_EQ(judge->MainPlayer, c.car ? &w.object(c.car) : nullptr);
    }
}

TEST(Placement, AVehicleInsideALevelIsFoundOnlyWhenThatLevelIsPlayed) {
    // The search runs after the level roots are switched, and finds only active objects.
    struct Case { int level; bool found; };
    for (const Case c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        RewardsWorld w;
        w.engine.store().setInt("level", c.level);
        w.engine.store().setInt("VehicleType", 5);
        // Loading without running a frame leaves a gap in which the hierarchy can be changed
        // before placement happens.
        ASSERT_TRUE(w.engine.loadSceneNow(3));
        w.object("Player_Capris").setParent(&w.object("Levels/Level2"));  // before the first frame
        w.frames(1);
        // The path has changed with the new parent. In the level 1 case this lookup must reach an
        // object under a switched-off root, which the placement's own search does not.
        eng::SceneObject& capris = w.object("Levels/Level2/Player_Capris");
        // With level 1 stored, Levels/Level2 is off and takes the vehicle with it, so slot 4 stays
        // null although vehicle type 5 was asked for.
        EXPECT_EQ(w.spawner().Players[4], c.found ? &capris : nullptr);
        EXPECT_EQ(w.object("MainCamera").getComponent<vehicle::ChaseCamera>()->target, c.found ? &capris : nullptr);
    }
}

// The switches are set after the load and before the first frame, so that frame has to clear them
// before the clock chooses. Cleared too late, they could still steer the clock's choice.
TEST(Placement, TheTestSwitchesAreOffBeforeTheClockPicksItsLevel) {
    RewardsWorld w;
    w.engine.store().setInt("level", 5);
    w.engine.store().setInt("VehicleType", 1);
    ASSERT_TRUE(w.engine.loadSceneNow(3));
    w.spawner().IsTesting = true;
    // The sample differs from the stored level 5 on purpose: a clock that had taken the test value
    // would read 7.
    w.spawner().sample = 7;
    w.spawner().IsTruckTesting = true;
    w.frames(1);
    EXPECT_FALSE(w.spawner().IsTesting);
    EXPECT_FALSE(w.spawner().IsTruckTesting);
    EXPECT_EQ(w.clock().level, 5);
}
