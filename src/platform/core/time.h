// Time as the game sees it: the frame time (scaled), the game clock, the
// time scale, the fixed step and the frame count.
#pragma once

#include <cstdint>

namespace eng {

class Time {  // the engine fills it each frame; components read it through engine().time()
public:
    static constexpr float kFixedDeltaTime = 0.02f;  // the physics rate: 50 steps a second
    static constexpr int kMaxFixedStepsPerFrame = 8;   // a slow frame never runs more physics than this

    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }  // scaled; the fixed step inside fixed steps
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }  // the real frame time, whatever the time scale
    float fixedDeltaTime() const { return kFixedDeltaTime; }  // the same value as kFixedDeltaTime
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }   // game clock in seconds
    double unscaledTime() const { return unscaledTime_; }  // seconds of real time since the start, paused or not
    float timeScale() const { return timeScale_; }  // 0 pauses the game clock and the physics; 1 is normal
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }  // negative values are taken as 0
    std::uint64_t frameCount() const { return frameCount_; }  // frames begun so far
    bool inFixedStep() const { return inFixedStep_; }  // true during fixedUpdate and the physics step
    // The pace a window keeps where the display does not pace its swaps: at
    // most this many frames a second; 0 draws as fast as it can. Headless
    // runs ignore it (their frame time is given).
    int frameRateCap() const { return frameRateCap_; }
    void setFrameRateCap(int fps) { frameRateCap_ = fps < 0 ? 0 : fps; }  // negative values are taken as 0
    static constexpr int kDefaultFrameRateCap = 60;  // a phone's pace

private:
    friend class Engine;
    float deltaTime_ = 0;  // scaled frame time
    float unscaledDeltaTime_ = 0;  // see unscaledDeltaTime()
    double time_ = 0;              // the game clock at this frame
    double fixedTime_ = 0;         // the game clock at the current fixed step
    double unscaledTime_ = 0;      // see unscaledTime()
    double fixedAccumulator_ = 0;  // scaled time not yet stepped; a slow frame's surplus is dropped
    float timeScale_ = 1;          // see timeScale()
    std::uint64_t frameCount_ = 0; // see frameCount()
    bool inFixedStep_ = false;     // see inFixedStep()
    int frameRateCap_ = kDefaultFrameRateCap;  // see frameRateCap()
};

}  // namespace eng
