// Auto quality: chooses the quality level and a resolution factor from the
// frame times the window measures, to hold 60 frames a second.
//
// The choices form one ladder, cheapest first: each quality level at 70 %,
// 85 % and 100 % of its own resolution scale. Frames are judged in windows
// of kWindowFrames. A window is slow when its mean is over 1/59 s and a
// tenth of its frames are late (over 1/50 s): a frame rate capped at the
// display's 60 is not slow, one that falls short of it with uneven frames
// is. Two slow windows in a row step one rung down (one, when its mean is
// over 1/40 s: a machine far too slow gets there sooner); at a level's lowest
// factor the next rung is the level below. Six roomy windows in a row
// (a mean under 1/75 s) step one rung
// up, as far as the top of the ladder: a machine with the room gets the
// better picture. With the
// display's refresh capping the frame rate no window is ever roomy, so after
// kProbeWindows windows that hold 60 fps it tries one rung up all the same.
//
// No flicker: the window after a step is not judged (a new level compiles
// shaders, a new size makes new targets), and a step up that is followed by
// a step down within kFailWindows windows doubles the wait before the next
// step up (up to 16 times). Frames over kStallSeconds (a scene load, a
// debugger) start the window again instead of counting.
#pragma once

#include <cstdint>

namespace eng {

class AutoQuality {
public:
    static constexpr int kWindowFrames = 30;
    static constexpr int kSlowWindows = 2;     // in a row, for a step down
    static constexpr int kRoomyWindows = 6;    // in a row, for a step up
    static constexpr int kProbeWindows = 40;   // holding 60 fps, for a try one rung up
    static constexpr int kFailWindows = 4;     // a step down this soon after a step up counts the step up as failed
    static constexpr int kMaxBackOff = 16;     // the longest wait is this many times the first
    static constexpr float kTargetSeconds = 1.0f / 60.0f;
    static constexpr float kSlowSeconds = 1.0f / 59.0f;   // a slow window's mean is above this
    static constexpr float kLateSeconds = 1.0f / 50.0f;   // a late frame takes longer
    static constexpr float kFarTooSlowSeconds = 1.0f / 40.0f;  // one window this slow is enough for a step down
    static constexpr int kLateFrames = kWindowFrames / 10;  // a slow window has this many late frames or more
    static constexpr float kRoomySeconds = 1.0f / 75.0f;  // a roomy window's mean is below this
    static constexpr float kStallSeconds = 0.25f;
    static constexpr int kFactorSteps = 3;  // rungs a level has
    static constexpr float kFactors[kFactorSteps] = {0.7f, 0.85f, 1.0f};  // of the level's resolution scale

    // Starts on `level` (clamped to the quality levels) at its full resolution.
    explicit AutoQuality(int level);

    // One frame's time in seconds; true when the choice changed with it.
    bool addFrame(float seconds);

    int level() const { return rung_ / kFactorSteps; }                 // the quality level chosen
    float resolutionFactor() const { return kFactors[rung_ % kFactorSteps]; }  // on that level's resolution scale
    int rung() const { return rung_; }  // 0 (Very Low at 70 %) up to the top (Ultra at full resolution)

private:
    void judge(float meanSeconds, int lateFrames);  // a window's verdict
    void step(int by);             // one rung down (-1) or up (+1), within the ladder

    int rung_ = 0;
    int frames_ = 0;        // in the window so far
    double sum_ = 0;        // of their times
    int late_ = 0;          // of them late
    bool settling_ = true;  // the window after a step is not judged
    int slow_ = 0, roomy_ = 0, holding_ = 0;  // windows in a row of each kind
    int sinceUp_ = -1;      // windows since the last step up; -1: none to judge
    int backOff_ = 1;       // the waits for a step up are multiplied by this
};

}  // namespace eng
