#include "app/command_line.h"

#include <charconv>

#include "platform/sdk/http_client.h"

namespace app {

namespace {

bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& o = result.options;
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;  // --fps=30
        if (name.starts_with("--")) {
            if (const auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        const bool takesValue = name == "--script" || name == "--data-dir" || name == "--asset-dir" ||
                                name == "--fps" || name == "--frames" || name == "--scene" ||
                                name == "--size" || name == "--screenshot" || name == "--level" ||
                                name == "--vehicle" || name == "--quality" || name == "--autoplay" ||
                                name == "--remote-config" || name == "--record" || name == "--replay" ||
                                name == "--replay-camera" || name == "--replay-speed";
        std::string value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return fail(name + " needs a value");
            }
            if (value.empty()) return fail(name + " needs a value");
        } else if (inlineValue) {
            return fail(name + " takes no value");
        }

        if (name == "--help" || name == "-h") o.help = true;
        else if (name == "--headless") o.headless = true;
        else if (name == "--fresh-data") o.freshData = true;
        else if (name == "--no-vsync") o.vsync = false;
        else if (name == "--fullscreen") o.fullscreen = true;
        else if (name == "--script") o.script = value;
        else if (name == "--data-dir") o.dataDir = value;
        else if (name == "--asset-dir") o.assetDir = value;
        else if (name == "--screenshot") o.screenshot = value;
        else if (name == "--scene") o.scene = value;
        else if (name == "--record") o.record = value;
        else if (name == "--replay") o.replay = value;
        else if (name == "--replay-camera") {
            if (value != "chase" && value != "top" && value != "cinematic")
                return fail("--replay-camera takes chase, top or cinematic, not '" + value + "'");
            o.replayCamera = value;
        } else if (name == "--replay-speed") {
            if (value == "0.5") o.replaySpeed = 0.5f;
            else if (value == "1" || value == "2" || value == "4") o.replaySpeed = static_cast<float>(value[0] - '0');
            else return fail("--replay-speed takes 0.5, 1, 2 or 4, not '" + value + "'");
        }
        else if (name == "--remote-config") {
            if (!eng::sdk::splitHttpAddress(value)) return fail("--remote-config takes an http or https address, not '" + value + "'");
            o.remoteConfig = value;
        }
        else if (name == "--fps") {
            if (!parseInt(value, o.fps) || o.fps < 1 || o.fps > 1000)
                return fail("--fps takes a whole number from 1 to 1000, not '" + value + "'");
        } else if (name == "--frames") {
            int n = 0;
            if (!parseInt(value, n) || n < 0) return fail("--frames takes a whole number of 0 or more, not '" + value + "'");
            o.frames = n;
        } else if (name == "--level" || name == "--autoplay" || name == "--vehicle" || name == "--quality") {
            const int low = name == "--quality" ? 0 : 1;
            const int high = name == "--level" || name == "--autoplay" ? 24 : 5;
            int n = 0;
            if (!parseInt(value, n) || n < low || n > high)
                return fail(name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                            ", not '" + value + "'");
            if (name == "--autoplay") o.autoplay = true;
            (name == "--level" || name == "--autoplay" ? o.level : name == "--vehicle" ? o.vehicle : o.quality) = n;
        } else if (name == "--size") {
            if (!parseSize(value, o.width, o.height)) return fail("--size takes WIDTHxHEIGHT in pixels, such as 1280x720, not '" + value + "'");
        } else if (name.starts_with("-")) {
            return fail("unknown option '" + name + "'");
        } else {
            return fail("unexpected argument '" + name + "'");
        }
    }

    if (o.script && o.frames) return fail("--frames does not go with --script: the script decides how many frames run");
    if (o.script && o.autoplay) return fail("--autoplay does not go with --script: a script runs the driver with its autoplay command");
    if (o.vehicle && !o.level) return fail("--vehicle needs --level or --autoplay");
    if (o.replay && (o.script || o.level || o.record))
        return fail("--replay plays the level and car of its file: it goes with none of --script, --level, --autoplay, --record");
    if (o.record && !o.level) return fail("--record needs --level or --autoplay: it records that level's run");
    return result;
}

std::string usage() {
    return
        "usage: parking [options]\n"
        "\n"
        "Runs the parking game in a window, or without one (--headless).\n"
        "\n"
        "  --headless          no window: fixed frame time, silent audio\n"
        "  --script FILE       run an automation script (see the README) and exit\n"
        "                      with 0 when every expectation held, 1 otherwise\n"
        "  --data-dir DIR      keep the progress store in DIR\n"
        "                      (default: $XDG_DATA_HOME/parking or ~/.local/share/parking)\n"
        "  --fresh-data        delete the stored progress (DIR/progress.db*) first\n"
        "  --asset-dir DIR     read scenes from DIR/scenes (default: the game's assets)\n"
        "  --fps N             headless frame rate (default 60)\n"
        "  --frames N          stop after N frames (headless default: 600)\n"
        "  --scene INDEX|NAME  the first scene (default 0; with --script: none)\n"
        "  --level N           play level N (1-24): stores \"level\" and starts the gameplay scene\n"
        "  --autoplay N        play level N (1-24) with the autoplay driver, print the\n"
        "                      outcome and exit with 0 when the level is won, 1 otherwise\n"
        "  --vehicle N         with --level or --autoplay: the vehicle, 1-5\n"
        "                      (default: the stored one, else 1)\n"
        "  --quality N         graphics quality, 0 (Very Low) to 5 (Ultra)\n"
        "  --size WxH          window size, or the headless screen size (default 1280x720)\n"
        "  --no-vsync          windowed: do not wait for the display's refresh\n"
        "  --fullscreen        windowed: start in full screen (F11 switches)\n"
        "  --screenshot FILE   windowed: write a PNG of the last frame\n"
        "  --record FILE       with --level or --autoplay: write the level's run to FILE\n"
        "  --replay FILE       play a recorded run back (headless too), print how it\n"
        "                      ended and exit with 0 when it ends as recorded\n"
        "  --replay-camera V   the replay's view: chase (default), top or cinematic;\n"
        "                      in a window the keys 1, 2 and 3 switch between them\n"
        "  --replay-speed S    windowed replays: 0.5, 1 (default), 2 or 4 times as fast\n"
        "  --remote-config URL the remote settings document (a JSON object of strings)\n"
        "                      instead of remoteConfig.url in the settings file\n"
        "  --help              print this text\n"
        "\n"
        "Errors in the options exit with code 2.\n";
}

}  // namespace app
