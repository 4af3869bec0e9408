/*
 * Turns the argument list into a CommandLine, stopping at the first error. Each argument passes
 * through readOption, which splits off its name and value, then applyFlag, and then applyValue if
 * the name was no flag. Once all are read, checkCombinations judges the options together, so their
 * order on the command line does not matter there. The helpers report trouble as an optional
 * message, where an empty optional means all is well.
 */
#include "app/command_line.h"

#include <charconv>

#include "platform/core/text_file.h"
#include "platform/sdk/http_client.h"

namespace app {

namespace {

// Succeeds only when the whole text is one number that fits an int. For "30x" from_chars stops at
// the x, so ptr is not end and the result is false, though out already holds 30. A leading plus
// sign, a space or an overflowing number fails too. Callers must therefore not use out after a
// false result.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first x: "1280x720" gives "1280" and "720". A second x, as in "1x2x3", leaves
// "2x3" for the height, which parseInt refuses. Width may already be overwritten when the height
// turns out bad.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

// The options that take a value, as "--fps 30" or "--fps=30".
bool takesValue(const std::string& name) {
    // Keep this list in step with applyValue: a name handled there but absent here would arrive
    // with an empty value, and its "=" form would be refused.
    static const char* const kValueOptions[] = {"--script", "--data-dir", "--asset-dir", "--fps", "--frames", "--scene",
                                                "--size", "--screenshot", "--level", "--vehicle", "--quality",
                                                "--autoplay", "--remote-config", "--driver", "--fps-cap",
                                                "--record", "--replay", "--replay-camera", "--replay-speed"};
    for (const char* option : kValueOptions)
        if (name == option) return true;
    return false;
}

// One option's name and value from args[i] (and args[i + 1] for a value not
// written with "="); i moves past what was read. An error says what is wrong.
std::optional<std::string> readOption(const std::vector<std::string>& args, std::size_t& i, std::string& name,
                                      std::string& value) {
    name = args[i];
    std::optional<std::string> inlineValue;  // --fps=30
    if (name.starts_with("--")) {
        // Splits at the first "=", so the value may contain more of them: "--record=a=b" gives the
        // name "--record" and the value "a=b".
        if (const auto eq = name.find('='); eq != std::string::npos) {
            // The value must be copied out before the resize below cuts it off the name.
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
    }
    value.clear();
    // Unknown names also pass through here with an empty value; applyValue is what rejects them.
    if (!takesValue(name)) {
        if (inlineValue) return name + " takes no value";
        return std::nullopt;
    }
    // The following argument is taken as it stands, even with a leading dash, so "--fps -5" gets
    // as far as the range check and is refused there.
    if (inlineValue) value = *inlineValue;
    else if (i + 1 < args.size()) value = args[++i];
    // Catches both "--fps=" and an option that ends the command line.
    if (value.empty()) return name + " needs a value";
    return std::nullopt;
}

// The options without a value; false when name is none of them.
bool applyFlag(CommandLine& o, const std::string& name) {
    // False is no error here: it tells parseCommandLine to try the name as an option with a value.
    if (name == "--help" || name == "-h") o.help = true;
    else if (name == "--headless") o.headless = true;
    else if (name == "--fresh-data") o.freshData = true;
    else if (name == "--no-vsync") o.vsync = false;
    else if (name == "--fullscreen") o.fullscreen = true;
    else return false;
    return true;
}

// The numbered options: "--level", "--autoplay", "--vehicle", "--quality".
std::optional<std::string> applyNumber(CommandLine& o, const std::string& name, const std::string& value) {
    // The ranges come out as 0 to 5 for quality, 1 to 5 for the vehicle and 1 to 24 for the level,
    // whether given by "--level" or "--autoplay".
    const int low = name == "--quality" ? 0 : 1;
    const int high = name == "--level" || name == "--autoplay" ? 24 : 5;
    int n = 0;
    if (!parseInt(value, n) || n < low || n > high)
        return name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" +
               value + "'";
    // "--autoplay 3" sets both the flag and level 3, so later checks on the level cover both
    // spellings. The line below picks which optional receives n.
    if (name == "--autoplay") o.autoplay = true;
    (name == "--level" || name == "--autoplay" ? o.level : name == "--vehicle" ? o.vehicle : o.quality) = n;
    return std::nullopt;
}

// How a replay is watched: "--replay-camera", "--replay-speed".
std::optional<std::string> applyReplayView(CommandLine& o, const std::string& name, const std::string& value) {
    if (name == "--replay-camera") {
        if (value != "chase" && value != "top" && value != "cinematic")
            return "--replay-camera takes chase, top or cinematic, not '" + value + "'";
        o.replayCamera = value;
    } else if (value == "0.5") {
        // Speeds are compared as text, so "2.0" is refused although it equals an accepted speed.
        o.replaySpeed = 0.5f;
    } else if (value == "1" || value == "2" || value == "4") {
        // The value is known to be a single digit here, so subtracting '0' yields the number: '4'
        // becomes 4.
        o.replaySpeed = static_cast<float>(value[0] - '0');
    } else {
        return "--replay-speed takes 0.5, 1, 2 or 4, not '" + value + "'";
    }
    return std::nullopt;
}

// The options with a value; an error for a bad value or an unknown name.
std::optional<std::string> applyValue(CommandLine& o, const std::string& name, const std::string& value) {
    if (name == "--script") o.script = value;
    else if (name == "--data-dir") o.dataDir = value;
    else if (name == "--asset-dir") o.assetDir = value;
    else if (name == "--screenshot") o.screenshot = value;
    else if (name == "--scene") o.scene = value;
    else if (name == "--record") o.record = value;
    else if (name == "--replay") o.replay = value;
    else if (name == "--replay-camera" || name == "--replay-speed") return applyReplayView(o, name, value);
    else if (name == "--driver") {
        if (value != "keys" && value != "analog") return "--driver takes keys or analog, not '" + value + "'";
        // "--driver analog" leaves this false, the same as not giving the option.
        o.keyDriver = value == "keys";
    } else if (name == "--remote-config") {
        // An address too long to ask for is refused later, by the service, with a warning, and the game
        // plays on; one of the wrong shape (another scheme, a bad port) is a bad option like any other.
        std::string why;
        if (value.size() <= eng::sdk::kMaxAddressLength && !eng::sdk::splitHttpAddress(value, &why))
            return "--remote-config takes an http or https address, not '" + eng::excerpt(value, 80) + "': " + why;
        o.remoteConfig = value;
    } else if (name == "--fps") {
        // Parsed straight into the options, so a refused number can remain in o.fps; the error
        // returned with it tells the caller not to use it.
        if (!parseInt(value, o.fps) || o.fps < 1 || o.fps > 1000)
            return "--fps takes a whole number from 1 to 1000, not '" + value + "'";
    } else if (name == "--fps-cap") {
        int n = 0;
        if (!parseInt(value, n) || n < 0 || n > 1000)
            return "--fps-cap takes a whole number from 0 (uncapped) to 1000, not '" + value + "'";
        // Zero is stored as a real choice, uncapped, distinct from an empty optional, which means
        // the option was not given.
        o.fpsCap = n;
    } else if (name == "--frames") {
        int n = 0;
        // Parsed into a local first, so the optional stays empty when the value is bad.
        if (!parseInt(value, n) || n < 0) return "--frames takes a whole number of 0 or more, not '" + value + "'";
        o.frames = n;
    } else if (name == "--level" || name == "--autoplay" || name == "--vehicle" || name == "--quality") {
        return applyNumber(o, name, value);
    } else if (name == "--size") {
        if (!parseSize(value, o.width, o.height)) return "--size takes WIDTHxHEIGHT in pixels, such as 1280x720, not '" + value + "'";
    } else if (name.starts_with("-")) {
        // Reached by names that are in neither group of options; the dash only decides how the
        // error is worded.
        return "unknown option '" + name + "'";
    } else {
        return "unexpected argument '" + name + "'";
    }
    return std::nullopt;
}

// The options that do not go together.
std::optional<std::string> checkCombinations(const CommandLine& o) {
    // Tests whether the option was given, not its value, so "--frames 0" conflicts with a script
    // too.
    if (o.script && o.frames) return "--frames does not go with --script: the script decides how many frames run";
    if (o.script && o.autoplay) return "--autoplay does not go with --script: a script runs the driver with its autoplay command";
    // The level is also set by "--autoplay", so this one test accepts either option.
    if (o.vehicle && !o.level) return "--vehicle needs --level or --autoplay";
    if (o.keyDriver && !o.autoplay) return "--driver needs --autoplay";
    if (o.replay && (o.script || o.level || o.record))
        return "--replay plays the level and car of its file: it goes with none of --script, --level, --autoplay, --record";
    if (o.record && !o.level) return "--record needs --level or --autoplay: it records that level's run";
    return std::nullopt;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    std::string name, value;
    // readOption moves i onto a separate value, and the loop then steps past it: with "--fps 30
    // --headless", i goes from 0 to 1 inside the call and to 2 here.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error = readOption(args, i, name, value);
        // The order matters: applyValue would report a flag such as "--headless" as an unknown
        // option.
        if (!error && !applyFlag(result.options, name)) error = applyValue(result.options, name, value);
        if (error) {
            // The options read so far go back with the error. "--help" gets no special treatment,
            // so a bad option after it still ends in an error.
            result.error = std::move(*error);
            return result;
        }
    }
    if (auto error = checkCombinations(result.options)) result.error = std::move(*error);
    return result;
}

// The limits and defaults in this text are typed by hand; a change to a range in applyNumber or to
// a default in CommandLine must be repeated here.
std::string usage() {
    return
        "usage: parking [options]\n"
        "\n"
        "Runs the parking game in a window, or without one (--headless).\n"
        "\n"
        "  --headless          no window: fixed frame time, silent audio\n"
        "  --script FILE       run an automation script (see docs/scripting.md) and exit\n"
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
        "  --driver keys       with --autoplay: drive with key presses only, a person's\n"
        "                      reaction late (default: analog, the pedals part way)\n"
        "  --vehicle N         with --level or --autoplay: the vehicle, 1-5\n"
        "                      (default: the stored one, else 1)\n"
        "  --quality N         graphics quality, 0 (Very Low) to 5 (Ultra)\n"
        "  --size WxH          window size, or the headless screen size (default 1280x720)\n"
        "  --no-vsync          windowed: do not wait for the display's refresh\n"
        "  --fps-cap N         windowed: at most N frames a second where the display\n"
        "                      does not pace them (default 60, or the settings' choice;\n"
        "                      0 = uncapped; scripts run uncapped unless given)\n"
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
