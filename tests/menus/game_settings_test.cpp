// The player's settings: what is saved comes back after a restart (the
// store reopened, the program run again), a key never written or written
// wrong gives the default, and applying them reaches the audio mix, the
// graphics quality and the key bindings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/command_line.h"
#include "app/program.h"
#include "keys/store_keys.h"
#include "menus/game_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/program_start.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/render/rendering.h"
#include "platform/sdk/desktop_api_level.h"
#include "platform/sdk/outside_services.h"
#include "platform/store/progress_store.h"

namespace {

namespace fs = std::filesystem;

// The settings are tried at widening reach: a store reopened on the same folder, stores planted
// with bad text, a live engine, and two whole program runs. Each test starts with an empty folder
// of its own and a reset program state, so nothing leaks in from the test before. The disk tests
// rely on the folder alone to carry values from one store or run to the next.
class GameSettingsTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder, and
    // remove_all clears what an earlier process with the same id may have left. Both members are
    // already constructed when this body runs.
    GameSettingsTest() : dir(fs::temp_directory_path() / ("parking_settings_test_" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.setConsole(false);
        eng::resetProgramState();
    }
    ~GameSettingsTest() override { fs::remove_all(dir); }

    fs::path dir;
    eng::Log log;
};

TEST_F(GameSettingsTest, WhatIsSavedComesBackWhenTheStoreIsReopened) {
    {
        // The inner scope destroys this store before the second one opens the folder, so the
        // values checked afterwards have to come from disk.
        eng::ProgressStore store(dir, log);
        GameSettings s = GameSettings::load(store);  // nothing stored: the defaults
        EXPECT_EQ(s.masterVolume, 100);
        EXPECT_FALSE(s.quality);
        s.masterVolume = 40;
        // Zero is a real choice and must not be read back as an absent key, which would give 100.
        s.effectsVolume = 0;
        s.engineVolume = 70;
        s.quality = 1;
        s.bindings.bind("Gas", 0, "i");
        s.bindings.bind("Park", 1, "left shift");
        s.bindings.bind("Camera", eng::kPadSlot, "");
        s.save(store);
    }
    eng::ProgressStore store(dir, log);
    const GameSettings s = GameSettings::load(store);
    EXPECT_EQ(s.masterVolume, 40);
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_EQ(s.engineVolume, 70);
    EXPECT_EQ(s.quality, 1);
    // Only slot 0 was rebound, so the other two must come back unchanged.
    EXPECT_EQ(s.bindings.find("Gas")->controls, (std::array<std::string, 3>{"i", "w", "pad right trigger"}));
    EXPECT_EQ(s.bindings.find("Park")->controls[1], "left shift");
    EXPECT_EQ(s.bindings.find("Camera")->controls[eng::kPadSlot], "");  // a cleared slot stays cleared
    EXPECT_EQ(s.bindings.find("Brake")->controls[0], "down");           // untouched: the default
}

TEST_F(GameSettingsTest, AKeyWrittenWrongGivesThatSettingsDefault) {
    eng::ProgressStore store(log);
    // The volumes are a word and numbers on either side of 0 to 100. The bindings are text that is
    // not JSON, a list of two instead of three, a pad control in a keyboard slot, a key in the pad
    // slot, and numbers in place of names.
    const struct {
        std::string_view key;
        const char* value;
    } cases[] = {
        {keys::SettingsMasterVolume, "loud"},  {keys::SettingsEffectsVolume, "101"},
        {keys::SettingsEngineVolume, "-5"},    {keys::SettingsQuality, "6"},
        {"BindGas", "up,w"},                       {"BindBrake", "[\"down\", \"s\"]"},
        {"BindPark", "[\"pad a\", \"\", \"\"]"},   {"BindPause", "[\"escape\", \"\", \"q\"]"},
        {"BindCamera", "[1, 2, 3]"},
    };
    for (const auto& c : cases) store.setString(c.key, c.value);
    const GameSettings s = GameSettings::load(store);
    // Expected bindings come from a default-constructed object, so this test need not change when
    // a default key does.
    const GameSettings defaults;
    EXPECT_EQ(s.masterVolume, 100);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_EQ(s.engineVolume, 100);
    EXPECT_FALSE(s.quality);
    for (const eng::BoundAction& a : defaults.bindings.actions())
        EXPECT_EQ(s.bindings.find(a.name)->controls, a.controls) << a.name;
}

// One bad slot discards the action's whole set: "zzz" beside a valid "w" and "pad right trigger"
// still brings back all three defaults. The first two cases are valid and must load as stored
// without logging anything.
TEST_F(GameSettingsTest, UnknownReservedOrOverlongStoredControlsGiveThatActionsDefaultsWithOneWarning) {
    eng::Engine engine;
    engine.log().setConsole(false);
    // These defaults also mark a case as refused further down, so an accepted case has to expect
    // different controls.
    const std::array<std::string, 3> gas{"up", "w", "pad right trigger"};
    struct Case {
        std::string stored;  // BindGas
        std::array<std::string, 3> controls;
    };
    const Case cases[] = {
        {R"(["i", "f5", "pad a"])", {"i", "f5", "pad a"}},
        {R"(["keypad 8", "left shift", ""])", {"keypad 8", "left shift", ""}},
        {R"(["zzz", "w", "pad right trigger"])", gas},
        {R"(["up", "w", "pad nonsense"])", gas},
        {R"(["escape", "w", "pad right trigger"])", gas},
        {R"(["up", "w", "pad back"])", gas},
        {"[\"" + std::string(200000, 'x') + "\", \"w\", \"\"]", gas},
        {"[[[[\"up\"]]]]", gas},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so the case of 200000 letters does not flood a failure message.
        SCOPED_TRACE(c.stored.substr(0, 40));
        eng::ProgressStore store(log);
        store.setString("BindGas", c.stored);
        store.setString("BindPause", R"(["escape", "", "pad start"])");  // the Pause key's own default stays usable
        // Taken after the setup and just before the load, so only lines logged from here on are
        // counted.
        const auto since = engine.log().nextSerial();
        const GameSettings s = GameSettings::load(store);
        EXPECT_EQ(s.bindings.find("Gas")->controls, c.controls);
        EXPECT_EQ(s.bindings.find("Pause")->controls[0], "escape");
        const auto lines = engine.log().linesSince(since);
        const bool refused = c.controls == gas;
        // This has to be an assertion that stops the test, because lines[0] is read next.
        ASSERT_EQ(lines.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_NE(lines[0].text.find("back to their defaults: Gas ("), std::string::npos) << lines[0].text;
            // Holds for the 200000-letter name too, so the warning cannot be quoting the stored
            // text in full.
            EXPECT_LT(lines[0].text.size(), 200u);
        }
    }
}

TEST_F(GameSettingsTest, ApplyingReachesTheMixTheQualityAndTheBindings) {
    eng::Engine engine(eng::EngineConfig{});
    engine.log().setConsole(false);
    GameSettings s;
    s.masterVolume = 50;
    s.engineVolume = 20;
    s.quality = 3;
    s.bindings.bind("Handbrake", 0, "h");
    s.apply(engine);
    // Volumes are percentages that multiply: master 50 with effects left at 100 gives 0.5, and
    // master 50 with engine 20 gives 0.5 * 0.2 = 0.1.
    EXPECT_FLOAT_EQ(engine.audio().mixGain("click"), 0.5f);
    EXPECT_FLOAT_EQ(engine.audio().mixGain("engine"), 0.1f);
    EXPECT_EQ(engine.rendering().qualityLevel(), 3);
    EXPECT_EQ(engine.outside().desktopAndroid().reportedLevel(), 24);  // a scene's Device_Spec keeps quality 3
    EXPECT_EQ(engine.input().bindings().find("Handbrake")->controls[0], "h");

    s.quality.reset();  // no choice leaves the machine's quality alone
    // A level other than the 3 applied before, so a leftover choice would show.
    engine.rendering().setQualityLevel(2);
    s.apply(engine);
    EXPECT_EQ(engine.rendering().qualityLevel(), 2);
}

// Keys rebound on the bindings screen in one run of the game drive the car in the next.
TEST_F(GameSettingsTest, KeysReboundOnTheScreenDriveTheCarAfterARestart) {
    // Runs the whole program on one script. Runs share only the data folder, since the reset at
    // the end drops the state held in the process. A failed ASSERT leaves just this lambda, so the
    // next run still takes place.
    auto run = [this](const std::string& name, const std::string& text, int expectedPasses) {
        const fs::path script = dir / name;
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the program opens it.
        std::ofstream(script) << text;
        const auto parsed = app::parseCommandLine({"--headless", "--script", script.string(), "--data-dir", dir.string()});
        ASSERT_EQ(parsed.error, "");
        std::ostringstream out, err;
        EXPECT_EQ(app::runProgram(parsed.options, out, err), 0) << out.str() << err.str();
        // The count shows that the script really reached its expect lines.
        EXPECT_NE(out.str().find(std::to_string(expectedPasses) + " passed, 0 failed"), std::string::npos) << out.str();
        eng::resetProgramState();
    };
    const std::string keys = "MainMenuCanvas/Settings/Keys/Panel/Rows/Gas/";
    run("rebind.script",
        "scene 0\n"
        "frames 260\n"
        "click MainMenuCanvas/MainMenuPanel/SettingsButton\n"
        "click MainMenuCanvas/Settings/Panel/KeysButton\n"
        "frames 1\n"
        "click " + keys + "Key1\n"   // Gas: I in place of Up
        "frames 1\n"
        "key i\n"
        "frames 1\n"
        "click " + keys + "Key2\n"   // and no second key in place of W
        "frames 1\n"
        "key backspace\n"
        "frames 1\n"
        "expect text " + keys + "Key1/Label == \"I\"\n",
        1);
    run("drive.script",
        "scene 0\n"
        "store set int VehicleType 1\n"
        "store set int level 1\n"
        "scene 3\n"
        "frames 30\n"
        "key up down\n"   // the old gas keys do nothing now
        "key w down\n"
        "seconds 1\n"
        "expect field DriveReadout.speed == 0\n"
        "key i down\n"
        "seconds 2\n"
        "expect field DriveReadout.speed > 5\n",
        2);
}

}  // namespace
