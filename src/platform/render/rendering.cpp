/*
 * Keeps a chosen quality level within range and puts the scene look back to its initial values, on
 * one shared settings object.
 */
#include "platform/render/rendering.h"

#include <algorithm>

namespace eng {

void Rendering::setQualityLevel(int level, bool applyExpensiveChanges) {
    // Clamping lets quality() index the table without a check: 9 becomes 5 and -3 becomes 0.
    quality_ = std::clamp(level, 0, kQualityLevelCount - 1);
    applyExpensive_ = applyExpensiveChanges;
    ++qualityVersion_;
}

const char* Rendering::qualityName(int level) {
    return level >= 0 && level < kQualityLevelCount ? kQualityLevels[level].name : "";
}

void Rendering::resetSceneLook() {
    // A fresh object supplies the initial values. The quality fields are not copied, so the chosen
    // level outlives a scene load.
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
