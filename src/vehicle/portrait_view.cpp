#include "vehicle/portrait_view.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace vehicle {

float portraitFieldOfView(float landscapeFieldOfView, float aspect) {
    if (aspect >= 1 || aspect <= 0) return landscapeFieldOfView;
    // tan(v/2) * aspect is the half-width the screen spans: keep a 16:9 screen's.
    const float halfWidth = std::tan(glm::radians(landscapeFieldOfView) / 2) * kLandscapeAspect;
    const float wanted = glm::degrees(2 * std::atan(halfWidth / aspect));
    return std::clamp(wanted, landscapeFieldOfView, std::max(landscapeFieldOfView, kMaxPortraitFieldOfView));
}

}  // namespace vehicle
