/*
 * Sets the quality level, the automatic resolution factor and the scene's look; quality changes
 * bump a counter that renderers compare, while resetting the look leaves the quality and the
 * counter as they are.
 */
#include "platform/render/rendering.h"

#include <algorithm>

namespace eng {

void Rendering::setQualityLevel(int level, bool applyExpensiveChanges) {
    quality_ = std::clamp(level, 0, kQualityLevelCount - 1);
    applyExpensive_ = applyExpensiveChanges;
    ++qualityVersion_;
}

void Rendering::setAutoQuality(bool on) {
    if (on == auto_) return;
    auto_ = on;
    factor_ = 1;
    ++qualityVersion_;
}

void Rendering::setAutoChoice(int level, float resolutionFactor) {
    auto_ = true;
    const float factor = std::clamp(resolutionFactor, 0.1f, 1.0f);
    // Compares the clamped values, so a window repeating its choice bumps nothing: at level 5 and
    // factor 1, a call with level 7 and factor 1.5 returns here.
    if (std::clamp(level, 0, kQualityLevelCount - 1) == quality_ && factor == factor_) return;
    factor_ = factor;
    setQualityLevel(level, true);
}

const char* Rendering::qualityName(int level) {
    return level >= 0 && level < kQualityLevelCount ? kQualityLevels[level].name : "";
}

void Rendering::resetSceneLook() {
    const Rendering defaults;
    fog = defaults.fog;
    ambientLight = defaults.ambientLight;
    ambientIntensity = defaults.ambientIntensity;
    sunDirection = defaults.sunDirection;
    sunColor = defaults.sunColor;
    sunIntensity = defaults.sunIntensity;
    skyColor = defaults.skyColor;
    horizonColor = defaults.horizonColor;
}

}  // namespace eng
