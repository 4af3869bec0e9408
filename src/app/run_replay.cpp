/*
 * Saves a level's run to a file, and plays such a file back to see whether it ends the same way.
 * Playback puts the recorded level and vehicle in the store, loads the gameplay scene and hands
 * the record to the scene's RunRecorder, which then gives the length of each frame until it has
 * none left. The windowed and headless paths share that loading step and the final verdict in
 * replayResult.
 */
#include "app/run_replay.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <thread>
#include <string>

#include "app/command_line.h"
#include "keys/store_keys.h"
#include "platform/core/engine.h"
#include "platform/sdl/window_app.h"
#include "platform/store/progress_store.h"
#include "play/run_recorder.h"
#include "play/replay_session.h"
#include "platform/device/input.h"

namespace app {

namespace {

std::string endLine(const RunRecord& run, const RunEnd& end) {
    return "run: " + end.describe(static_cast<int>(run.level), run.vehicleName);
}

// The replay's end is the recording's: the same result and level clock, the
// car within a millimetre and the same world, bit for bit.
bool sameEnd(const RunEnd& a, const RunEnd& b) {
    float far = 0;
    // The largest difference on one axis counts, not the straight-line distance: offsets of
    // 0.0004, 0.0009 and 0 give 0.0009 and pass, while 0.002 on one axis fails.
    for (int i = 0; i < 3; ++i) far = std::max(far, std::abs(a.position[i] - b.position[i]));
    return a.result == b.result && a.seconds == b.seconds && a.chances == b.chances && far <= 0.001f &&
           a.worldHash == b.worldHash;
}

// The level and vehicle go into the store before the scene loads, and playBack comes before the
// first frame runs. Null means the scene did not load or holds no RunRecorder.
RunRecorder* loadReplayLevel(eng::Engine& engine, const RunRecord& run) {
    eng::ProgressStore& store = engine.store();  // in memory: a replay keeps nothing
    store.setInt(keys::level, static_cast<int>(run.level));
    store.setInt(keys::VehicleType, static_cast<int>(run.vehicleType));
    if (!engine.loadSceneNow(engine.sceneIndex("GamePlayParkingGame"))) return nullptr;
    RunRecorder* recorder = engine.findObjectOfType<RunRecorder>(true);
    if (recorder) recorder->playBack(run);
    return recorder;
}

int replayResult(const RunRecord& run, const RunRecorder& recorder, std::ostream& out, std::ostream& err) {
    // A refusal is checked first, since a refused run has no end to compare.
    if (!recorder.refusal().empty()) {
        err << "parking: --replay: refused, not played: " << recorder.refusal() << '\n';
        return 4;
    }
    // A replay cut short prints where it stands now, and then counts as not matching.
    out << endLine(run, recorder.finished() ? recorder.end() : recorder.standing()) << '\n';
    if (recorder.finished() && sameEnd(recorder.end(), run.end)) {
        out << "replay: the same end as recorded\n";
        return 0;
    }
    out << "replay: NOT the recorded end; recorded " << endLine(run, run.end) << '\n';
    return 1;
}

// A windowed replay frame: the view keys, then as many recorded frames as
// the speed asks (the loop runs the last one); half speed shows each frame twice as long.
std::optional<float> windowedFrames(eng::Engine& engine, RunRecorder& recorder, float speed) {
    const eng::Input& in = engine.input();
    if (in.keyPressed("1")) ReplaySession::applyView(engine, "chase");
    if (in.keyPressed("2")) ReplaySession::applyView(engine, "top");
    if (in.keyPressed("3")) ReplaySession::applyView(engine, "cinematic");
    std::optional<float> dt = recorder.nextFrame();
    // At speed 4 three frames run here and the fourth is returned for the loop; 1.5 truncates to
    // 1, so none is extra. The record may run out midway, which ends the replay.
    for (int extra = 1; dt && extra < static_cast<int>(speed); ++extra) {
        engine.runFrame(*dt);
        dt = recorder.nextFrame();
    }
    // At speed 0.5 a frame of 0.02 s sleeps another 0.02 s; the length given to the engine stays
    // as recorded.
    if (dt && speed < 1) std::this_thread::sleep_for(std::chrono::duration<float>(*dt * (1 / speed - 1)));
    return dt;
}

}  // namespace

bool writeRecordedRun(eng::Engine& engine, const std::filesystem::path& file, bool evenUnfinished, std::ostream& out,
                      std::ostream& err) {
    const RunRecorder* recorder = engine.findObjectOfType<RunRecorder>(true);
    // False tells a caller that polls before each frame to ask again later.
    if (!recorder || recorder->playingBack() || (!recorder->finished() && !evenUnfinished)) return false;
    const RunRecord& run = recorder->record();
    std::string error;
    if (!saveRunRecord(file, run, error)) {
        err << "parking: --record: " << error << '\n';
        // A failed save also returns true, so the windowed game does not try again every frame.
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
        w.frames = o.frames.value_or(-1);  // a replay cut short (for a picture) says it did not reach the end
        if (o.screenshot) w.screenshot = o.screenshot->string();
        w.readableFrames = o.screenshot.has_value();
        bool loaded = false;
        int shown = 0;
        const int rc = eng::sdl::runWindowed(engine, w, [&](eng::Engine& e) {
            // The first call loads the level and goes straight on to the first recorded frame.
            if (!loaded) {
                loaded = true;
                recorder = loadReplayLevel(e, run);
                if (!recorder) return false;
            }
            if (++shown == 2) ReplaySession::applyView(e, o.replayCamera);  // once the level has handed the car to its cameras
            const std::optional<float> dt = windowedFrames(e, *recorder, o.replaySpeed);
            if (dt) w.fixedDeltaTime = *dt;  // the recorded frame, however long this one took to show
            return dt.has_value();
        });
        if (rc != 0) return rc;
        // The hook never ran, so nothing has been played yet and the headless path below can start
        // from the beginning.
        if (!loaded) {
            out << "the window did not open: replaying headless\n";
            windowed = false;
        }
    }
    if (!windowed) {
        recorder = loadReplayLevel(engine, run);
        // Runs the recorded frames back to back; the replay speed has no effect here.
        for (int frame = 0; recorder && !engine.quitRequested(); ++frame) {
            const std::optional<float> dt = recorder->nextFrame();
            if (!dt) break;
            engine.runFrame(*dt);
            if (frame == 0) ReplaySession::applyView(engine, o.replayCamera);  // the cameras never touch the run
        }
    }
    if (!recorder) {
        err << "parking: --replay: the gameplay scene has no RunRecorder to play the run\n";
        return 2;
    }
    return replayResult(run, *recorder, out, err);
}

}  // namespace app
