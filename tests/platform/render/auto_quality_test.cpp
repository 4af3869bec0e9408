// Auto quality's controller: frame-time sequences and the choices they lead to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/auto_quality.h"
#include "platform/render/rendering.h"

namespace {

using eng::AutoQuality;

constexpr int kMedium = 2;
constexpr int kMediumFull = kMedium * AutoQuality::kFactorSteps + 2;  // Medium at full resolution
constexpr int kWindow = AutoQuality::kWindowFrames;

struct Outcome {
    int finalRung = 0;
    int changes = 0;
    int framesAbove = 0;  // frames spent above the rung given to run()
};

// Feeds `frames` frames whose time the machine model gives for the current rung and frame.
Outcome run(int startLevel, int frames, const std::function<float(int rung, int frame)>& machine, int watchAbove = 99) {
    AutoQuality quality(startLevel);
    Outcome r;
    for (int i = 0; i < frames; ++i) {
        if (quality.rung() > watchAbove) ++r.framesAbove;
        if (quality.addFrame(machine(quality.rung(), i))) ++r.changes;
    }
    r.finalRung = quality.rung();
    return r;
}

struct Case {
    const char* name;
    int startLevel;
    int frames;
    std::function<float(int, int)> machine;
    int finalRung;
    int changes;
};

TEST(AutoQuality, FrameTimesLeadToTheseChoices) {
    const auto fixed = [](float ms) { return [ms](int, int) { return ms / 1000; }; };
    const std::vector<Case> cases{
        // Between the thresholds: nothing to do for 30 windows.
        {"holding at 14 ms", kMedium, 30 * kWindow, fixed(14), kMediumFull, 0},
        // Far too slow: one settling window, then a step for every slow window and the settling one after it,
        // down to the bottom of the ladder.
        {"slow at 40 ms", kMedium, 20 * kWindow, fixed(40), 0, kMediumFull},
        // Slow, not far too slow: a step for every two slow windows and the settling one.
        {"slow at 22 ms", kMedium, 20 * kWindow, fixed(22), kMediumFull - 6, 6},
        // A settling window and six roomy ones per step up.
        {"roomy at 8 ms", kMedium, 30 * kWindow, fixed(8), kMediumFull + 4, 4},
        // At the bottom of the ladder it stays, however slow.
        {"the bottom", 0, 40 * kWindow, fixed(60), 0, 2},
        // Stalls (a scene load) do not count: 10 ms frames with a half-second stall every 20.
        {"stalls ignored", kMedium, 40 * kWindow, [](int, int i) { return i % 20 == 19 ? 0.5f : 0.010f; }, kMediumFull, 0},
        // Short of 60 with uneven frames (12 and 24 ms in turn, half of them late): down.
        {"uneven at 18 ms", kMedium, 9 * kWindow, [](int, int i) { return i % 2 ? 0.024f : 0.012f; }, kMediumFull - 3, 3},
        // Short of 60 but even (17.5 ms, none late): not worth a step.
        {"even at 17.5 ms", kMedium, 30 * kWindow, fixed(17.5f), kMediumFull, 0},
        // A display's refresh caps it at 60: no window is roomy, so it tries one rung up
        // after 40 windows that hold, and keeps it while the rung still holds.
        {"capped by the display", kMedium, 45 * kWindow, fixed(16.7f), kMediumFull + 1, 1},
        // Far too slow, then the machine frees up: five rungs down, then seven up
        // (past where it started: there is room).
        {"load comes and goes", kMedium, 60 * kWindow,
         [](int, int i) { return i < 10 * kWindow ? 0.040f : 0.008f; }, kMediumFull + 2, 12},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.startLevel, c.frames, c.machine);
        EXPECT_EQ(r.finalRung, c.finalRung) << c.name;
        EXPECT_EQ(r.changes, c.changes) << c.name;
    }
}

TEST(AutoQuality, ARungThatCannotHoldIsTriedLessAndLessOften) {
    // Roomy at Medium, far too slow one rung up: each failed try doubles the wait.
    const auto machine = [](int rung, int) { return rung > kMediumFull ? 0.030f : 0.008f; };
    const Outcome r = run(kMedium, 400 * kWindow, machine, kMediumFull);
    EXPECT_EQ(r.finalRung, kMediumFull);
    // Tries after about 7, 23, 51, 103 and 203 windows, then every 99 (the longest wait):
    // each try costs three windows up there.
    EXPECT_LE(r.changes, 16);
    EXPECT_LE(r.framesAbove, 24 * kWindow);
    EXPECT_GE(r.changes, 8);  // it does keep trying
}

TEST(AutoQuality, TheLadder) {
    AutoQuality top(eng::kQualityLevelCount - 1);
    EXPECT_EQ(top.level(), eng::kQualityLevelCount - 1);
    EXPECT_FLOAT_EQ(top.resolutionFactor(), 1.0f);
    const AutoQuality clamped(99);
    EXPECT_EQ(clamped.rung(), top.rung());
    AutoQuality low(1);
    // Down from Low at full resolution: 85 %, 70 %, then Very Low at full resolution.
    std::vector<std::pair<int, float>> seen;
    for (int i = 0; i < 12 * kWindow; ++i)
        if (low.addFrame(0.05f)) seen.emplace_back(low.level(), low.resolutionFactor());
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(1, 0.85f));
    EXPECT_EQ(seen[1], std::make_pair(1, 0.7f));
    EXPECT_EQ(seen[2], std::make_pair(0, 1.0f));
}

TEST(AutoQuality, TheEngineKeepsTheChoiceUntilThePlayerChooses) {
    eng::Rendering look;
    look.setQualityLevel(2);
    EXPECT_FALSE(look.autoQuality());
    look.setAutoQuality(true);
    const auto version = look.qualityVersion();
    look.setAutoChoice(2, 1.0f);
    EXPECT_EQ(look.qualityVersion(), version) << "the same choice is no change";
    look.setAutoChoice(1, 0.85f);
    EXPECT_EQ(look.qualityLevel(), 1);
    EXPECT_FLOAT_EQ(look.resolutionFactor(), 0.85f);
    EXPECT_GT(look.qualityVersion(), version);
    look.setAutoQuality(false);
    EXPECT_FLOAT_EQ(look.resolutionFactor(), 1.0f) << "off, the level's own resolution";
}

}  // namespace
