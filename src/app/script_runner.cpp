// [SECTION] The command table
// [SECTION] Results and frames
// [SECTION] The run
// [SECTION] The runner's interface
#include "app/script_runner.h"

#include <exception>
#include <ostream>
#include <string>

#include "app/script_context.h"
#include "platform/core/engine.h"
#include "platform/core/text_file.h"
#include "platform/device/log.h"
#include "platform/ui/key_navigation.h"
#include "platform/ui/ui_input.h"

namespace app {

using script::Line;
using script::ScriptContext;

namespace {

// [SECTION] The command table

// Every command: its first word, the member that runs it (declared in
// script_context.h with its group) and the usage printed when its words do
// not fit. An unknown command's error lists the names in this order.
struct Command {
    const char* name;
    void (ScriptContext::*run)(const Line&);
    const char* usage;
};

const Command kCommands[] = {
    {"fps", &ScriptContext::cmdFps, "fps N"},
    {"scene", &ScriptContext::cmdScene, "scene INDEX | scene NAME | scene file PATH"},
    {"frames", &ScriptContext::cmdFrames, "frames N"},
    {"seconds", &ScriptContext::cmdSeconds, "seconds S"},
    {"store", &ScriptContext::cmdStore, "store set int KEY N | store set string KEY TEXT | store get int|string KEY | store save"},
    {"call", &ScriptContext::cmdCall, "call [OBJECT] Type.Operation [INT]"},
    {"click", &ScriptContext::cmdClick, "click OBJECT"},
    {"key", &ScriptContext::cmdKey, "key back | key NAME | key NAME down|up"},
    {"focus", &ScriptContext::cmdFocus, "focus lost"},
    {"pointer", &ScriptContext::cmdPointer, "pointer down|move|up X Y"},
    {"touch", &ScriptContext::cmdTouch, "touch ID began|moved|stationary|ended|canceled X Y"},
    {"drive", &ScriptContext::cmdDrive, "drive [gas G] [brake B] [handbrake H] [steer S] | drive off"},
    {"teleport", &ScriptContext::cmdTeleport, "teleport OBJECT X Y Z [YAW] | teleport OBJECT to OBJECT [YAW]"},
    {"camera", &ScriptContext::cmdCamera, "camera X Y Z PITCH YAW"},
    {"set", &ScriptContext::cmdSet, "set static Type.field VALUE | set field [OBJECT] Type.field VALUE"},
    {"expect", &ScriptContext::cmdExpect,
     "expect store int|string KEY OP VALUE | expect active OBJECT true|false | expect text OBJECT OP TEXT | "
     "expect field [OBJECT] Type.field OP VALUE | expect static Type.field OP VALUE | expect log TEXT | "
     "expect log order TEXT TEXT ... | expect no log TEXT [since MARK] | expect ad top|medium|interstitial|rewarded shown|hidden | "
     "expect position OBJECT X Y Z [TOLERANCE] | expect scene INDEX|NAME | expect quit"},
    {"autoplay", &ScriptContext::cmdAutoplay, "autoplay"},
    {"screenshot", &ScriptContext::cmdScreenshot, "screenshot FILE"},
    {"screen", &ScriptContext::cmdScreen, "screen WIDTH HEIGHT"},
    {"ads", &ScriptContext::cmdAds, "ads fill on|off | ads errors on|off | ads autoclose on|off | ads cap SECONDS | ads finish|skip|fail|close"},
    {"mark", &ScriptContext::cmdMark, "mark NAME"},
};

}  // namespace

namespace script {

// [SECTION] Results and frames

void ScriptContext::say(const Line& l, const std::string& what) { out << "line " << l.number << ": " << what << '\n'; }

void ScriptContext::error(const Line& l, const std::string& what) {
    ++summary.errors;
    say(l, "ERROR: " + what);
}

void ScriptContext::skip(const Line& l, const std::string& what) {
    ++summary.skipped;
    say(l, "skipped: " + what);
}

void ScriptContext::result(const Line& l, bool ok, const std::string& detail) {
    if (ok) {
        ++summary.passed;
        say(l, "passed: " + l.code());
    } else {
        ++summary.failed;
        say(l, "FAILED: " + l.code() + " (" + detail + ")");
    }
}

bool ScriptContext::noteQuit() {
    if (!engine.quitRequested() || !noFrames.empty()) return false;
    noFrames = "the game has quit (exit code " + std::to_string(engine.exitCode()) + ")";
    return true;
}

void ScriptContext::requireFrames() {
    noteQuit();
    if (!noFrames.empty()) throw ScriptError(noFrames + "; no more frames run");
}

void ScriptContext::owe(const Line& l, long long frames) {
    framesOwed = frames;
    framesLine = l.number;
    frameMark = engine.log().nextSerial();  // expect no log looks from here
}

}  // namespace script

// [SECTION] The run

struct ScriptRunner::Impl : ScriptContext {
    using ScriptContext::ScriptContext;

