/*
 * Computes the axis-aligned box that encloses a transformed box.
 */
#include "platform/core/bounds.h"

#include <algorithm>

namespace eng {

Bounds transformBounds(const Mat4& m, const Bounds& local) {
    // Starts inside out, so the first corner replaces both ends.
    Bounds out{Vec3(1e30f), Vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        // Bits of i choose each axis: 5 takes max x, min y, max z.
        const Vec3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                          (i & 4) ? local.max.z : local.min.z};
        const Vec3 w = Vec3(m * glm::vec4(corner, 1.0f));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

}  // namespace eng
