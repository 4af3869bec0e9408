// The body paint, the level clock and the rewards of a won level: on the
// small fixture scene (tests/fixtures/rewards/) for the rules, and on the
// game's own scenes for the real levels, vehicles and paints. The vehicle
// placement is in tests/controls/placement_test.cpp.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "controls/change_vehicle_material.h"
#include "play/game_mode_selection.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/render/material.h"
#include "platform/core/program_start.h"
#include "platform/store/progress_store.h"
#include "platform/render/renderer.h"
#include "platform/render/resources.h"
#include "platform/core/scene_object.h"
#include "platform/audio/silent_audio.h"
#include "platform/ui/text.h"
#include "play/canvas_controller.h"
#include "play/game_play_controller.h"
#include "play/radial_slider.h"
#include "play/stars_and_rewards.h"
#include "play/rewards_world.h"
#include "play/time_calculation.h"
#include "vehicle/chase_camera.h"

using rewards_test::kFixtureAssets;
using rewards_test::kGameAssets;
using rewards_test::RewardsWorld;

// ---------------------------------------------------------------------------
// The clock text, the star table and the paint table.

TEST(Rewards, ClockTextIsMinutesAndTwoDigitSeconds) {
    // Minutes are not padded and do not roll over into hours, while seconds take two digits: 3725
    // is 62 * 60 + 5 and reads "62:05".
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0:00"}, {9, "0:09"}, {10, "0:10"}, {59, "0:59"}, {60, "1:00"}, {65, "1:05"}, {600, "10:00"}, {3600, "60:00"}, {3725, "62:05"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(TimeCalculation::clockText(seconds), shown) << seconds;
}

TEST(Rewards, StarsFollowTheChancesLeft) {
    // Two chances make one star, rounded up: 3 gives (3 + 1) / 2 = 2. That holds from 1 to 6; a
    // count outside that range, such as -1 or 7, earns no star.
    const std::vector<std::pair<int, int>> cases = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 0}};
    for (const auto& [chances, stars] : cases) EXPECT_EQ(StarsAndRewards::starCount(chances), stars) << chances;
}

TEST(Rewards, CarDesignChoosesOneOfEightPaintsAndPaintOneOtherwise) {
    // A design outside 1 to 8 falls back to paint 1, so a stray stored number still names one of
    // the eight materials that the next test loads.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {8, 8}, {9, 1}, {-1, 1}, {100, 1}};
    for (const auto& [design, paint] : cases)
        EXPECT_EQ(ChangeVehicleMaterial::paintPath(design), "CarMaterials/car_body " + std::to_string(paint)) << design;
}

TEST(Rewards, TheEightBodyPaintsAreDistinctMaterials) {
    RewardsWorld w(kGameAssets);
    // A set keeps equal triples once, so its size reaches 8 only if no two paints share the same
    // red, green and blue. Alpha is not compared.
    std::set<std::tuple<float, float, float>> colours;
    for (int design = 1; design <= 8; ++design) {
        eng::Material* m = w.engine.resources().loadMaterial(ChangeVehicleMaterial::paintPath(design));
        ASSERT_NE(m, nullptr) << design;
        colours.insert({m->color.r, m->color.g, m->color.b});
    }
    EXPECT_EQ(colours.size(), 8u);
}


// ---------------------------------------------------------------------------
// The clock and the rewards.

TEST(Rewards, FirstWinRecordsTheTimeAndPays90CoinsWithTwoStars) {
    RewardsWorld w;
    w.startLevel(5);
    // The half second keeps the whole-second result steady. The level has already run one frame
    // and win() runs two more, so the clock stands near 3.55 s and still counts as 3.
    w.seconds(3.5f);
    w.win();
    EXPECT_EQ(w.engine.store().getInt("BestTimeL5"), 3);
    // BestTimeOfLevel holds the record that stood before this win, not the one just stored. Here
    // there was none, so it stays 0 while the store already has 3.
    EXPECT_EQ(w.clock().BestTimeOfLevel, 0);
    EXPECT_EQ(w.text("KatoCanvas/LevelComplete/ThisLevelsTime"), "0:03");
    EXPECT_EQ(w.coins(), 0);  // no record to beat: no bonus

    w.openDialog();
    // The coins for the chances left come with the dialog, not at the win. 90 coins and two stars
    // match the row for three chances in CoinsAndStarsFollowTheChancesLeft.
    EXPECT_EQ(w.coins(), 90);
    EXPECT_EQ(w.text("KatoCanvas/LevelComplete/TotalCoins"), "90");
    EXPECT_EQ(w.starsShown(), 1);  // the first at once, with its sound
    EXPECT_EQ(w.starSounds(), 1);
    // The two short waits bracket the second star: it is still hidden after 0.4 s and shown by 0.6
    // s. The longer wait further down shows that no third star or second payment follows.
    w.seconds(0.4f);
    EXPECT_EQ(w.starsShown(), 1);
    w.seconds(0.2f);
    EXPECT_EQ(w.starsShown(), 2);
    EXPECT_EQ(w.starSounds(), 2);
    w.seconds(2);
    EXPECT_EQ(w.starsShown(), 2);
    EXPECT_EQ(w.starSounds(), 2);
    EXPECT_EQ(w.coins(), 90);  // paid once
}

