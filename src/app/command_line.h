// The program's command line: what to run (the game, a script), how
// (windowed or headless) and with which data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool help = false;                                   // --help: print the usage and stop
    bool headless = false;                               // --headless: no window, fixed frame time
    std::optional<std::filesystem::path> script;         // --script FILE: run an automation script
    std::optional<std::filesystem::path> dataDir;        // --data-dir DIR: the progress store's folder
    std::optional<std::filesystem::path> assetDir;       // --asset-dir DIR: the folder holding scenes/
    bool freshData = false;                              // --fresh-data: start with no stored progress
    int fps = 60;                                        // --fps N: headless frame rate
    std::optional<int> frames;                           // --frames N: stop after N frames
    std::string scene;                                   // --scene INDEX|NAME: the first scene ("" = default)
    std::optional<int> level;                            // --level N: store "level" and start the gameplay scene
    bool autoplay = false;                               // --autoplay N: as --level N, driven by the autoplay driver
    std::optional<int> vehicle;                          // --vehicle N: store "VehicleType" (with --level)
    bool keyDriver = false;                              // --driver keys: the autoplay drives with key presses only
    std::optional<int> quality;                          // --quality N: graphics quality level 0..5
    int width = 1280;                                    // --size WxH: window (or headless screen) size
    int height = 720;
    bool vsync = true;                                   // --no-vsync turns it off
    std::optional<int> fpsCap;                           // --fps-cap N: windowed frame-rate cap, 0 = uncapped
    bool fullscreen = false;                             // --fullscreen
    std::optional<std::filesystem::path> screenshot;     // --screenshot FILE: PNG of the last windowed frame
    std::optional<std::string> remoteConfig;             // --remote-config URL: the remote settings document
    std::optional<std::filesystem::path> record;         // --record FILE: write the level's run here
    std::optional<std::filesystem::path> replay;         // --replay FILE: play a recorded run back
    std::string replayCamera = "chase";                  // --replay-camera chase|top|cinematic: the replay's first view
    float replaySpeed = 1;                               // --replay-speed 0.5|1|2|4: windowed replays
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the arguments were fine
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);  // args without the program name
std::string usage();                                                       // the --help text

}  // namespace app
