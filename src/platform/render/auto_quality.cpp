/*
 * Turns a stream of frame times into moves on the quality ladder. addFrame gathers a window, judge
 * adds its verdict to the running streaks, and step moves the rung and clears those streaks.
 */
#include "platform/render/auto_quality.h"

#include <algorithm>

#include "platform/render/rendering.h"

namespace eng {

namespace {
constexpr int kTopRung = kQualityLevelCount * AutoQuality::kFactorSteps - 1;
}

AutoQuality::AutoQuality(int level)
    : rung_(std::clamp(level, 0, kQualityLevelCount - 1) * kFactorSteps + kFactorSteps - 1) {}

bool AutoQuality::addFrame(float seconds) {
    if (seconds > kStallSeconds) {
        frames_ = late_ = 0;
        sum_ = 0;
        return false;
    }
    sum_ += seconds;
    if (seconds > kLateSeconds) ++late_;
    if (++frames_ < kWindowFrames) return false;
    const float mean = static_cast<float>(sum_ / frames_);
    const int late = late_;
    frames_ = late_ = 0;
    sum_ = 0;
    const int before = rung_;
    if (settling_) settling_ = false;
    else judge(mean, late);
    return rung_ != before;
}

void AutoQuality::judge(float meanSeconds, int lateFrames) {
    // The settling window is not counted, so a step down in any of the next four judged windows
    // marks the step up as failed; at the fifth it has held.
    if (sinceUp_ >= 0 && ++sinceUp_ > kFailWindows) sinceUp_ = -1;  // the last step up held
    const bool slow = meanSeconds > kSlowSeconds && lateFrames >= kLateFrames;
    slow_ = slow ? slow_ + 1 : 0;
    roomy_ = meanSeconds < kRoomySeconds ? roomy_ + 1 : 0;
    holding_ = !slow ? holding_ + 1 : 0;
    if (slow_ >= (meanSeconds > kFarTooSlowSeconds ? 1 : kSlowWindows)) {
        // After one failure a step up needs 12 roomy windows or 80 holding ones.
        if (sinceUp_ >= 0) backOff_ = std::min(backOff_ * 2, kMaxBackOff);  // that step up did not hold
        sinceUp_ = -1;
        step(-1);
    } else if (roomy_ >= kRoomyWindows * backOff_ || holding_ >= kProbeWindows * backOff_) {
        const int before = rung_;
        step(+1);
        if (rung_ != before) sinceUp_ = 0;
    }
}

void AutoQuality::step(int by) {
    const int next = std::clamp(rung_ + by, 0, kTopRung);
    slow_ = roomy_ = holding_ = 0;
    if (next == rung_) return;
    rung_ = next;
    settling_ = true;
}

}  // namespace eng
