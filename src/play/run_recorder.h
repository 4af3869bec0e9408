// Records every level run, or plays one back. It sits on the level's logic
// after GameModeSelection, so that on its first frame the chosen car is
// already in place.
//
// Recording: the length of every frame, every button pressed between
// frames, and the drive input the car reads at each fixed step (through the
// car's DriveTap). The run ends when the level is won or the game is over
// (a continue after that is not part of it); a win that beats the kept best
// run of the level replaces it in the data folder.
//
// Playback: the program runs the level's frames with the recorded lengths
// and presses the recorded buttons before them (playFrame); the car drives
// by the recorded inputs. A recording made on another level file, tuning or
// simulation version is refused before the car moves (refusal()).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "play/run_record.h"

namespace eng {
class SceneObject;
}

class RunRecorder : public eng::Component {
public:
    RunRecorder();
    ~RunRecorder() override;

    // Before the level's first frame: play this run instead of recording.
    void playBack(RunRecord record);
    bool playingBack() const;
    // Presses the buttons recorded before the next frame and gives its
    // length; none once the recorded frames are over. Call before each frame.
    std::optional<float> nextFrame();
    const std::string& refusal() const;   // why the run cannot be played on this build; "" when it can
    std::uint32_t framesPlayed() const;   // frames of the level run so far

    void WatchReplay();                   // WATCH REPLAY on the win and game-over dialogs: this run, from its start

    const RunRecord& record() const;       // the run as recorded so far, or the one being played
    bool finished() const;                 // the run has ended
    const RunEnd& end() const;             // how it ended here (while playing: this playing's end)
    RunEnd standing() const;               // the run as it stands now: the level clock, the car, the world
    std::uint64_t seed() const;            // the level's random draws start here

    // What a run of this level with this car would be recorded on; "" when
    // they agree with the run, else what differs, named.
    static std::string differences(const RunRecord& run, const RunRecord& build);

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;  // while a replay is watched: its controls

private:
    struct State;
    void takeCar();
    RunRecord thisBuild();
    void noteEnd();
    void notePoseAndCheckpoint();
    void drawReplayControls(class ReplaySession& session);
    void keepBest();
    std::shared_ptr<State> state_;
};

std::uint64_t worldHash(eng::Engine& engine);  // every awake rigid body's pose and velocities, bit for bit
std::string objectPath(const eng::SceneObject& object);  // "Root/Child/Button"
