// [SECTION] Time and scenes
// [SECTION] The autoplay driver
// [SECTION] The screen
#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/script_context.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/device/log.h"

namespace app::script {

// [SECTION] Time and scenes

void ScriptContext::cmdFps(const Line& l) {
    if (l.size() != 2) throw UsageError();
    const double fps = number(l[1], "fps");
    if (fps <= 0 || fps > 1000) throw ScriptError("fps must be above 0 and at most 1000");
    frameTime = static_cast<float>(1.0 / fps);
}

void ScriptContext::cmdScene(const Line& l) {
    if (l.size() == 3 && l[1] == "file") {
        requireFrames();
        std::filesystem::path file = l[2];
        if (file.is_relative()) file = baseDir / file;
        try {
            engine.loadSceneFile(file);
        } catch (const eng::SceneError& e) {
            throw ScriptError(std::string("cannot load the scene file: ") + e.what());
        }
        owe(l, 1);
        return;
    }
    if (l.size() != 2) throw UsageError();
    requireFrames();
    int index = -1;
    if (auto n = toInteger(l[1])) {
        if (*n < 0 || *n >= engine.sceneCount())
            throw ScriptError("no scene with build index " + l[1] + " (the build order has " +
                              std::to_string(engine.sceneCount()) + ")");
        index = static_cast<int>(*n);
    } else {
        index = engine.sceneIndex(l[1]);
        if (index < 0) throw ScriptError("no scene named '" + l[1] + "' in the build order");
    }
    const std::uint64_t mark = engine.log().nextSerial();
    if (!engine.loadSceneNow(index)) {
        std::string why = "see the log";
        for (const eng::LogLine& line : engine.log().linesSince(mark))
            if (line.level == eng::LogLevel::Error) why = line.text;
        if (why.starts_with("cannot load scene: ")) why.erase(0, std::string_view("cannot load scene: ").size());
        throw ScriptError("cannot load scene " + l[1] + ": " + why);
    }
    owe(l, 1);
}

void ScriptContext::cmdFrames(const Line& l) {
    if (l.size() != 2) throw UsageError();
    const int n = integer(l[1], "the frame count", 0, 60'000'000);  // as many as `seconds` allows at 60 frames a second
    requireFrames();
    owe(l, n);
}

void ScriptContext::cmdSeconds(const Line& l) {
    if (l.size() != 2) throw UsageError();
    const double s = number(l[1], "the time");
    if (s < 0 || s > 1e6) throw ScriptError("the time must be from 0 to 1000000 seconds");
    requireFrames();
    // Whole frames; a part of a frame counts as one, but not the float
    // rounding of the frame time (1 s at 50 frames a second is 50).
    owe(l, static_cast<long long>(std::ceil(s / frameTime - 1e-3)));
}

// [SECTION] The autoplay driver

void ScriptContext::cmdAutoplay(const Line& l) {
    if (l.size() != 1) throw UsageError();
    requireFrames();
    autoplayLine = &l;
    autoplay = std::make_unique<Autoplay>(engine, out);
    // The driver gives up on its own before these frames run out.
    owe(l, static_cast<long long>(std::ceil((Autoplay::kTimeLimitSeconds + 10) / frameTime)));
}

// Before a frame of the autoplay command: the driver sets the controls;
// once it knows the outcome the command ends with it.
void ScriptContext::driveAutoplay() {
    if (framesOwed > 0 && noFrames.empty() && autoplay->beforeFrame()) return;
    autoplay->giveUp(noFrames.empty() ? "the command ran out of frames" : noFrames);
    const AutoplayOutcome& o = autoplay->outcome();
    result(*autoplayLine, o.result == AutoplayResult::Won, o.describe());
    autoplay.reset();
    framesOwed = 0;
}

// [SECTION] The screen

void ScriptContext::cmdScreenshot(const Line& l) {
    if (l.size() != 2) throw UsageError();
    if (!windowed) {
        skip(l, "screenshot needs the windowed backend");
        return;
    }
    if (!screenshot || !screenshot(l[1])) throw ScriptError("cannot write the screenshot '" + l[1] + "'");
}

void ScriptContext::cmdScreen(const Line& l) {
    if (l.size() != 3) throw UsageError();
    const int w = integer(l[1], "the width", 1, 16384);
    const int h = integer(l[2], "the height", 1, 16384);
    if (windowed) {
        skip(l, "the window decides the screen size");
        return;
    }
    engine.setScreenSize(w, h);
}

}  // namespace app::script
