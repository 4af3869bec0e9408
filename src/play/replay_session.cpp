/*
 * Replays a recorded run by taking over the engine's frame scheduling. begin stores the run in a
 * new session, holds the store's writes and installs the session; from then on the engine's calls
 * to runFrames drive everything. Each call reads the viewer's keys, reloads the level if a restart
 * is pending, then either runs ahead to a sought frame or plays as many recorded frames as the
 * elapsed time covers. The recorder in the loaded scene supplies the frame times and counts the
 * frames played. end releases the store and leaves the level.
 */
#include "play/replay_session.h"

#include <algorithm>

#include "keys/store_keys.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/store/progress_store.h"
#include "play/run_recorder.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"
#include "vehicle/cinematic_camera.h"

namespace {
constexpr const char* kGameplayScene = "GamePlayParkingGame";
constexpr const char* kLevelSelectionScene = "LevelSelectionScene";
constexpr int kMostFramesShown = 8;  // recorded frames one shown frame may run (x4 on a slow machine)
}  // namespace

// Loads nothing itself: restartPending_ starts out true, so the first runFrames loads the level.
void ReplaySession::begin(eng::Engine& engine, RunRecord run) {
    auto session = std::make_shared<ReplaySession>();
    session->run_ = std::move(run);
    engine.store().holdWrites(true);
    engine.setFrameScheduler(session);
}

// Null as well when some other scheduler is installed.
ReplaySession* ReplaySession::of(eng::Engine& engine) { return dynamic_cast<ReplaySession*>(engine.frameScheduler()); }

void ReplaySession::end(eng::Engine& engine) {
    engine.store().holdWrites(false);
    const int selection = engine.sceneIndex(kLevelSelectionScene);
    engine.loadScene(selection >= 0 ? selection : 0);
    engine.setFrameScheduler(nullptr);  // the last thing: this may be gone afterwards
}

std::uint32_t ReplaySession::frame() const {
    const RunRecorder* recorder = eng::Engine::current().findObjectOfType<RunRecorder>(true);
    return recorder ? recorder->framesPlayed() : 0;
}

void ReplaySession::seek(std::uint32_t frame) {
    frame = std::min(frame, frames());
    // Playback only runs forward. From frame 300, a seek to 120 reloads the level and steps 120
    // frames, while a seek to 450 just steps 150 more.
    if (frame < this->frame()) restartPending_ = true;
    target_ = frame;
}

void ReplaySession::showView(eng::Engine& engine, const std::string& which) {
    // Remembered because a restart loads a new camera, which must be given the same view again.
    view = which;
    applyView(engine, which);
}

void ReplaySession::applyView(eng::Engine& engine, const std::string& which) {
    eng::SceneObject* camera = engine.findWithTag("MainCamera");
    eng::SceneObject* car = engine.findWithTag("Player");
    if (!camera || !car) return;
    auto* manager = camera->getComponent<vehicle::CameraManager>();
    auto* chase = camera->getComponent<vehicle::ChaseCamera>();
    auto* cinematic = camera->getComponent<vehicle::CinematicCamera>();
    if (!cinematic) cinematic = &camera->addComponent<vehicle::CinematicCamera>();
    const bool roadside = which == "cinematic";
    cinematic->setTarget(car);
    cinematic->setEnabled(roadside);
    if (manager) manager->setEnabled(!roadside);
    if (chase && roadside) chase->setEnabled(false);
    if (manager && !roadside) {
        // The mode is set one below the wanted view before ChangeCamera is called, so chase passes
        // -1.
        manager->SetCameraMode((which == "top" ? static_cast<int>(vehicle::CameraView::Top) : 0) - 1);
        manager->ChangeCamera();
    }
}

// The level from its start, as the run began: the same level and car, the
// recorder set to play.
void ReplaySession::restart(eng::Engine& engine) {
    restartPending_ = false;
    owed_ = 0;
    viewShown_ = false;
    // Stored before the load, because the level's components look up their level there.
    engine.store().setInt(keys::level, static_cast<int>(run_.level));
    engine.store().setInt(keys::VehicleType, static_cast<int>(run_.vehicleType));
    engine.loadSceneNow(engine.sceneIndex(kGameplayScene));
    if (RunRecorder* recorder = engine.findObjectOfType<RunRecorder>(true)) recorder->playBack(run_);
}

bool ReplaySession::runFrames(eng::Engine& engine, float measured) {
    const eng::Input& in = engine.input();
    if (in.keyPressed("1")) showView(engine, "chase");
    if (in.keyPressed("2")) showView(engine, "top");
    if (in.keyPressed("3")) showView(engine, "cinematic");
    if (in.keyPressed("space")) paused = !paused;
    engine.input().endFrame();  // the player's keys and clicks are not part of the run

    if (restartPending_) restart(engine);
    // Looked up after a possible restart, since the load brings in a new scene with its own
    // recorder.
    RunRecorder* recorder = engine.findObjectOfType<RunRecorder>(true);
    if (!recorder || !recorder->playingBack()) {
        engine.drawFrame();
        return true;
    }
    auto step = [&](bool draw) {
        const std::optional<float> dt = recorder->nextFrame();
        if (!dt) return false;
        engine.stepFrame(*dt, draw);
        if (!viewShown_) {  // once the level has handed the car to its cameras
            viewShown_ = true;
            applyView(engine, view);
        }
        return true;
    };
    // Comes before the pause test, so seeking works while paused. The frames on the way are
    // stepped undrawn within this one call, and only the last state is drawn.
    if (target_) {
        while (recorder->framesPlayed() < *target_ && step(false)) {}
        target_.reset();
        owed_ = 0;
        engine.drawFrame();
        return true;
    }
    if (!paused) owed_ += static_cast<double>(measured) * speed;
    int count = 0;
    double due = 0;
    const std::vector<float>& times = run_.frameTimes;
    // Takes whole recorded frames while the owed time covers them. With frames of 0.02 s, a
    // measured 0.025 s at speed 2 owes 0.05 s: two frames run and 0.01 s is kept for the next
    // call.
    for (std::uint32_t f = recorder->framesPlayed(); count < kMostFramesShown && f < times.size(); ++f, ++count) {
        if (owed_ < due + times[f]) break;
        due += times[f];
    }
    owed_ = count == kMostFramesShown ? 0 : owed_ - due;  // a machine too slow for the speed drops the surplus
    bool drawn = false;
    // Only the last frame due is drawn; the earlier ones just advance the level.
    for (int i = 0; i < count && !drawn; ++i) {
        if (!step(i == count - 1)) break;
        drawn = i == count - 1;
    }
    // Reached undrawn when paused, when no frame is due yet or when the recorder runs out, so the
    // screen is still refreshed.
    if (!drawn) engine.drawFrame();
    return true;
}
