// The camera shake: decaying periods on the game clock, random shakes within
// their ranges, restarts that swing about the first pose, continuous shakes,
// stopping before any shake, and the "shake" button.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/vibration.h"
#include "controls_world.h"

using controls_test::ControlsWorld;

namespace {

struct ShakeWorld : ControlsWorld {
    ShakeWorld() : ControlsWorld("display_cameras.json") { frameTime = 0.001f; }
    Vibration& quiet = component<Vibration>("Quiet");
    eng::Vec3 local(const std::string& path) { return object(path).transform().localPosition(); }

    // The peaks of the positive swings of one axis of the offset from
    // `origin`, and the seconds from the first swing's start to the second's.
    // A period ends on the first frame past its full turn, a frame already a
    // hair into the next swing: after the last period that hair is a blip
    // of a few percent of the last swing, not a swing of its own.
    struct Trace {
        std::vector<float> peaks;
        float firstPeriod = 0;
    };
    Trace trace(const std::string& path, eng::Vec3 origin, int axis, float seconds) {
        Trace t;
        float previous = 0;
        float peak = 0;
        int swingStarts = 0;
        const int n = static_cast<int>(seconds / frameTime);
        for (int i = 0; i < n; ++i) {
            frames(1);
            const float v = (local(path) - origin)[axis];
            if (previous <= 0 && v > 0) {  // a new positive swing
                if (swingStarts == 1) t.firstPeriod = static_cast<float>(i) * frameTime;
                ++swingStarts;
                if (peak > 0) t.peaks.push_back(peak);
                peak = 0;
            }
            peak = std::max(peak, v);
            previous = v;
        }
        const bool blip = !t.peaks.empty() && peak < 0.2f * t.peaks.back();
        if (peak > 0 && !blip) t.peaks.push_back(peak);
        return t;
    }
};

}  // namespace

TEST(CameraShake, AmplitudesHalveEachPeriodAndTheObjectEndsExactlyWhereItStarted) {
    ShakeWorld world;  // "Shaker" began on creation: 0.5 up, 8 periods of about 0.105 s
    const ShakeWorld::Trace t = world.trace("Shaker", {1, 2, 3}, 1, 1.5f);
    ASSERT_EQ(t.peaks.size(), 8u);
    float expected = 0.5f;
    for (float peak : t.peaks) {
        EXPECT_NEAR(peak, expected, expected * 0.01f);
        expected *= 0.5f;
    }
    EXPECT_EQ(world.local("Shaker"), eng::Vec3(1, 2, 3));
}

TEST(CameraShake, RandomShakesStayWithinTheirRanges) {
    for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE(trial);
        ShakeWorld world;
        world.quiet.StartShakingRandom(0.1f, 0.2f, 0, 0);
        const ShakeWorld::Trace t = world.trace("Quiet", {4, 5, 6}, 0, 2.0f);
        // 8 periods plus a draw from -2 to 1; the first swing's amplitude, and
        // a speed of 60 times 0.8 to 1.2 (a period of 2 pi / speed, plus at
        // most one frame).
        EXPECT_GE(t.peaks.size(), 6u);
        EXPECT_LE(t.peaks.size(), 9u);
        ASSERT_FALSE(t.peaks.empty());
        EXPECT_GE(t.peaks[0], 0.1f * 0.999f);
        EXPECT_LE(t.peaks[0], 0.2f);
        EXPECT_GE(t.firstPeriod, 2 * 3.14159f / 72 - 0.002f);
        EXPECT_LE(t.firstPeriod, 2 * 3.14159f / 48 + 0.002f);
        EXPECT_EQ(world.local("Quiet"), eng::Vec3(4, 5, 6));
    }
}

TEST(CameraShake, ARestartMidShakeSwingsAboutTheFirstPose) {
    ShakeWorld world;
    const eng::Quat rotation = world.object("Quiet").transform().localRotation();
    world.quiet.StartShaking();
    world.frames(20);  // a fifth of the way into the first period: displaced
    ASSERT_GT(world.local("Quiet").x - 4, 0.1f);
    world.quiet.StartShaking();
    // The new shake took the pose the first one found: its swings peak about 4.
    const ShakeWorld::Trace t = world.trace("Quiet", {4, 5, 6}, 0, 1.5f);
    ASSERT_FALSE(t.peaks.empty());
    EXPECT_NEAR(t.peaks[0], 0.2f, 0.002f);
    EXPECT_EQ(world.local("Quiet"), eng::Vec3(4, 5, 6));
    EXPECT_NEAR(std::abs(glm::dot(world.object("Quiet").transform().localRotation(), rotation)), 1.0f, 1e-6f);
}

TEST(CameraShake, AContinuousShakeGoesOnUntilStoppedAndStoppingPutsTheObjectBackAtOnce) {
    ShakeWorld world;
    world.quiet.shakeContinuous = true;
    world.quiet.StartShaking();
    const ShakeWorld::Trace t = world.trace("Quiet", {4, 5, 6}, 0, 1.5f);
    EXPECT_GT(t.peaks.size(), 8u);  // past the count
    world.frames(25);
    EXPECT_NE(world.local("Quiet"), eng::Vec3(4, 5, 6));
    world.quiet.StopShaking();
    EXPECT_EQ(world.local("Quiet"), eng::Vec3(4, 5, 6));
    world.frames(50);
    EXPECT_EQ(world.local("Quiet"), eng::Vec3(4, 5, 6));
}

TEST(CameraShake, StoppingBeforeAnyShakeLeavesAValidPoseInPlace) {
    ShakeWorld world;
    const eng::Quat rotation = world.object("Quiet").transform().localRotation();
    world.quiet.StopShaking();
    world.frames(1);
    EXPECT_EQ(world.local("Quiet"), eng::Vec3(4, 5, 6));
    const eng::Quat after = world.object("Quiet").transform().localRotation();
    EXPECT_FALSE(std::isnan(after.w));
    EXPECT_NEAR(std::abs(glm::dot(after, rotation)), 1.0f, 1e-6f);
}

TEST(CameraShake, TheShakeButtonStartsAShake) {
    ShakeWorld world;
    world.frameTime = 1.0f / 60;
    world.frames(1);
    // Two components draw "shake" in the bottom-right corner (the medium
    // rectangle ad has the bottom left); a click there
    // (pointer pixels from the bottom left) presses both.
    int buttons = 0;
    for (const eng::OverlayCall& c : world.overlay().lastFrame())
        if (c.kind == eng::OverlayCall::Button && c.text == "shake") {
            ++buttons;
            EXPECT_EQ(c.rect, (eng::Rect{0.75f * 1280, 0.8f * 720, 0.15f * 1280, 0.15f * 720}));  // braces: clang 14 has no Rect(...) for aggregates
        }
    EXPECT_EQ(buttons, 2);
    const eng::Vec2 click{0.8f * 1280, 720 - 0.85f * 720};
    world.input().pointerDown(0, click);
    world.frames(1);
    world.input().pointerUp(0, click);
    world.frames(3);
    EXPECT_NE(world.local("Quiet"), eng::Vec3(4, 5, 6));
}
