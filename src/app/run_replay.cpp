#include "app/run_replay.h"

#include <ostream>
#include <string>

#include "app/command_line.h"
#include "platform/core/engine.h"
#include "platform/sdl/window_app.h"
#include "platform/store/progress_store.h"
#include "play/run_recorder.h"

namespace app {

namespace {

std::string endLine(const RunRecord& run, const RunEnd& end) {
    return "run: " + end.describe(static_cast<int>(run.level), run.vehicleName);
}

// The replay's end is the recording's: the same result and level clock, the
// car within a millimetre and the same world, bit for bit.
bool sameEnd(const RunEnd& a, const RunEnd& b) {
    float far = 0;
    for (int i = 0; i < 3; ++i) far = std::max(far, std::abs(a.position[i] - b.position[i]));
    return a.result == b.result && a.seconds == b.seconds && a.chances == b.chances && far <= 0.001f &&
           a.worldHash == b.worldHash;
}

RunRecorder* loadReplayLevel(eng::Engine& engine, const RunRecord& run) {
    eng::ProgressStore& store = engine.store();  // in memory: a replay keeps nothing
    store.setInt("level", static_cast<int>(run.level));
    store.setInt("VehicleType", static_cast<int>(run.vehicleType));
    if (!engine.loadSceneNow(engine.sceneIndex("GamePlayParkingGame"))) return nullptr;
    RunRecorder* recorder = engine.findObjectOfType<RunRecorder>(true);
    if (recorder) recorder->playBack(run);
    return recorder;
}

int replayResult(const RunRecord& run, const RunRecorder& recorder, std::ostream& out, std::ostream& err) {
    if (!recorder.refusal().empty()) {
        err << "parking: --replay: refused: the run differs from this build in " << recorder.refusal() << '\n';
        return 3;
    }
    out << endLine(run, recorder.end()) << '\n';
    if (recorder.finished() && sameEnd(recorder.end(), run.end)) {
        out << "replay: the same end as recorded\n";
        return 0;
    }
    out << "replay: NOT the recorded end; recorded " << endLine(run, run.end) << '\n';
    return 1;
}

}  // namespace

bool writeRecordedRun(eng::Engine& engine, const std::filesystem::path& file, bool evenUnfinished, std::ostream& out,
                      std::ostream& err) {
    const RunRecorder* recorder = engine.findObjectOfType<RunRecorder>(true);
    if (!recorder || recorder->playingBack() || (!recorder->finished() && !evenUnfinished)) return false;
    const RunRecord& run = recorder->record();
    std::string error;
    if (!saveRunRecord(file, run, error)) {
        err << "parking: --record: " << error << '\n';
        return true;
    }
    out << endLine(run, run.end) << '\n';
    out << "recorded " << run.frameTimes.size() << " frames, " << run.steps.size() << " steps and " << run.presses.size()
        << " presses to " << file.string() << " (" << encodeRunRecord(run).size() << " bytes)\n";
    return true;
}

int runReplay(const CommandLine& o, eng::Engine& engine, bool windowed, std::ostream& out, std::ostream& err) {
    RunRecord run;
    if (std::string error; !loadRunRecord(*o.replay, run, error)) {
        err << "parking: --replay: " << error << '\n';
        return 2;
    }
    RunRecorder* recorder = nullptr;
    if (windowed) {
        eng::sdl::WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.vsync = o.vsync;
        w.openUrls = false;
        if (o.screenshot) w.screenshot = o.screenshot->string();
        w.readableFrames = o.screenshot.has_value();
        bool loaded = false;
        const int rc = eng::sdl::runWindowed(engine, w, [&](eng::Engine& e) {
            if (!loaded) {
                loaded = true;
                recorder = loadReplayLevel(e, run);
                if (!recorder) return false;
            }
            const std::optional<float> dt = recorder->nextFrame();
            if (dt) w.fixedDeltaTime = *dt;  // the recorded frame, however long this one took to show
            return dt.has_value();
        });
        if (rc != 0) return rc;
        if (!loaded) {
            out << "the window did not open: replaying headless\n";
            windowed = false;
        }
    }
    if (!windowed) {
        recorder = loadReplayLevel(engine, run);
        while (recorder && !engine.quitRequested()) {
            const std::optional<float> dt = recorder->nextFrame();
            if (!dt) break;
            engine.runFrame(*dt);
        }
    }
    if (!recorder) {
        err << "parking: --replay: the gameplay scene has no RunRecorder to play the run\n";
        return 2;
    }
    return replayResult(run, *recorder, out, err);
}

}  // namespace app
