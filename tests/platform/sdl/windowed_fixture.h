// What every windowed test (Windowed.*) shares: the fixture that skips
// without a display (and fails under the CTest entry, which promises one),
// and a screenshot folder of the test process's own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdl/window_app.h"

// Screenshots go to a folder of this process's own: several checkouts run
// these tests at once on one machine, and the same file name would race.
inline std::filesystem::path shotDir() {
    const auto dir = std::filesystem::temp_directory_path() / ("parking_window_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

class Windowed : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // a machine without a sound card still opens a device
        if (eng::sdl::displayAvailable()) return;
        // The CTest entry under xvfb-run must not pass by skipping.
        if (std::getenv("PARKING_REQUIRE_DISPLAY")) FAIL() << "no display although one was promised";
        GTEST_SKIP() << "no display (the windowed.screenshot test runs these under xvfb-run)";
    }
};
