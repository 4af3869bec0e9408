// What a running script keeps between its lines, and its commands. Each
// command is a member taking its line; it throws UsageError for words that
// do not fit it (the runner then prints the usage) and ScriptError with a
// message for anything else that stops it.
//
// To add a command: declare it below with its group, write it in that
// group's file, and give it a row (name, member, usage) in the command
// table at the top of script_runner.cpp. A command that waits for frames
// calls requireFrames() and then owe(); the runner hands out the frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/script_language.h"
#include "app/script_lookup.h"
#include "app/script_runner.h"
#include "vehicle/drive_input.h"
#include "platform/device/input.h"

namespace app::script {

struct ScriptContext {
    ScriptContext(eng::Engine& e, std::ostream& o) : engine(e), out(o), lookup(e) {}

    eng::Engine& engine;
    std::ostream& out;
    ScriptLookup lookup;
    std::vector<Line> lines;
    std::size_t cursor = 0;
    std::filesystem::path baseDir;
    float frameTime = 1.0f / 60.0f;
    bool windowed = false;
    std::function<bool(const std::string&)> screenshot;

    long long framesOwed = 0;  // frames the current command still waits for
    int framesLine = 0;        // the line that asked for them
    bool frameHanded = false;  // next() returned true and the frame has not been accounted for
    bool done = false;
    std::string noFrames;      // why frames can no longer run; "" while they can
    std::uint64_t logMark = 0; // expect log looks at lines from here on
    std::uint64_t frameMark = 0;                    // where the last frame command began, in the log
    std::map<std::string, std::uint64_t> logMarks;  // mark NAME
    vehicle::DriveInput drive;
    std::vector<std::string> tappedKeys;  // released after the next frame
    std::unique_ptr<Autoplay> autoplay;   // while an autoplay command runs
    const Line* autoplayLine = nullptr;
    ScriptSummary summary;

    // Results, each on a line of its own: "line N: ...".
    void say(const Line& l, const std::string& what);
    void error(const Line& l, const std::string& what);
    void skip(const Line& l, const std::string& what);
    void result(const Line& l, bool ok, const std::string& detail);

    // Once the game has asked to quit, no frame runs any more.
    bool noteQuit();
    void requireFrames();
    void owe(const Line& l, long long frames);  // the line waits this many frames

    // script_scene_commands.cpp: time, scenes, the autoplay driver, the screen.
    void cmdFps(const Line& l);
    void cmdScene(const Line& l);
    void cmdFrames(const Line& l);
    void cmdSeconds(const Line& l);
    void cmdAutoplay(const Line& l);
    void driveAutoplay();  // before each frame while an autoplay command runs
    void cmdScreenshot(const Line& l);
    void cmdScreen(const Line& l);

    // script_input_commands.cpp: operations, widgets and input devices.
    void cmdCall(const Line& l);
    void cmdClick(const Line& l);
    void cmdKey(const Line& l);
    void cmdFocus(const Line& l);
    void cmdPointer(const Line& l);
    void cmdTouch(const Line& l);
    void cmdDrive(const Line& l);

    // script_setup_commands.cpp: the store, test set-up, the stand-in ad networks, log marks.
    void cmdStore(const Line& l);
    void cmdTeleport(const Line& l);
    void cmdCamera(const Line& l);
    void cmdSet(const Line& l);
    void cmdAds(const Line& l);
    void cmdMark(const Line& l);

    // script_expect_commands.cpp: expect WHAT ..., one member a kind.
    void cmdExpect(const Line& l);
    void expectStore(const Line& l);
    void expectActive(const Line& l);
    void expectText(const Line& l);
    void expectField(const Line& l);
    void expectStatic(const Line& l);
    void expectLog(const Line& l);
    void expectNoLog(const Line& l);
    void expectScene(const Line& l);
    void expectPosition(const Line& l);
    void expectQuit(const Line& l);
    void expectAd(const Line& l);
    void expectCompare(const Line& l, const nlohmann::json& actual, std::size_t opAt);
};

}  // namespace app::script
