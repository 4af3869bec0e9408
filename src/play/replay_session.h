// Watching a recorded run in the game (WATCH REPLAY on the win and
// game-over dialogs): the level starts over and plays the run by its
// recorded frames, inputs and presses, at x0.5 to x4 or paused, from the
// chase, top or cinematic view, with a scrubber. Going back re-runs the
// level from its start to that frame unseen, as fast as the machine goes.
//
// While a session runs, the store holds its writes (nothing of the replay
// is paid or kept) and the level's own buttons take no presses but the
// recorded ones. Ending it goes back to the level selection.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "play/run_record.h"

class ReplaySession : public eng::FrameScheduler {
public:
    static constexpr float kSpeeds[] = {0.5f, 1, 2, 4};

    static void begin(eng::Engine& engine, RunRecord run);  // starts watching the run, in place of the level
    static ReplaySession* of(eng::Engine& engine);           // the session running, or null
    void end(eng::Engine& engine);                           // stops it: the store as before, the level selection

    const RunRecord& run() const { return run_; }
    std::uint32_t frame() const;                             // frames played so far
    std::uint32_t frames() const { return static_cast<std::uint32_t>(run_.frameTimes.size()); }
    void seek(std::uint32_t frame);                          // shows that frame next (backwards: re-run unseen)
    float speed = 1;                                         // one of kSpeeds
    bool paused = false;
    std::string view = "chase";                              // "chase", "top" or "cinematic"
    void showView(eng::Engine& engine, const std::string& which);  // switches the level's camera

    bool runFrames(eng::Engine& engine, float measured) override;

    // Puts the level's camera on a view of the player's car: the camera
    // manager's chase or top view, or the roadside cinematic camera.
    static void applyView(eng::Engine& engine, const std::string& which);

private:
    void restart(eng::Engine& engine);
    RunRecord run_;
    bool restartPending_ = true;
    std::optional<std::uint32_t> target_;
    double owed_ = 0;  // recorded seconds the shown time is ahead of the played frames
    bool viewShown_ = false;
};
