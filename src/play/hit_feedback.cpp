/*
 * Compares the chances with the count seen on the previous update; a drop sets sinceHit_ back to
 * zero. apply() derives both the flash and the heart pulse from that one clock, so a new hit
 * during a fade simply restarts both.
 */
#include "play/hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "play/game_play_controller.h"

namespace {
constexpr float kFlashAlpha = 0.85f;  // the strips' alpha at the moment of the hit
}

void HitFeedback::start() {
    // Taking the present count keeps a difference left from before this start from being read as a
    // hit.
    chancesSeen_ = GamePlayController::Chances;
    // A time far beyond both durations, so the flash and the pulse count as finished.
    sinceHit_ = 1e9f;
    hits = 0;
    apply();
}

void HitFeedback::update() {
    const int chances = GamePlayController::Chances;
    if (chances < chancesSeen_) {
        // Two chances lost in one frame add two to hits, yet the sound is started once.
        hits += chancesSeen_ - chances;
        sinceHit_ = 0;
        if (HitSound) HitSound->Play();
    } else {
        sinceHit_ += engine().time().deltaTime();
    }
    chancesSeen_ = chances;
    apply();
}

void HitFeedback::apply() {
    // Example: 0.3 s into a 0.6 s flash the level is 0.5 and the strips' alpha 0.425. A duration
    // of zero turns the effect off without dividing by it.
    flashLevel = flashSeconds > 0 ? std::clamp(1.0f - sinceHit_ / flashSeconds, 0.0f, 1.0f) : 0.0f;
    // One swell and back: a half sine over the pulse time.
    const float p = pulseSeconds > 0 ? sinceHit_ / pulseSeconds : 1.0f;
    // Half-way through the pulse the sine is 1 and the scale equals pulseScale; once the time is
    // up it is exactly 1.
    heartsScale = p < 1.0f ? 1.0f + (pulseScale - 1.0f) * std::sin(p * 3.14159265f) : 1.0f;
    for (eng::Image* strip : EdgeFlash) {
        if (!strip) continue;
        strip->color.a = kFlashAlpha * flashLevel;
        // A fully faded strip is switched off rather than left active at zero alpha.
        strip->gameObject().setActive(flashLevel > 0);
    }
    if (Hearts) Hearts->transform().setLocalScale({heartsScale, heartsScale, 1});
}

EXPORT_COMPONENT(HitFeedback, [](eng::TypeBuilder<HitFeedback>& t) {
    t.field("EdgeFlash", &HitFeedback::EdgeFlash);
    t.field("Hearts", &HitFeedback::Hearts);
    t.field("HitSound", &HitFeedback::HitSound);
    t.field("flashSeconds", &HitFeedback::flashSeconds);
    t.field("pulseSeconds", &HitFeedback::pulseSeconds);
    t.field("pulseScale", &HitFeedback::pulseScale);
    t.field("hits", &HitFeedback::hits);
    t.field("flashLevel", &HitFeedback::flashLevel);
    t.field("heartsScale", &HitFeedback::heartsScale);
});