TEST(Rewards, TheRecordAndTheCoinsAreOnDiskAsSoonAsTheyAreWon) {
    // The process id keeps test programs running side by side out of each other's folder. The
    // folder is cleared first, because a leftover record or coin count would change the sums
    // below.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("parking_rewards_saved_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        RewardsWorld w(kFixtureAssets, dir);
        // Every call opens a second store on the same folder, so it reads what has reached the
        // disk. Asking the engine's own store could not tell a saved value from one held in
        // memory.
        auto onDisk = [&](const char* key) { return eng::ProgressStore(dir, w.engine.log()).getInt(key); };
        w.startLevel(5);
        w.seconds(3.5f);
        w.win();
        EXPECT_EQ(onDisk("BestTimeL5"), 3);
        w.openDialog();
        EXPECT_EQ(onDisk("EarnedCoins"), 90);

        w.engine.store().setInt("BestTimeL5", 9);  // a slower record, so the next win beats it
        w.retry();
        w.seconds(2.5f);
        w.win();
        EXPECT_EQ(onDisk("BestTimeL5"), 2);
        // The bonus is on disk before the dialog opens: 90 from the first win plus 50 for the
        // record makes 140. The second win's own 90 has not been paid at this point.
        EXPECT_EQ(onDisk("EarnedCoins"), 140) << "the record bonus";
    }
    // The class-level fields outlive the world, which ends with the block above, so they are put
    // back to their start values here. The folder is removed after the world that writes to it is
    // gone.
    eng::resetProgramState();
    std::filesystem::remove_all(dir);
}

TEST(Rewards, AFasterSecondWinPaysTheRecordBonus) {
    RewardsWorld w;
    w.startLevel(7);
    w.seconds(5.5f);
    w.win();
    w.openDialog();
    ASSERT_EQ(w.engine.store().getInt("BestTimeL7"), 5);
    ASSERT_EQ(w.coins(), 90);

    // retry() reloads the gameplay scene alone and leaves the store as it is, so the first win's
    // record of 5 and its 90 coins carry over into this play.
    w.retry();
    w.seconds(2.5f);
    w.win();
    EXPECT_EQ(w.engine.store().getInt("BestTimeL7"), 2);
    // The store has moved on to 2, but the clock keeps the 5 it was measured against.
    EXPECT_EQ(w.clock().BestTimeOfLevel, 5);
    EXPECT_EQ(w.coins(), 140);
    // The two awards come at different moments: the win itself adds 50 to the first 90, and the
    // dialog adds 90 more, 230 in total.
    w.openDialog();
    EXPECT_EQ(w.coins(), 230);
    EXPECT_EQ(w.text("KatoCanvas/LevelComplete/TotalCoins"), "230");  // after both awards
}

TEST(Rewards, TheRecordAndTheBonusFollowTheStoredBest) {
    // stored is the record before the play and best the one after it. Times are compared in whole
    // seconds, so a play of 4.5 s counts as 4 and equals a stored 4 instead of losing to it.
    struct Case { int stored; float play; int best; int bonus; };
    const std::vector<Case> cases = {
        {0, 3.5f, 3, 0},    // no record yet
        {9, 4.5f, 4, 50},   // beaten
        {4, 4.5f, 4, 0},    // equalled
        {4, 6.5f, 4, 0},    // slower
        {5, 0.5f, 0, 50},   // under a second: 0, which reads as no record
        {0, 0.5f, 0, 0}};   // ... so the next win records again, without a bonus
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", played " + std::to_string(c.play));
        // A new world for each case starts with no coins, and the dialog is not opened, so the
        // coin count at the end is the record bonus alone.
        RewardsWorld w;
        w.engine.store().setInt("BestTimeL12", c.stored);
        w.startLevel(12);
        w.seconds(c.play);
        w.win();
        EXPECT_EQ(w.engine.store().getInt("BestTimeL12"), c.best);
        EXPECT_EQ(w.coins(), c.bonus);
    }
}

