#include "platform/sdl/frame_pacer.h"

#include <thread>

namespace eng::sdl {

namespace {
// Sleeps end up to a tick late on a loaded machine: the last part of a wait is spun.
constexpr auto kSpinPart = std::chrono::microseconds(1500);
}  // namespace

void FramePacer::setRate(int fps) {
    if (fps == fps_) return;
    fps_ = fps < 0 ? 0 : fps;
    started_ = false;  // a new pace counts from the next frame
}

void FramePacer::waitForNextFrame() {
    if (fps_ == 0) return;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
    const auto now = Clock::now();
    if (!started_ || now - deadline_ > period) {
        // The first frame, or one that ran far over: it ends now, and the next deadline counts from here.
        deadline_ = now;
        started_ = true;
        return;
    }
    deadline_ += period;
    if (deadline_ - Clock::now() > kSpinPart) std::this_thread::sleep_until(deadline_ - kSpinPart);
    while (Clock::now() < deadline_) std::this_thread::yield();
}

}  // namespace eng::sdl
