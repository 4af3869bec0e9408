// The program as main() runs it, in-process: the headless game, scripts
// and their exit codes, a scene that cannot load, fresh data, no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/device/log.h"
#include "platform/core/program_start.h"
#include "platform/store/progress_store.h"

namespace {

namespace fs = std::filesystem;

// Runs the program in the test process by parsing an argument list and handing the result to
// app::runProgram, then checks the exit code and the text written to the two streams. The
// fixture's run() adds a data folder inside a temporary directory, so runs within one test share
// stored progress while the next test starts with none. The codes expected here are 0 for success,
// 1 for a script with a failed or unusable line, and 2 for a scene, tuning file or script that
// cannot be loaded.
const std::string fixtures = std::string(PARKING_TEST_DIR) + "/fixtures/scripts/";

class ProgramTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    // Removing the folder first clears what a process that crashed under the same id may have
    // left.
    ProgramTest() : dir(fs::temp_directory_path() / ("parking_program_test_" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::resetProgramState();
    }
    ~ProgramTest() override { fs::remove_all(dir); }

    // The list is taken by value, so the added --data-dir never reaches the caller's vector and a
    // test can pass the same vector twice. A parse error is recorded as a test failure, but the
    // program still runs.
    int run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        const auto parsed = app::parseCommandLine(args);
        EXPECT_EQ(parsed.error, "");
        // Without clearing, the second run of a test would append to the first one's text and the
        // exact comparisons would fail.
        out.str("");
        err.str("");
        return app::runProgram(parsed.options, out, err);
    }

    fs::path script(const std::string& name, const std::string& text) {
        const fs::path file = dir / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a run reads it.
        std::ofstream(file) << text;
        return file;
    }

    fs::path dir;
    std::ostringstream out, err;
};

TEST_F(ProgramTest, TheHeadlessGameRunsItsFramesAndNamesTheScene) {
    EXPECT_EQ(run({"--headless", "--frames", "5"}), 0);
    EXPECT_EQ(out.str(), "headless run: 5 frames, scene 0 \"MainMenu\"\n");
    EXPECT_EQ(run({"--headless", "--frames", "1", "--scene", "GamePlayParkingGame"}), 0);
    EXPECT_EQ(out.str(), "headless run: 1 frame, scene 3 \"GamePlayParkingGame\"\n");
}

TEST_F(ProgramTest, LevelOptionStoresTheLevelAndVehicleAndStartsTheGameplayScene) {
    EXPECT_EQ(run({"--headless", "--frames", "1", "--level", "2", "--vehicle", "3"}), 0);
    EXPECT_EQ(out.str(), "headless run: 1 frame, scene 3 \"GamePlayParkingGame\"\n");
    eng::Log log;
    log.setConsole(false);
    // A second store opened on the same folder after the run has ended shows that the values
    // reached the disk.
    eng::ProgressStore store(dir / "data", log);
    EXPECT_EQ(store.getInt("level"), 2);
    EXPECT_EQ(store.getInt("VehicleType"), 3);
}

TEST_F(ProgramTest, AnUnknownStartSceneListsTheBuildOrder) {
    EXPECT_EQ(run({"--headless", "--scene", "Nowhere"}), 2);
    EXPECT_EQ(err.str(), "parking: --scene: no scene 'Nowhere' in the build order "
                         "(0 MainMenu, 1 VehicleSelection, 2 LevelSelectionScene, 3 GamePlayParkingGame)\n");
    // The build order ends at index 3, so 4 is the first number out of range.
    EXPECT_EQ(run({"--headless", "--scene", "4"}), 2);
}

TEST_F(ProgramTest, ASceneThatCannotLoadEndsTheProgramWithCodeTwo) {
    EXPECT_EQ(run({"--headless", "--asset-dir", fixtures + "bad_assets"}), 2);
    EXPECT_EQ(out.str(), "");
}

