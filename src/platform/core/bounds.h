// An axis-aligned box in world units.
#pragma once

#include "platform/core/math.h"

namespace eng {

struct Bounds {  // min and max corners; a point on a face is inside
    Vec3 min{0, 0, 0};  // the corner with the smallest coordinates
    Vec3 max{0, 0, 0};  // the corner with the largest
    Vec3 center() const { return (min + max) * 0.5f; }  // the middle of the box
    Vec3 size() const { return max - min; }  // the full extent on each axis, not the half
    bool contains(Vec3 p) const {  // faces included
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

// The world box around local bounds under a matrix (all eight corners).
Bounds transformBounds(const Mat4& m, const Bounds& local);

}  // namespace eng
