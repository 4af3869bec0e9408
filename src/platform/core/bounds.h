// An axis-aligned box in world units.
#pragma once

#include "platform/core/math.h"

namespace eng {

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

// The world box around local bounds under a matrix (all eight corners).
Bounds transformBounds(const Mat4& m, const Bounds& local);

}  // namespace eng
