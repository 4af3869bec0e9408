/*
 * Turns a camera's normalised rectangle into a pixel viewport, and tests whether boxes can be seen
 * through a view-projection matrix. The planes taken from that matrix face inward, and a box under
 * a world matrix is first widened to an axis-aligned world box, then tested against them.
 */
#include "platform/sdl/camera_view.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

PixelRect viewportPixels(Rect n, int screenWidth, int screenHeight) {
    const float x0 = std::clamp(n.x, 0.0f, 1.0f), y0 = std::clamp(n.y, 0.0f, 1.0f);
    const float x1 = std::clamp(n.x + n.width, 0.0f, 1.0f), y1 = std::clamp(n.y + n.height, 0.0f, 1.0f);
    PixelRect p;
    p.x = static_cast<int>(std::lround(x0 * static_cast<float>(screenWidth)));
    p.y = static_cast<int>(std::lround(y0 * static_cast<float>(screenHeight)));
    // Width is the difference of two rounded edges, so neighbouring views meet without a gap:
    // halves of 1001 pixels become 0 to 501 and 501 to 1001.
    p.width = static_cast<int>(std::lround(x1 * static_cast<float>(screenWidth))) - p.x;
    p.height = static_cast<int>(std::lround(y1 * static_cast<float>(screenHeight))) - p.y;
    return p;
}

Frustum frustumOf(const Mat4& m) {
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Frustum f;
    // A point is inside when -w <= x <= w, hence w + x >= 0 and w - x >= 0; y and z follow alike.
    // The planes stay unnormalised, as only the sign is used.
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    return f;
}

void worldBounds(const Mat4& world, Vec3 localMin, Vec3 localMax, Vec3& outMin, Vec3& outMax) {
    // Arvo's method: each matrix column widens the box by its extremes.
    const Vec3 t(world[3]);
    outMin = outMax = t;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const float a = world[c][r] * localMin[c], b = world[c][r] * localMax[c];
            // A negative factor swaps the ends: -2 over 1 to 3 gives -6 to -2.
            outMin[r] += std::min(a, b);
            outMax[r] += std::max(a, b);
        }
}

bool intersects(const Frustum& frustum, const Mat4& world, Vec3 localMin, Vec3 localMax) {
    Vec3 lo, hi;
    worldBounds(world, localMin, localMax, lo, hi);
    return intersects(frustum, lo, hi);
}

bool intersects(const Frustum& frustum, Vec3 lo, Vec3 hi) {
    for (const Vec4& p : frustum.planes) {
        // The box corner furthest along the plane's normal.
        const Vec3 far{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
        // If even this corner is behind one plane, the whole box is outside. A box passing all six
        // may still miss the frustum near its edges.
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
    }
    return true;
}

}  // namespace eng::sdl
