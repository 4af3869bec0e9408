// Recorded runs on the command line: the autoplay's win of level 5 with
// every car, recorded here and replayed in another process at another
// graphics quality, ends the same; a replay under a changed tuning is
// refused naming it, a damaged file is refused cleanly, and a replay keeps
// nothing in the data folder. The kept best run drives as a ghost.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/program.h"
#include "keys/store_keys.h"
#include "platform/core/program_start.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/store/progress_store.h"
#include "play/replay_session.h"
#include "play/run_ghost.h"
#include "play/run_recorder.h"
#include "play/run_record.h"
#include "play/time_calculation.h"

namespace {

namespace fs = std::filesystem;

// Plays whole runs of the game and checks that replaying them gives the same end. runHere runs the
// program inside the test process and captures its streams, while runElsewhere starts the built
// program through a shell. RecordedRuns::record lets the autoplay drive into a .run file and keeps
// the printed run line; tests then replay, damage or load that file. Recording also leaves a best
// run in the data folder, so the best-run and ghost tests must record before they look there.
// Process-wide state is reset before each engine or program run in this process.
struct Ran {
    int rc = -1;
    std::string out, err;
};

// Resets the process-wide state first, so that one test can run the program several times in a
// row. A parse error is reported but does not stop the call, since EXPECT_EQ goes on. The streams
// are copied into the result after the program has returned, so they hold its whole output.
Ran runHere(const std::vector<std::string>& args) {
    eng::resetProgramState();
    const auto parsed = app::parseCommandLine(args);
    EXPECT_EQ(parsed.error, "");
    std::ostringstream out, err;
    Ran ran;
    ran.rc = app::runProgram(parsed.options, out, err);
    ran.out = out.str();
    ran.err = err.str();
    return ran;
}

// The program in a process of its own; its standard output.
Ran runElsewhere(const std::string& args) {
    Ran ran;
    // The variable is set for the child process alone. Standard error is folded into the pipe, so
    // err stays empty and messages of both kinds are found in out. The shell splits args at
    // blanks, so paths passed in must not contain any.
    const std::string command = std::string("PARKING_LOG=off ") + PARKING_BINARY + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return ran;
    std::array<char, 4096> buffer;
    while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) ran.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code. A process that did not exit by itself, such
    // as one ended by a signal, gives -1, the same as a pipe that could not be opened, and so
    // cannot pass for success.
    ran.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// Cuts out the text from the first "run: " up to the end of its line, without the line break, so
// that two runs can be compared as strings. Output without such a line gives an empty string. If
// the line is the last and has no break, the length comes out larger than the rest and substr
// stops at the end.
std::string runLine(const std::string& output) {
    const auto at = output.find("run: ");
    if (at == std::string::npos) return "";
    return output.substr(at, output.find('\n', at) - at);
}

class RecordedRuns : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's files. Tests
    // in one process use the same name one after another, which works because TearDown removes the
    // folder each time.
    fs::path dir = fs::temp_directory_path() / ("parking_replay_" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Lets the autoplay drive the level and gives back the file of the recording. The level and
    // vehicle are part of the file name, so two recordings in one test stay apart, while the data
    // folder is shared by them. A failed run is reported but the path is still returned, so
    // callers check what they need from it.
    fs::path record(int level, int vehicle) {
        const fs::path file = dir / ("level" + std::to_string(level) + "_" + std::to_string(vehicle) + ".run");
        const Ran ran = runHere({"--headless", "--autoplay", std::to_string(level), "--vehicle", std::to_string(vehicle),
                                 "--data-dir", (dir / "data").string(), "--fresh-data", "--record", file.string()});
        EXPECT_EQ(ran.rc, 0) << ran.out << ran.err;
        recordedLine = runLine(ran.out);
        return file;
    }
    // Belongs to the latest call of record; an earlier recording's line is overwritten.
    std::string recordedLine;
};

// The parameter comes from WithParamInterface rather than TestWithParam, because the fixture
// already derives from Test and must have only one such base.
class ReplayEveryCar : public RecordedRuns, public ::testing::WithParamInterface<int> {};

// The two processes are compared by their printed run lines, character for character. Odd vehicles
// (1, 3, 5) replay with the cinematic camera and even ones (2, 4) with the top camera, so both
// cameras are covered without running each car twice.
TEST_P(ReplayEveryCar, TheAutoplaysWinOfLevelFiveReplaysToTheSameEndInAnotherProcess) {
    const fs::path file = record(5, GetParam());
    // This has to stop the test: if neither run printed a line, two empty strings would compare
    // equal below.
    ASSERT_NE(recordedLine.find("run: won level 5"), std::string::npos) << recordedLine;
    EXPECT_LT(fs::file_size(file), 50u * 1024);

    // Another process, another graphics quality and another camera: the same end, bit for bit.
    const std::string camera = GetParam() % 2 ? "cinematic" : "top";
    const Ran replay = runElsewhere("--headless --quality 0 --replay-camera " + camera + " --replay " + file.string());
    EXPECT_EQ(replay.rc, 0) << replay.out;
    EXPECT_EQ(runLine(replay.out), recordedLine) << replay.out;
    EXPECT_NE(replay.out.find("replay: the same end as recorded"), std::string::npos) << replay.out;
}

// The end of Range is left out, so this gives vehicles 1 to 5, the range --vehicle accepts. The
// suffix makes test names such as Vehicle3.
INSTANTIATE_TEST_SUITE_P(Level5, ReplayEveryCar, ::testing::Range(1, 6),
                         [](const auto& test) { return "Vehicle" + std::to_string(test.param); });

TEST_F(RecordedRuns, AReplayUnderAChangedTuningIsRefusedNamingIt) {
    const fs::path file = record(5, 1);
    const fs::path assets = dir / "assets";
    // The tuning is changed in a copy of the assets, as the other tests read the same source
    // folder.
    fs::copy(PARKING_ASSET_DIR, assets, fs::copy_options::recursive);
    const fs::path tuning = assets / "vehicles" / "compact.json";
    nlohmann::json car = nlohmann::json::parse(std::ifstream(tuning));
    ASSERT_TRUE(car.contains("maxSpeed")) << car.dump(2);
    car["maxSpeed"] = car["maxSpeed"].get<double>() + 1;  // a top speed level 5 never reaches, and still refused
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the program below reads it.
    std::ofstream(tuning) << car.dump(2);

    const Ran ran = runHere({"--headless", "--asset-dir", assets.string(), "--replay", file.string()});
    // A changed tuning has an exit code of its own, 4, while a file that is cut or damaged gives
    // 2.
    EXPECT_EQ(ran.rc, 4) << ran.out << ran.err;
    EXPECT_NE(ran.err.find("refused"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("the tuning of Player_odi has changed"), std::string::npos) << ran.err;
    EXPECT_EQ(runLine(ran.out), "") << "a refused run is not played: " << ran.out;
}

TEST_F(RecordedRuns, ADamagedFileIsRefusedCleanlyAndAReplayKeepsNothing) {
    const fs::path file = record(5, 1);
    const fs::path cut = dir / "cut.run";
    fs::copy_file(file, cut);
    fs::resize_file(cut, fs::file_size(cut) / 2);
    Ran ran = runHere({"--headless", "--replay", cut.string()});
    EXPECT_EQ(ran.rc, 2);
    EXPECT_NE(ran.err.find("cut short"), std::string::npos) << ran.err;

    const fs::path flipped = dir / "flipped.run";
    fs::copy_file(file, flipped);
    {
        // The inner block closes the stream, which writes the changed byte out before the program
        // opens the file.
        std::fstream f(flipped, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(200);
        // Flipping one bit always gives a byte different from the one read, whatever it was;
        // writing a fixed value could leave the file unchanged. Reading moves the position on to
        // 201, so the seek back to 200 is needed, and a file stream also needs a seek between
        // reading and writing.
        const char c = static_cast<char>(f.get() ^ 0x10);
        f.seekp(200);
        f.put(c);
    }
    ran = runHere({"--headless", "--replay", flipped.string()});
    EXPECT_EQ(ran.rc, 2);
    EXPECT_NE(ran.err.find("damaged"), std::string::npos) << ran.err;

    // This folder has not been used by any run before, so a progress store found in it could only
    // come from the replay.
    const fs::path untouched = dir / "untouched";
    ran = runHere({"--headless", "--data-dir", untouched.string(), "--replay", file.string()});
    EXPECT_EQ(ran.rc, 0) << ran.out << ran.err;
    EXPECT_FALSE(fs::exists(untouched / "progress.db")) << "a replay wrote the progress store";
}

TEST_F(RecordedRuns, TheFasterWinOfAnyCarIsKeptAsTheLevelsBestRun) {
    RunRecord first, second, best;
    std::string error;
    ASSERT_TRUE(loadRunRecord(record(5, 1), first, error)) << error;
    ASSERT_TRUE(loadRunRecord(bestRunFile(dir / "data", 5), best, error)) << error;
    // The test's folder starts empty, so the first win has nothing to beat and must be the one
    // kept.
    EXPECT_EQ(best.steps, first.steps);
    ASSERT_TRUE(loadRunRecord(record(5, 3), second, error)) << error;  // --fresh-data leaves the best runs alone
    // With equal times the check below could not tell which of the two runs should have been kept.
    ASSERT_NE(first.end.seconds, second.end.seconds);
    ASSERT_TRUE(loadRunRecord(bestRunFile(dir / "data", 5), best, error)) << error;
    // Which car is faster is worked out from the recordings, not written down, so a change of
    // tuning may swap them without breaking the test.
    const RunRecord& faster = first.end.seconds < second.end.seconds ? first : second;
    EXPECT_EQ(best.vehicleName, faster.vehicleName);
    EXPECT_EQ(best.end.seconds, faster.end.seconds);
}

}  // namespace

namespace {

// The ghost of the kept best run: drawn only, on the recorded track, and
// gone when the setting hides it.
class GhostOfTheBestRun : public RecordedRuns {
protected:
    // Level 5 with nobody at the wheel; the ghost after `frames` frames, or null.
    eng::SceneObject* ghostAfter(eng::Engine& engine, int frames) {
        // The level and the vehicle go into the store before the scene is loaded, so they are
        // there when it starts. No driver is created, so the player's car gets no input. A null
        // result can mean that there is no RunGhost in the scene or that it holds no ghost;
        // callers cannot tell which.
        engine.log().setConsole(false);
        engine.store().setInt("level", 5);
        engine.store().setInt("VehicleType", 1);
        EXPECT_TRUE(engine.loadSceneNow(engine.sceneIndex("GamePlayParkingGame")));
        for (int i = 0; i < frames; ++i) engine.runFrame(1.0f / 60);
        const RunGhost* ghost = engine.findObjectOfType<RunGhost>();
        return ghost ? ghost->ghost() : nullptr;
    }
};

TEST_F(GhostOfTheBestRun, DrivesTheRecordedTrackWithoutABodyAndHidesOnTheSetting) {
    const fs::path file = record(5, 2);
    RunRecord best;
    std::string error;
    ASSERT_TRUE(loadRunRecord(bestRunFile(dir / "data", 5), best, error)) << error;
    ASSERT_GT(best.poses.size(), 100u);
    EXPECT_FALSE(best.checkpointTimes.empty());  // level 5 has a checkpoint on the way
    {
        eng::resetProgramState();
        eng::EngineConfig config;
        // The same folder that record passed as --data-dir, so this engine finds the best run kept
        // there.
        config.dataDir = dir / "data";
        eng::Engine engine(config);
        eng::SceneObject* ghost = ghostAfter(engine, 600);  // ten seconds in
        ASSERT_NE(ghost, nullptr);
        EXPECT_FALSE(ghost->getComponentsInChildren<eng::Renderer>().empty());
        EXPECT_TRUE(ghost->getComponentsInChildren<eng::Collider>(true).empty());
        EXPECT_TRUE(ghost->getComponentsInChildren<eng::Rigidbody>(true).empty());
        // Where the best run's car was at this moment of the level clock.
        const float clock = engine.findObjectOfType<TimeCalculation>()->TimeVal;
        // Takes the first pose at or after the level clock, which relies on the poses being in
        // order of time. The ghost may be a little short of that pose, hence the half metre
        // allowed on each axis below.
        const auto at = std::find_if(best.poses.begin(), best.poses.end(), [clock](const RunPose& p) { return p.time >= clock; });
        ASSERT_NE(at, best.poses.end());
        const eng::Vec3 p = ghost->transform().position();
        EXPECT_NEAR(p.x, at->position[0], 0.5f);
        EXPECT_NEAR(p.z, at->position[2], 0.5f);
        // The player's car never moved: the ghost is no obstacle to anyone.
        EXPECT_GT(glm::length(engine.findWithTag("Player")->transform().position() - p), 5.0f);
    }
    {
        eng::resetProgramState();
        eng::EngineConfig config;
        config.dataDir = dir / "data";
        eng::Engine engine(config);
        // Set before ghostAfter loads the scene, so the level starts with the setting already on.
        engine.store().setInt(keys::GhostHidden, 1);
        EXPECT_EQ(ghostAfter(engine, 60), nullptr);
    }
}

}  // namespace

namespace {

// WATCH REPLAY in the game: the run just won plays again to the same end,
// going back re-runs it to the same end too, and the store keeps nothing.
TEST_F(RecordedRuns, WatchingTheRunInTheGameEndsAsItDidAndPaysNothing) {
    eng::resetProgramState();
    eng::EngineConfig config;
    config.dataDir = dir / "watch";
    eng::Engine engine(config);
    engine.log().setConsole(false);
    engine.store().setInt("level", 5);
    engine.store().setInt("VehicleType", 4);
    ASSERT_TRUE(engine.loadSceneNow(engine.sceneIndex("GamePlayParkingGame")));
    std::ostringstream progress;
    // The driver works on this engine directly: beforeFrame is called ahead of each frame, and the
    // loop ends when it returns false.
    app::Autoplay driver(engine, progress);
    while (driver.beforeFrame()) engine.runFrame(1.0f / 60);
    ASSERT_EQ(driver.outcome().result, app::AutoplayResult::Won) << progress.str();
    RunRecorder* played = engine.findObjectOfType<RunRecorder>();
    ASSERT_TRUE(played && played->finished());
    // Kept as a copy, because the replay plays the level again and the end has to outlive the
    // recorder it came from.
    const RunEnd recorded = played->record().end;
    // Read after the win, so it includes whatever the run paid. Watching must leave it at exactly
    // this number.
    const int coins = engine.store().getInt("EarnedCoins");

    played->WatchReplay();
    ASSERT_NE(ReplaySession::of(engine), nullptr);
    // Runs frames until a recorder that is playing back has finished, and returns its end. The
    // recorder is looked up on each frame because the level starts over during a replay, and
    // playingBack keeps the finished recorder of the original run from being taken for the replay.
    // After 20000 frames, about 333 seconds of game time, it gives up with a default end.
    auto watchToTheEnd = [&engine] {
        for (int i = 0; i < 20000; ++i) {
            engine.runFrame(1.0f / 60);
            const RunRecorder* r = engine.findObjectOfType<RunRecorder>();
            if (r && r->playingBack() && r->finished()) return r->end();
        }
        return RunEnd{};
    };
    // Times and positions are compared exactly, without a tolerance, since a replay has to repeat
    // the run and not just come close.
    auto same = [&recorded](const RunEnd& e) {
        return e.result == recorded.result && e.seconds == recorded.seconds && e.worldHash == recorded.worldHash &&
               e.position[0] == recorded.position[0] && e.position[2] == recorded.position[2];
    };
    ReplaySession::of(engine)->speed = 4;
    EXPECT_TRUE(same(watchToTheEnd())) << recorded.describe(5, "Player_Camaro");
    ReplaySession::of(engine)->seek(300);  // back: the level starts over and runs to frame 300 unseen
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(ReplaySession::of(engine)->frame(), 300u);
    EXPECT_TRUE(same(watchToTheEnd()));
    EXPECT_EQ(engine.store().getInt("EarnedCoins"), coins);

    // After the session has ended one more frame is run before the checks. The coins are read
    // again once the store no longer holds writes back, which would show a payment that was only
    // being kept waiting.
    ReplaySession::of(engine)->end(engine);
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(ReplaySession::of(engine), nullptr);
    EXPECT_FALSE(engine.store().holdingWrites());
    EXPECT_EQ(engine.store().getInt("EarnedCoins"), coins);
}

}  // namespace
