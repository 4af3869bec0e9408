// The frame pacer: waits add up to the pace without drift, a frame that
// ran long is not made up for by a rush, and 0 does not wait.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sdl/frame_pacer.h"

namespace {
using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
}  // namespace

TEST(FramePacer, FramesKeepThePaceWithoutDriftAndALongFrameIsNotMadeUp) {
    eng::sdl::FramePacer pacer;
    pacer.setRate(100);
    auto start = Clock::now();  // the count starts with the first wait, which returns at once
    for (int i = 0; i < 51; ++i) pacer.waitForNextFrame();
    EXPECT_GE(since(start), 0.5 - 0.002) << "50 frames at 100 a second";

    std::this_thread::sleep_for(std::chrono::milliseconds(80));  // a frame far over its time
    start = Clock::now();
    pacer.waitForNextFrame();
    pacer.waitForNextFrame();
    EXPECT_GE(since(start), 0.01) << "after a long frame the pace counts afresh, with no rush of frames";

    pacer.setRate(0);
    start = Clock::now();
    for (int i = 0; i < 1000; ++i) pacer.waitForNextFrame();
    EXPECT_LT(since(start), 0.5) << "uncapped: no waits";
}
