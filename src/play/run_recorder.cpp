// [SECTION] index
//   the tape            the car's drive inputs, taken or given back
//   set-up              the seed, the car, the buttons
//   each frame          frame lengths, the end of the run
//   playback            the presses and frames of a recorded run, its refusal
//   the best run        kept beside the progress store
//
#include "play/run_recorder.h"


#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/physics/body_state_hash.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/overlay.h"
#include "play/canvas_controller.h"
#include "play/replay_session.h"
#include "play/reset_player.h"
#include "play/game_play_controller.h"
#include "play/time_calculation.h"
#include "vehicle/shared_controls.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_tuning.h"

// [SECTION] The tape

namespace {

// The car's tap: while recording it keeps each step's input; while playing
// it hands the recorded ones back, and nothing (a car at rest) once they are
// over or the run was refused.
class Tape : public vehicle::DriveTap {
public:
    RunRecord run;
    bool playing = false;
    bool stopped = false;  // the run has ended, or playback was refused
    std::size_t nextStep = 0;

    void tapDriveInput(vehicle::DriveInput& input) override {
        if (!playing) {
            if (!stopped) run.steps.push_back(vehicle::toDriveUnits(input));
            return;
        }
        input = !stopped && nextStep < run.steps.size() ? vehicle::fromDriveUnits(run.steps[nextStep]) : vehicle::DriveInput{};
        ++nextStep;
    }
};

}  // namespace

struct RunRecorder::State {
    std::shared_ptr<Tape> tape = std::make_shared<Tape>();
    std::uint32_t frames = 0;      // frames run in this level so far
    std::size_t nextPress = 0;     // playback: the next recorded press
    bool finished = false;
    bool wasPlaying = false;       // the level has been played on screen
    RunEnd end;                    // this run's end, recorded or played
    std::string refusal;
    eng::SceneObject* car = nullptr;
    vehicle::VehicleController* controller = nullptr;
    std::vector<const eng::SceneObject*> checkpointsSeen;  // compared, never followed
    std::vector<std::pair<eng::Button*, bool>> blocked;   // playback: the level's buttons, and whether each took presses
    float nextPose = 0;  // the level clock of the ghost's next pose
};

RunRecorder::RunRecorder() : state_(std::make_shared<State>()) {}
RunRecorder::~RunRecorder() = default;

std::uint64_t worldHash(eng::Engine& engine) {
    std::uint64_t hash = fnv1a(nullptr, 0);
    for (eng::Rigidbody* body : engine.findObjectsOfType<eng::Rigidbody>()) hash = eng::hashBodyState(*body, hash);
    return hash;
}

