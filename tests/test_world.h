// What every test world starts from: a fresh program (the class-level
// fields back at their start values, then a new engine with its console
// quiet), run for N frames or for S seconds of game time. Seconds become
// frames by one rule, framesFor().
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/program_start.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"

namespace test_world {

inline constexpr float kFrameTime = 1.0f / 60.0f;  // the headless default

// The frames S seconds take at a frame time: the fewest whose game time
// reaches S. A thousandth of a frame is forgiven, so a time that float
// frames fall a hair short of (0.25 s at 1/60 s) costs no extra frame.
inline int framesFor(double seconds, float frameTime = kFrameTime) {
    return std::max(0, static_cast<int>(std::ceil(seconds / frameTime - 1e-3)));
}

// The config of a fresh program: the class-level fields are reset first, so
// an engine made from it starts as a new process would.
inline eng::EngineConfig freshProgram(eng::EngineConfig config = {}) {
    eng::resetProgramState();
    return config;
}

// The gameplay scene (build index 3) started on a designed level with a
// vehicle, as the level selection starts it, and run for its first frame.
inline bool startDesignedLevel(eng::Engine& engine, int level, int vehicle = 1) {
    engine.store().setInt("VehicleType", vehicle);
    engine.store().setInt("level", level);
    if (!engine.loadSceneNow(3)) return false;
    engine.runFrame(kFrameTime);
    return true;
}

struct TestWorld {
    eng::Engine engine;
    float frameTime = kFrameTime;  // a test may change it between frames

    explicit TestWorld(eng::EngineConfig config = {}) : engine(freshProgram(std::move(config))) {
        engine.log().setConsole(false);
    }
    virtual ~TestWorld() = default;
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(frameTime);
            afterFrame();
        }
    }
    void seconds(double s) { frames(framesFor(s, frameTime)); }

protected:
    virtual void afterFrame() {}  // what a world checks after each frame
};

}  // namespace test_world