TEST(Rewards, OnlyLevelsOneToTwentyKeepABestTime) {
    struct Case { int level; bool kept; };
    // The cases sit on both sides of the limits: 1 and 20 keep a time, 0 and 21 do not, and 24 is
    // the last level of the gameplay scene.
    for (const Case c : {Case{1, true}, Case{20, true}, Case{21, false}, Case{24, false}, Case{0, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        RewardsWorld w;
        const std::string key = TimeCalculation::bestTimeKey(c.level);
        w.engine.store().setInt(key, 99);  // a stray value never earns a bonus on an untimed level
        w.startLevel(c.level);
        w.seconds(2.5f);
        w.win();
        // On a timed level 2 beats the planted 99. On the others the 99 must stay untouched, and
        // the clock must not take it up as a record to beat, so its BestTimeOfLevel stays 0.
        EXPECT_EQ(w.engine.store().getInt(key), c.kept ? 2 : 99);
        EXPECT_EQ(w.clock().BestTimeOfLevel, c.kept ? 99 : 0);
        // The time played is shown in the dialog whether or not the level keeps a record.
        EXPECT_EQ(w.text("KatoCanvas/LevelComplete/ThisLevelsTime"), "0:02");
        EXPECT_EQ(w.coins(), c.kept ? 50 : 0);
    }
}

TEST(Rewards, CoinsAndStarsFollowTheChancesLeft) {
    struct Case { int chances, coins, stars; };
    for (const Case c : {Case{0, 0, 0}, Case{1, 30, 1}, Case{2, 60, 1}, Case{3, 90, 2}, Case{6, 180, 3}}) {
        SCOPED_TRACE("chances " + std::to_string(c.chances));
        RewardsWorld w;
        // Level 22 keeps no best time, so no record bonus can mix with the coins counted here: 30
        // for each chance left, as in 6 * 30 = 180.
        w.startLevel(22);
        w.seconds(1.5f);
        // Set once the level is running and before the win, because the award is worked out from
        // the chances left. Zero chances still allow a win, but it pays nothing and shows no star.
        GamePlayController::Chances = c.chances;
        w.win();
        w.openDialog();
        // The stars come out one after another, so the count is taken after two seconds, when the
        // last has appeared. One sound per star is expected.
        w.seconds(2);
        EXPECT_EQ(w.coins(), c.coins);
        EXPECT_EQ(w.text("KatoCanvas/LevelComplete/TotalCoins"), std::to_string(c.coins));
        EXPECT_EQ(w.starsShown(), c.stars);
        EXPECT_EQ(w.starSounds(), c.stars);
    }
}

TEST(Rewards, PauseStopsTheClockAndAWinDoesNot) {
    RewardsWorld w;
    w.startLevel(3);
    w.seconds(1.5f);
    auto& flow = *w.object("KatoCanvas").getComponent<CanvasController>();
    flow.OnPause();
    const float atPause = w.clock().TimeVal;
    // 1.5 s is 90 frames, and the level's first frame in startLevel() counts too, which makes 91
    // frames.
    EXPECT_NEAR(atPause, 1.5f + 1.0f / 60, 1e-3);
    w.seconds(3);
    // Frames keep running during the pause, but nothing may be added to the clock, so the two
    // values are compared exactly and not within a tolerance.
    EXPECT_EQ(w.clock().TimeVal, atPause);
    EXPECT_EQ(w.text("KatoCanvas/GamePlayGraphics/CurrentTime"), "0:01");
    flow.OnResume();
    w.seconds(1);
    EXPECT_EQ(w.clock().TimeInt, 2);
    EXPECT_EQ(w.text("KatoCanvas/GamePlayGraphics/CurrentTime"), "0:02");

    w.win();
    EXPECT_EQ(w.engine.store().getInt("BestTimeL3"), 2);  // the pause did not count
    // The clock stood near 2.55 s after win(), so two more seconds bring it to 4.55 and TimeInt to
    // 4. The stored record and the dialog's text must stay at the 2 taken at the win.
    w.seconds(2);
    EXPECT_EQ(w.clock().TimeInt, 4);  // runs on after the win
    EXPECT_EQ(w.engine.store().getInt("BestTimeL3"), 2);
    EXPECT_EQ(w.text("KatoCanvas/LevelComplete/ThisLevelsTime"), "0:02");
}

TEST(Rewards, ARetryAfterAWinStartsTheClockAndTheRecordAfresh) {
    RewardsWorld w;
    w.startLevel(4);
    w.seconds(3.5f);
    w.win();
    w.openDialog();
    w.retry();  // the judge's flags are still those of the win until it starts again
    EXPECT_TRUE(w.clock().once);
    EXPECT_LT(w.clock().TimeVal, 0.1f);
    // Had the clock taken the old success for a new one, a time of 0 would have replaced the 3 and
    // paid 50 coins. The unchanged record and the 90 coins rule that out.
    EXPECT_EQ(w.engine.store().getInt("BestTimeL4"), 3);
    EXPECT_EQ(w.coins(), 90);
    w.seconds(1.5f);
    w.win();
    EXPECT_EQ(w.engine.store().getInt("BestTimeL4"), 1);
    EXPECT_EQ(w.coins(), 140);
}

// ---------------------------------------------------------------------------
// The game's own scenes.

TEST(Rewards, TheGameplaySceneHoldsTwentyFourLevelsAndFivePaintedVehicles) {
    RewardsWorld w(kGameAssets);
    // The design is stored before the level starts, because outside the main menu a body takes its
    // paint when it starts and does not follow later changes.
    w.engine.store().setInt("CarDesign", 5);
    w.startLevel(2, 2);
    auto& spawner = w.spawner();
    ASSERT_EQ(spawner.LevelObjects.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        ASSERT_NE(spawner.LevelObjects[i], nullptr) << i;
        EXPECT_EQ(spawner.LevelObjects[i]->parent(), spawner.LevelObjects[0]->parent());
        // Levels count from 1 and the list from 0, so level 2 is entry 1 and the other 23 roots
        // must be switched off.
        EXPECT_EQ(spawner.LevelObjects[i]->activeSelf(), i == 1) << i;
    }
    EXPECT_EQ(w.text("KatoCanvas/GamePlayGraphics/LevelLabel"), "Level 2");
    EXPECT_EQ(w.text("KatoCanvas/GamePlayGraphics/Coins/CoinsLabel"), "0");
    EXPECT_EQ(w.text("KatoCanvas/GamePlayGraphics/Timer/CurrentTime"), "0:00");
    EXPECT_EQ(w.object("MainCamera").getComponent<vehicle::ChaseCamera>()->target, &w.object("Player_Sports"));
    EXPECT_EQ(w.object("GameLogic").getComponent<GamePlayController>()->MainPlayer, &w.object("Player_Sports"));

    for (const char* name : GameModeSelection::kPlayerNames) {
        SCOPED_TRACE(name);
        eng::SceneObject& car = w.object(name);
        EXPECT_EQ(car.activeSelf(), std::string(name) == "Player_Sports");
        EXPECT_TRUE(car.compareTag("Player"));
        // The parking box needs the rear part on the root: 0.1 beyond the body's rear face.
        eng::SceneObject* body = car.findChild("Body");
        ASSERT_NE(body, nullptr);
        auto* paint = body->getComponent<eng::Renderer>();
        // The rear face in the car's own space is the body's offset plus the paint box's centre
        // less half its length. With an offset of 0, a centre of 0.1 and a length of 4 it lies at
        // -1.9, and the collider must then end at -2.0.
        const float bodyRear = body->transform().localPosition().z + paint->center.z - paint->size.z / 2;
        auto* rear = car.getComponent<eng::BoxCollider>();
        ASSERT_NE(rear, nullptr);
        EXPECT_NEAR(rear->center.z - rear->size.z / 2, bodyRear - 0.1f, 1e-4);
        EXPECT_NE(body->getComponent<ChangeVehicleMaterial>(), nullptr);
    }
    // Only the switched-on vehicle's paint ran; outside the main menu it keeps it.
    auto* sportsPaint = w.object("Player_Sports/Body").getComponent<eng::Renderer>();
    ASSERT_NE(sportsPaint->material, nullptr);
    EXPECT_EQ(sportsPaint->material->path, "CarMaterials/car_body 5");
    w.engine.store().setInt("CarDesign", 2);
    w.frames(3);
    EXPECT_EQ(sportsPaint->material->path, "CarMaterials/car_body 5");
}

TEST(Rewards, TheMainMenuRepaintsABodyOnTheNextFrame) {
    RewardsWorld w(kGameAssets);
    w.engine.store().setInt("CarDesign", 8);
    // Scene 0 is the main menu. The body is created after it has loaded, so its first frame
    // already runs under the menu's rule of following the stored design.
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    eng::SceneObject& body = w.engine.createObject("ShowroomBody");
    auto& renderer = body.addComponent<eng::Renderer>();
    auto& paint = body.addComponent<ChangeVehicleMaterial>();
    w.frames(1);
    ASSERT_NE(renderer.material, nullptr);
    EXPECT_EQ(renderer.material->path, "CarMaterials/car_body 8");
    // The component reports the very material the renderer draws with, so the pointers are
    // compared and not just the paths.
    EXPECT_EQ(paint.carMaterial(), renderer.material);
    for (const auto& [design, shown] : std::vector<std::pair<int, const char*>>{
             {3, "CarMaterials/car_body 3"}, {9, "CarMaterials/car_body 1"}, {-1, "CarMaterials/car_body 1"}, {0, "CarMaterials/car_body 1"}}) {
        w.engine.store().setInt("CarDesign", design);
        w.frames(1);
        ASSERT_NE(renderer.material, nullptr);
        EXPECT_EQ(renderer.material->path, shown) << design;
    }
}
