// The autoplay driver on the real levels: it wins the designed courses with
// every vehicle at 60 and at 30 frames a second without touching anything,
// passing every ring on the way, and says so when it cannot win.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <unistd.h>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/program.h"
#include "app/script_runner.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/core/program_start.h"
#include "platform/store/progress_store.h"
#include "play/game_play_controller.h"
#include "vehicle/drive_input.h"

namespace {

namespace fs = std::filesystem;

// Indexed by vehicle number minus one, so the order has to match the vehicle numbers 1 to 5.
const char* const kVehicleNames[] = {"Player_odi", "Player_Sports", "Player_Ferrari", "Player_Camaro", "Player_Capris"};

// Plays a level with the autoplay driver as the command line does; the
// exit code and the printed lines.
std::pair<int, std::string> autoplay(int level, int vehicle, int fps, bool keys) {
    // Process id, level, vehicle, frame rate and driver are all in the name, so test processes
    // running side by side do not share a data folder. Level 3, vehicle 2 at 30 frames a second
    // ends in "_3_2_30".
    const fs::path data = fs::temp_directory_path() / ("parking_autoplay_" + std::to_string(getpid()) + "_" +
                                                       std::to_string(level) + "_" + std::to_string(vehicle) + "_" +
                                                       std::to_string(fps) + (keys ? "_keys" : ""));
    // Static members such as GamePlayController's counters outlive a run, so program state is
    // reset before the next one begins.
    eng::resetProgramState();
    std::vector<std::string> args{"--headless", "--autoplay", std::to_string(level), "--vehicle",
                                  std::to_string(vehicle), "--fps", std::to_string(fps), "--data-dir",
                                  data.string(), "--fresh-data"};
    if (keys) args.insert(args.end(), {"--driver", "keys"});
    const auto parsed = app::parseCommandLine(args);
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(parsed.error, "");
    std::ostringstream out, err;
    const int rc = app::runProgram(parsed.options, out, err);
    fs::remove_all(data);
    return {rc, out.str()};
}

// The text a won run must contain: level 3 with vehicle 2 gives "won level 3 with Player_Sports".
// The vehicle must be 1 to 5, as the name is looked up without a range check.
std::string wonLine(int level, int vehicle) {
    return "won level " + std::to_string(level) + " with " + kVehicleNames[vehicle - 1];
}

// Level, vehicle, frames per second.
class AutoplayCourses : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

// Earned coins and the total are both 90 because the run starts on fresh data. The ring counts are
// static members, which is why they can still be read after the program has returned. Checking
// that some rings are required keeps the comparison of the two counts from passing as 0 against 0.
TEST_P(AutoplayCourses, WinsWithoutLosingAChance) {
    const auto [level, vehicle, fps] = GetParam();
    const auto [rc, out] = autoplay(level, vehicle, fps, false);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find(wonLine(level, vehicle)), std::string::npos) << out;
    EXPECT_NE(out.find("3 chances left, 90 coins earned, 90 in all"), std::string::npos) << out;
    // The route runs through every ring of the level, in order.
    EXPECT_GT(GamePlayController::RequiredTargets, 0);
    EXPECT_EQ(GamePlayController::TargetsReached, GamePlayController::RequiredTargets);
}

// Every level of the game, each with its own course.
INSTANTIATE_TEST_SUITE_P(DesignedLevels, AutoplayCourses,
                         ::testing::Combine(::testing::Range(1, 25), ::testing::Range(1, 6), ::testing::Values(60, 30)),
                         [](const auto& test) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores; level 3, vehicle 2 at 30 gives "Level3Vehicle2Fps30".
                             // The upper end of a Range is left out, so this makes 24 levels by 5
                             // vehicles by 2 frame rates, 240 runs.
                             return "Level" + std::to_string(std::get<0>(test.param)) + "Vehicle" +
                                    std::to_string(std::get<1>(test.param)) + "Fps" +
                                    std::to_string(std::get<2>(test.param));
                         });

// Level, vehicle: the first levels driven from the keyboard alone, on and
// off, a person's reaction late, as a new player drives them.
class KeyboardCourses : public ::testing::TestWithParam<std::tuple<int, int>> {};

// Looser than the courses above: one lost chance is accepted, and coins and rings are not checked.
TEST_P(KeyboardCourses, WinWithTwoChancesLeftAtLeast) {
    const auto [level, vehicle] = GetParam();
    const auto [rc, out] = autoplay(level, vehicle, 60, true);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find(wonLine(level, vehicle)), std::string::npos) << out;
    EXPECT_GE(GamePlayController::Chances, 2) << out;
}

// Levels 1 to 6 with vehicles 1 to 5, 30 runs, all at 60 frames a second.
INSTANTIATE_TEST_SUITE_P(FirstLevels, KeyboardCourses, ::testing::Combine(::testing::Range(1, 7), ::testing::Range(1, 6)),
                         [](const auto& test) {
                             return "Level" + std::to_string(std::get<0>(test.param)) + "Vehicle" +
                                    std::to_string(std::get<1>(test.param));
                         });

// Gives each test an engine of its own. Some tests drive it with a script through run(), others
// step app::Autoplay by hand, calling beforeFrame() ahead of each engine frame.
class AutoplayScript : public ::testing::Test {
protected:
    AutoplayScript() {
        eng::resetProgramState();
        engine.log().setConsole(false);
    }

    // Returns the printed lines and hands back the pass and fail counts through summary. The
    // runner is new on each call, while the engine keeps its store and scene.
    std::string run(const std::string& text, app::ScriptSummary& summary) {
        std::ostringstream out;
        app::ScriptRunner runner(engine, out);
        runner.loadText(text);
        summary = runner.run();
        return out.str();
    }