std::string objectPath(const eng::SceneObject& object) {
    std::string path = object.name();
    for (const eng::SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// [SECTION] Set-up

void RunRecorder::awake() {
    RunRecord& run = state_->tape->run;
    run.seed = std::random_device{}();
    run.seed = (run.seed << 32) ^ std::random_device{}();
}

void RunRecorder::start() {
    State& s = *state_;
    takeCar();
    const RunRecord here = thisBuild();
    RunRecord& run = s.tape->run;
    if (playingBack()) {
        s.refusal = differences(run, here);
        if (!s.refusal.empty()) {
            s.tape->stopped = true;
            engine().log().error("replay refused: " + s.refusal);
        }
    } else {
        run.simulationVersion = here.simulationVersion;
        run.level = here.level;
        run.levelFingerprint = here.levelFingerprint;
        run.vehicleType = here.vehicleType;
        run.vehicleName = here.vehicleName;
        run.tuningFingerprint = here.tuningFingerprint;
        run.gearType = vehicle::controls::gearType;
    }
    // Every button of the level, shown or not: a press between frames is
    // part of the run. A replay takes none but the recorded ones.
    std::weak_ptr<State> weak = state_;
    for (eng::Button* button : engine().findObjectsOfType<eng::Button>(true)) {
        if (&button->gameObject().scene() != &gameObject().scene()) continue;
        if (playingBack()) {
            s.blocked.push_back({button, button->interactable});
            button->interactable = false;
            continue;
        }
        const std::string path = objectPath(button->gameObject());
        button->addListener([weak, path] {
            const auto held = weak.lock();
            if (!held || held->finished || held->tape->playing) return;
            held->tape->run.presses.push_back({held->frames, path});
        });
    }
}

void RunRecorder::takeCar() {
    State& s = *state_;
    s.car = engine().findWithTag("Player");
    s.controller = s.car ? s.car->getComponent<vehicle::VehicleController>() : nullptr;
    if (s.controller) s.controller->driveTap = s.tape;
}

// What this build drives in this level: the level's course file, the car's
// tuning and body, the simulation version.
RunRecord RunRecorder::thisBuild() {
    const State& s = *state_;
    RunRecord here;
    eng::ProgressStore& store = engine().store();
    here.level = static_cast<std::uint32_t>(store.getInt(keys::level));
    here.vehicleType = static_cast<std::uint32_t>(store.getInt(keys::VehicleType));
    std::ifstream course(engine().assetDir() / "scenes" / "gameplay" / ("level" + std::to_string(here.level) + ".json"),
                         std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(course)), std::istreambuf_iterator<char>());
    here.levelFingerprint = fnv1a(text.data(), text.size());
    if (s.car) here.vehicleName = s.car->name();
    if (s.controller) {
        here.tuningFingerprint = vehicle::tuningFingerprint(s.controller->tuning());
        if (const auto* body = s.car->getComponent<eng::Rigidbody>()) here.tuningFingerprint = fnv1a(&body->mass, sizeof body->mass, here.tuningFingerprint);
    }
    return here;
}

// [SECTION] Each frame

void RunRecorder::update() {
    State& s = *state_;
    if (s.finished) return;
    ++s.frames;
    if (!s.tape->playing) {
        s.tape->run.frameTimes.push_back(engine().time().unscaledDeltaTime());
        notePoseAndCheckpoint();
    }
    if (CanvasController::GamePlayEnabled) s.wasPlaying = true;
    const bool won = GamePlayController::isSuccess;
    const bool over = s.wasPlaying && !CanvasController::GamePlayEnabled && !CanvasController::isPaused;
    if (won || over) {
        s.end.result = won ? RunResult::Won : RunResult::Lost;
        noteEnd();
    }
}

// The ghost's track: a pose every kPoseSeconds of the level clock, and the
// clock whenever the save-me place moves on to a checkpoint not passed before.
void RunRecorder::notePoseAndCheckpoint() {
    State& s = *state_;
    const auto* timer = engine().findObjectOfType<TimeCalculation>();
    const float clock = timer ? timer->TimeVal : 0.0f;
    RunRecord& run = s.tape->run;
    if (s.car && !s.car->destroyed() && clock >= s.nextPose) {
        RunPose pose;
        pose.time = clock;
        const eng::Vec3 p = s.car->transform().position();
        const eng::Quat q = s.car->transform().rotation();
        pose.position[0] = p.x;
        pose.position[1] = p.y;
        pose.position[2] = p.z;
        pose.rotation[0] = q.x;
        pose.rotation[1] = q.y;
        pose.rotation[2] = q.z;
        pose.rotation[3] = q.w;
        run.poses.push_back(pose);
        s.nextPose = clock + kPoseSeconds;
    }
    const auto* reset = engine().findObjectOfType<ResetPlayer>();
    const eng::SceneObject* place = reset ? reset->ResetPoint : nullptr;
    if (place && std::find(s.checkpointsSeen.begin(), s.checkpointsSeen.end(), place) == s.checkpointsSeen.end()) {
        s.checkpointsSeen.push_back(place);
        run.checkpointTimes.push_back(clock);
    }
}

RunEnd RunRecorder::standing() const {
    const State& s = *state_;
    RunEnd e;
    e.result = s.finished ? s.end.result : RunResult::Unfinished;
    const auto* timer = engine().findObjectOfType<TimeCalculation>();
    e.seconds = timer ? timer->TimeVal : 0.0f;
    e.chances = GamePlayController::Chances;
    if (s.car && !s.car->destroyed()) {
        const eng::Vec3 p = s.car->transform().position();
        e.position[0] = p.x;
        e.position[1] = p.y;
        e.position[2] = p.z;
    }
    e.worldHash = worldHash(engine());
    return e;
}

void RunRecorder::noteEnd() {
    State& s = *state_;
    const RunResult result = s.end.result;
    s.end = standing();
    s.end.result = result;
    s.finished = true;
    s.tape->stopped = true;
    if (s.tape->playing) return;
    s.tape->run.end = s.end;
    if (s.end.result == RunResult::Won) keepBest();
}

const RunRecord& RunRecorder::record() const { return state_->tape->run; }
bool RunRecorder::finished() const { return state_->finished; }
const RunEnd& RunRecorder::end() const { return state_->end; }
std::uint64_t RunRecorder::seed() const { return state_->tape->run.seed; }

// [SECTION] Playback

void RunRecorder::playBack(RunRecord record) {
    state_->tape->run = std::move(record);
    state_->tape->playing = true;
    vehicle::controls::gearType = state_->tape->run.gearType;
}

bool RunRecorder::playingBack() const { return state_->tape->playing; }
std::uint32_t RunRecorder::framesPlayed() const { return state_->frames; }

void RunRecorder::WatchReplay() {
    if (playingBack() || !finished()) return;
    ReplaySession::begin(engine(), state_->tape->run);
}

// [SECTION] The replay's controls

void RunRecorder::onGUI() {
    if (!playingBack()) return;
    if (ReplaySession* session = ReplaySession::of(engine())) drawReplayControls(*session);
}

// A bar along the bottom, right of the medium ad slot at the bottom left:
// the views, pause, the speeds, the scrubber and the way out.
void RunRecorder::drawReplayControls(ReplaySession& session) {
    eng::Overlay& ui = engine().overlay();
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    const float left = std::max(w * 0.28f, 340.0f);  // clear of the medium rectangle ad
    const float y = h - 118;
    ui.box({left - 10, y - 10, w - left, 118}, {0.06f, 0.08f, 0.11f, 0.78f});
    float x = left;
    auto pick = [&](const std::string& text, bool on, float width) {
        eng::TextStyle style = ui.buttonStyle();
        if (on) style.color = {1, 0.85f, 0.2f, 1};
        const bool clicked = ui.button({x, y, width, 40}, text, style);
        x += width + 8;
        return clicked;
    };
    for (const char* view : {"chase", "top", "cinematic"}) {
        std::string label = view;
        for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (pick(label, session.view == view, view[0] == 'c' && view[1] == 'i' ? 120 : 84)) session.showView(engine(), view);
    }
    if (pick(session.paused ? "PLAY" : "PAUSE", session.paused, 84)) session.paused = !session.paused;
    for (float speed : ReplaySession::kSpeeds) {
        char label[24];
        std::snprintf(label, sizeof label, "x%g", static_cast<double>(speed));
        if (pick(label, session.speed == speed, 56)) session.speed = speed;
    }
    if (pick("EXIT", false, 72)) {
        session.end(engine());
        return;
    }
    // The scrubber: the whole run, the part played filled in; a click goes there.
    const eng::Rect bar{left, y + 56, w - left - 20, 34};
    const float played = session.frames() ? static_cast<float>(session.frame()) / static_cast<float>(session.frames()) : 0;
    const bool clicked = ui.button(bar, "");
    ui.box(bar, {0.25f, 0.28f, 0.33f, 1});
    ui.box({bar.x, bar.y, bar.width * played, bar.height}, {0.95f, 0.7f, 0.15f, 1});
    if (clicked) {
        const float pointer = engine().input().pointerPosition().x;
        const float at = std::clamp((pointer - bar.x) / bar.width, 0.0f, 1.0f);
        session.seek(static_cast<std::uint32_t>(at * static_cast<float>(session.frames())));
    }
}
const std::string& RunRecorder::refusal() const { return state_->refusal; }

std::optional<float> RunRecorder::nextFrame() {
    State& s = *state_;
    const RunRecord& run = s.tape->run;
    if (!s.refusal.empty() || s.finished || s.frames >= run.frameTimes.size()) return std::nullopt;
    for (; s.nextPress < run.presses.size() && run.presses[s.nextPress].frame <= s.frames; ++s.nextPress) {
        eng::SceneObject* object = engine().find(run.presses[s.nextPress].button);
        eng::Button* button = object ? object->getComponent<eng::Button>() : nullptr;
        const auto blocked = std::find_if(s.blocked.begin(), s.blocked.end(), [button](const auto& b) { return b.first == button; });
        if (button && blocked != s.blocked.end()) button->interactable = blocked->second;
        const bool pressed = button && button->press();
        if (button && blocked != s.blocked.end()) button->interactable = false;
        if (!pressed)
            engine().log().warning("replay: the button " + run.presses[s.nextPress].button + " takes no press");
    }
    return run.frameTimes[s.frames];
}

std::string RunRecorder::differences(const RunRecord& run, const RunRecord& build) {
    std::string d;
    auto add = [&d](const std::string& what) { d += (d.empty() ? "" : "; ") + what; };
    if (run.simulationVersion != build.simulationVersion)
        add("simulation version " + std::to_string(run.simulationVersion) + " (this build: " +
            std::to_string(build.simulationVersion) + ")");
    if (run.level != build.level) add("level " + std::to_string(run.level) + " (this level: " + std::to_string(build.level) + ")");
    else if (run.levelFingerprint != build.levelFingerprint) add("level " + std::to_string(run.level) + "'s course file has changed");
    if (run.vehicleName != build.vehicleName) add("vehicle " + run.vehicleName + " (here: " + build.vehicleName + ")");
    else if (run.tuningFingerprint != build.tuningFingerprint) add("the tuning of " + run.vehicleName + " has changed");
    return d;
}

// [SECTION] The best run

void RunRecorder::keepBest() {
    const auto& dir = engine().dataDir();
    if (!dir || !engine().store().persistent()) return;
    const RunRecord& run = state_->tape->run;
    const std::filesystem::path file = bestRunFile(*dir, static_cast<int>(run.level));
    RunRecord best;
    // A kept run of another course, simulation or tuning of the same car no
    // longer counts; a faster one of another car still does.
    if (loadBestRun(file, best, engine().log())) {
        const bool stale = best.simulationVersion != run.simulationVersion || best.levelFingerprint != run.levelFingerprint ||
                           (best.vehicleName == run.vehicleName && best.tuningFingerprint != run.tuningFingerprint);
        if (!stale && best.end.result == RunResult::Won && best.end.seconds <= run.end.seconds) return;
    }
    if (std::string error; !saveRunRecord(file, run, error)) engine().log().warning("the best run is not kept: " + error);
}

EXPORT_COMPONENT(RunRecorder, [](eng::TypeBuilder<RunRecorder>& t) { t.operation("WatchReplay", &RunRecorder::WatchReplay); });