// The game's assets with one vehicle's tuning file broken: the gameplay
// scene's load ends the program with code 2 (the message is the vehicle
// tests' business); the intact assets play.
TEST_F(ProgramTest, ATuningFileThatCannotBeUsedEndsTheProgramWithCodeTwo) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "vehicles");
    // Linking is enough for assets the test leaves alone. The vehicles folder must be real and
    // hold copies, because writing through a link would damage the game's own sports.json.
    for (const auto& entry : fs::directory_iterator(PARKING_ASSET_DIR))
        if (entry.path().filename() != "vehicles") fs::create_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(PARKING_ASSET_DIR) / "vehicles"))
        fs::copy_file(entry.path(), assets / "vehicles" / entry.path().filename());
    const std::vector<std::string> level = {"--headless", "--frames", "1", "--level", "1", "--asset-dir", assets.string()};
    // This run shows that the assembled folder works, so the code 2 further down can come only
    // from the changed file.
    EXPECT_EQ(run(level), 0);
    // Opening the stream truncates the copy, so this text is the file's whole content, with a
    // string as brakeTorque.
    std::ofstream(assets / "vehicles/sports.json") << R"({"brakes": {"brakeTorque": "strong"}})";
    EXPECT_EQ(run(level), 2);
    EXPECT_EQ(out.str(), "");
}

TEST_F(ProgramTest, AScriptsExitCodeSaysWhetherEverythingHeld) {
    EXPECT_EQ(run({"--headless", "--script", script("good.script", "scene 1\nexpect scene VehicleSelection\n").string()}), 0);
    EXPECT_TRUE(out.str().ends_with("1 passed, 0 failed\n")) << out.str();
    // Scene 1 is VehicleSelection, so expecting 2 is a failed expectation; the next script has an
    // unknown command instead. Both give 1, while a script that cannot be read gives 2.
    EXPECT_EQ(run({"--headless", "--script", script("bad.script", "scene 1\nexpect scene 2\n").string()}), 1);
    EXPECT_EQ(run({"--headless", "--script", script("broken.script", "scene 1\nfly away\n").string()}), 1);
    EXPECT_EQ(run({"--headless", "--script", (dir / "missing.script").string()}), 2);
    EXPECT_NE(err.str().find("cannot read the script"), std::string::npos);
    // --scene loads before the script's first line.
    EXPECT_EQ(run({"--headless", "--scene", "2", "--script", script("start.script", "expect scene 2\n").string()}), 0);
}

TEST_F(ProgramTest, AScriptThatIsNoReadableFileEndsWithCodeTwoAndOneMessage) {
    // Opening a pipe that has no writer blocks, and /dev/zero never ends, so a reader that did not
    // look at the file type first would hang on these cases.
    ASSERT_EQ(::mkfifo((dir / "pipe.script").c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {dir.string(), ": is a folder, not a file"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {(dir / "pipe.script").string(), "pipe.script: is not a regular file"},
        {(dir / "missing.script").string(), "missing.script: cannot open the file"},
    };
    for (const auto& [file, reason] : cases) {
        EXPECT_EQ(run({"--headless", "--script", file}), 2) << file;
        EXPECT_EQ(out.str(), "") << file << ": no results, not even \"0 passed\"";
        const std::string message = err.str();
        EXPECT_TRUE(message.starts_with("parking: cannot read the script " + file)) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "one message: " << message;
    }
}

TEST_F(ProgramTest, FreshDataStartsWithAnEmptyStoreAndLeavesOtherFiles) {
    const auto save = script("save.script", "store set int Coins 90\nstore save\n");
    const auto check = script("check.script", "expect store int Coins == 90\n");
    const auto empty = script("empty.script", "expect store int Coins == 0\n");
    // The later checks mean nothing unless 90 was saved, hence ASSERT. The next run proves the
    // value outlives a run, so the 0 found after --fresh-data comes from emptying the store.
    ASSERT_EQ(run({"--headless", "--script", save.string()}), 0);
    EXPECT_EQ(run({"--headless", "--script", check.string()}), 0) << out.str();
    std::ofstream(dir / "data" / "notes.txt") << "keep me";
    EXPECT_EQ(run({"--headless", "--fresh-data", "--script", empty.string()}), 0) << out.str();
    EXPECT_TRUE(fs::exists(dir / "data" / "notes.txt"));
}

TEST_F(ProgramTest, WithNoDisplayTheGameRunsHeadless) {
    // Copies the value, since the pointer from getenv may not survive unsetenv. An empty optional
    // marks a variable that was not set, which then stays unset at the end.
    auto keep = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto x11 = keep("DISPLAY"), wayland = keep("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // EXPECT lets the test go on after a failure, so the variables below are restored either way.
    EXPECT_EQ(run({"--frames", "2"}), 0);
    EXPECT_EQ(out.str(), "no display: running the headless game\nheadless run: 2 frames, scene 0 \"MainMenu\"\n");
    if (x11) setenv("DISPLAY", x11->c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
}

}  // namespace