    eng::Engine engine;
};

TEST_F(AutoplayScript, TheCommandPassesOnAWinAndTheScriptGoesOnAfterIt) {
    app::ScriptSummary summary;
    const std::string out = run("store set int VehicleType 2\nstore set int level 1\nscene 3\nautoplay\n"
                                "expect store int UnlockedLevel == 2\nexpect store int EarnedCoins == 90\n",
                                summary);
    EXPECT_TRUE(summary.ok()) << out;
    // The autoplay command counts as a check of its own, so it and the two expect lines make 3.
    EXPECT_EQ(summary.passed, 3) << out;
    EXPECT_NE(out.find("line 4: passed: autoplay"), std::string::npos) << out;
}

// The two frames let the level start before Chances is set to 0, so the driver meets a level that
// is already lost. The script reports this as one failed check and names the level and the
// vehicle.
TEST_F(AutoplayScript, RunningOutOfChancesIsALoss) {
    app::ScriptSummary summary;
    const std::string out = run("store set int VehicleType 1\nstore set int level 2\nscene 3\nframes 2\n"
                                "set static GamePlayController.Chances 0\nautoplay\n",
                                summary);
    EXPECT_EQ(summary.failed, 1) << out;
    EXPECT_NE(out.find("FAILED: autoplay (lost level 2 with Player_odi"), std::string::npos) << out;
    EXPECT_NE(out.find("0 chances left"), std::string::npos) << out;
}

TEST_F(AutoplayScript, OutsideALevelTheDriverGivesUpAndSaysWhy) {
    app::ScriptSummary summary;
    const std::string out = run("scene 0\nautoplay\n", summary);
    EXPECT_EQ(summary.failed, 1) << out;
    EXPECT_NE(out.find("no level is being played"), std::string::npos) << out;
}

// Vehicles are numbered 1 to 5, so 6 matches none. The fallback applies to the car that is driven;
// the stored 6 is left as it was.
TEST_F(AutoplayScript, AVehicleTypeThatNamesNoVehicleDrivesVehicleOneWithAWarning) {
    app::ScriptSummary summary;
    const std::string out = run("store set int VehicleType 6\nstore set int level 1\nscene 3\nautoplay\n"
                                "expect log \"6 names no vehicle; vehicle 1 is used\"\n"
                                "expect store int VehicleType == 6\n",
                                summary);
    EXPECT_TRUE(summary.ok()) << out;
    EXPECT_NE(out.find("with Player_odi"), std::string::npos) << out;
}

TEST_F(AutoplayScript, WithoutAVehicleInTheLevelTheDriverSaysSo) {
    engine.store().setInt("VehicleType", 1);
    engine.store().setInt("level", 1);
    ASSERT_TRUE(engine.loadSceneNow(3));
    engine.runFrame(1.0f / 60);
    auto* judge = engine.findObjectOfType<GamePlayController>();
    ASSERT_NE(judge, nullptr);
    judge->MainPlayer = nullptr;  // as a level without its car would leave it
    std::ostringstream out;
    app::Autoplay driver(engine, out);
    // At most 600 frames, ten seconds of play, so a driver that does not give up fails the checks
    // below instead of hanging the test.
    for (int i = 0; i < 60 * 10 && driver.beforeFrame(); ++i) engine.runFrame(1.0f / 60);
    EXPECT_EQ(driver.outcome().result, app::AutoplayResult::Stranded);
    EXPECT_EQ(driver.outcome().reason, "the level has no vehicle to drive (\"VehicleType\" is 1)");
}

// A copy that keeps nothing (here: something other than a lock file sits
// where the lock goes) says so in its summary, with the reason.
TEST(AutoplayKeeping, TheSummarySaysWhenTheCoinsAreNotKeptAndWhy) {
    eng::resetProgramState();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("parking_autoplay_keep_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // A directory in place of the lock file makes locking fail. The script must still pass,
    // because winning the level does not depend on the coins being kept.
    std::filesystem::create_directories(dir / "progress.lock");
    {
        eng::EngineConfig config;
        config.dataDir = dir;
        eng::Engine engine(config);
        engine.log().setConsole(false);
        std::ostringstream out;
        app::ScriptRunner runner(engine, out);
        runner.loadText("store set int VehicleType 1\nstore set int level 1\nscene 3\nautoplay\n");
        EXPECT_TRUE(runner.run().ok()) << out.str();
        EXPECT_NE(out.str().find("coins earned, 90 in all, not kept (its folder cannot be locked)"), std::string::npos) << out.str();
    }
    // Runs after the inner block has ended, so the engine using this folder is gone before the
    // folder is removed.
    std::filesystem::remove_all(dir);
}

TEST_F(AutoplayScript, LeavingTheLevelMidwayStrandsTheDriver) {
    engine.store().setInt("VehicleType", 1);
    engine.store().setInt("level", 1);
    ASSERT_TRUE(engine.loadSceneNow(3));
    std::ostringstream out;
    app::Autoplay driver(engine, out);
    // Two seconds of play, with the driver required to carry on at each step, so the scene change
    // below happens in the middle of a drive.
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(driver.beforeFrame()) << out.str();
        engine.runFrame(1.0f / 60);
    }
    ASSERT_TRUE(engine.loadSceneNow(0));
    // The driver notices the change on its next call, without a frame in between. It is still in
    // scope when the held controls are checked, so they are released by giving up and not by its
    // destructor.
    EXPECT_FALSE(driver.beforeFrame());
    EXPECT_EQ(driver.outcome().result, app::AutoplayResult::Stranded);
    EXPECT_EQ(driver.outcome().reason, "the level was left");
    EXPECT_EQ(vehicle::heldDrive(engine), nullptr);  // the controls are given back
}

}  // namespace
