// Keeps a window's frames to a pace where the display does not: after each
// frame it waits for that frame's deadline, one period after the last one,
// so the pace holds over time without drift. It sleeps most of the wait
// and spins the last moment, as sleeps overshoot by a scheduler's tick. A
// frame that overran its deadline by more than a period starts the count
// afresh from its end, neither rushing to catch up nor waiting on top.
#pragma once

#include <chrono>

namespace eng::sdl {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    void setRate(int fps);    // frames a second from the next wait; 0 does not wait at all
    int rate() const { return fps_; }  // as set
    void waitForNextFrame();  // returns at the deadline of the frame just finished (at once when uncapped)

private:
    int fps_ = 0;                 // see rate()
    Clock::time_point deadline_;  // when the frame being drawn may end; unset until the first wait
    bool started_ = false;        // deadline_ holds a frame's deadline
};

}  // namespace eng::sdl