    void runLine(const Line& l) {
        if (l.tokens.empty() && l.error.empty()) return;
        if (!l.error.empty()) {
            error(l, l.error);
            return;
        }
        const Command* command = nullptr;
        for (const Command& c : kCommands)
            if (l[0] == c.name) command = &c;
        if (!command) {
            std::string names;
            for (const Command& c : kCommands) names += std::string(names.empty() ? "" : ", ") + c.name;
            error(l, "unknown command '" + l[0] + "' (commands: " + names + ")");
            return;
        }
        try {
            (this->*command->run)(l);
        } catch (const script::UsageError&) {
            error(l, std::string("usage: ") + command->usage);
        } catch (const std::exception& e) {
            error(l, e.what());
        }
    }

    void afterFrame() {
        for (const std::string& key : tappedKeys) engine.input().keyUp(key);
        tappedKeys.clear();
        if (noteQuit()) {
            out << "line " << framesLine << ": " << noFrames;
            if (framesOwed > 0) out << ", " << framesOwed << " frames before the end of the command";
            out << '\n';
            framesOwed = 0;
        }
    }

    bool next() {
        if (frameHanded) {
            frameHanded = false;
            afterFrame();
        }
        for (;;) {
            if (autoplay) driveAutoplay();
            if (framesOwed > 0) break;
            if (cursor >= lines.size()) {
                done = true;
                return false;
            }
            runLine(lines[cursor++]);
        }
        --framesOwed;
        frameHanded = true;
        return true;
    }
};

// [SECTION] The runner's interface

ScriptRunner::ScriptRunner(eng::Engine& engine, std::ostream& out) : impl_(std::make_unique<Impl>(engine, out)) {}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::loadFile(const std::filesystem::path& file, std::string* error) {
    // The same rules as for scene files: a regular file of a sane size, so
    // a folder or /dev/zero is a clear error, not an empty run or a hang.
    constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
    std::string text, why;
    if (!eng::readTextFile(file, kMaxScriptBytes, text, why)) {
        const std::string message = "cannot read the script " + eng::printablePath(file) + ": " + why;
        if (error) *error = message;
        else impl_->out << message << '\n';
        ++impl_->summary.errors;
        loadText("", file.parent_path());
        return false;
    }
    loadText(text, file.parent_path());
    return true;
}

void ScriptRunner::loadText(std::string_view text, std::filesystem::path baseDir) {
    Impl& s = *impl_;
    s.lines.clear();
    std::size_t start = 0;
    int number = 1;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        s.lines.push_back(script::tokenise(number++, std::move(line)));
        start = end + 1;
    }
    s.cursor = 0;
    s.done = false;
    s.framesOwed = 0;
    s.frameHanded = false;
    s.baseDir = std::move(baseDir);
    s.logMark = s.engine.log().nextSerial();
}

void ScriptRunner::setFrameTime(float seconds) {
    if (seconds > 0) impl_->frameTime = seconds;
}

float ScriptRunner::frameTime() const { return impl_->frameTime; }

void ScriptRunner::setWindowed(std::function<bool(const std::string&)> screenshot) {
    impl_->windowed = true;
    impl_->screenshot = std::move(screenshot);
}

ScriptSummary ScriptRunner::run() {
    Impl& s = *impl_;
    while (s.next()) {
        eng::dispatchPointerToButtons(s.engine);
        eng::dispatchKeysToButtons(s.engine);
        s.engine.runFrame(s.frameTime);
    }
    printSummary();
    return s.summary;
}

bool ScriptRunner::next() { return impl_->next(); }

void ScriptRunner::finishWithoutFrames(const std::string& reason) {
    Impl& s = *impl_;
    if (s.done) return;
    if (s.frameHanded) {
        s.frameHanded = false;
        s.afterFrame();
    }
    if (s.noFrames.empty()) s.noFrames = reason;
    if (s.autoplay) s.driveAutoplay();
    if (s.framesOwed > 0) {
        ++s.summary.errors;
        s.out << "line " << s.framesLine << ": ERROR: " << s.noFrames << " with " << s.framesOwed
              << " frames of the command to go\n";
        s.framesOwed = 0;
    }
    while (s.cursor < s.lines.size()) s.runLine(s.lines[s.cursor++]);
    s.done = true;
}

bool ScriptRunner::finished() const { return impl_->done; }

const ScriptSummary& ScriptRunner::summary() const { return impl_->summary; }

void ScriptRunner::printSummary() {
    const ScriptSummary& r = impl_->summary;
    impl_->out << r.passed << " passed, " << r.failed << " failed";
    if (r.errors > 0) impl_->out << ", " << r.errors << (r.errors == 1 ? " line" : " lines") << " could not be run";
    if (r.skipped > 0) impl_->out << ", " << r.skipped << " skipped";
    impl_->out << '\n';
}

}  // namespace app
