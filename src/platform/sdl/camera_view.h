// Camera helpers in OpenGL terms: a viewport in pixels and the frustum test.
//
// The cameras' own matrices (camera.h) map the left-handed world, z forward,
// straight into OpenGL's clip space, so the renderer uses them as they are.
// Seen through them, a triangle whose cross(b - a, c - a) points at the eye
// winds clockwise on screen: the renderer culls with clockwise front faces.
#pragma once

#include "platform/core/math.h"

namespace eng::sdl {

// A pixel rectangle with the origin at the bottom left, like glViewport's.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner; all in the target's pixels
};
// A camera's viewport from its normalised rectangle, clipped to the target.
PixelRect viewportPixels(Rect normalised, int targetWidth, int targetHeight);

// Clip-space planes of a view-projection matrix; they point inward.
struct Frustum {
    Vec4 planes[6];  // left, right, bottom, top, near, far; not normalised: only a distance's sign counts
};
// From the matrix rows (the fourth plus or minus each of the others), for OpenGL's -w..w clip depth.
Frustum frustumOf(const Mat4& viewProjection);
// True when the box (local bounds under a world matrix) may be inside.
bool intersects(const Frustum& frustum, const Mat4& world, Vec3 localMin, Vec3 localMax);
// True when the world-space box may be inside.
bool intersects(const Frustum& frustum, Vec3 worldMin, Vec3 worldMax);
// The world-space bounding box of local bounds under a matrix.
void worldBounds(const Mat4& world, Vec3 localMin, Vec3 localMax, Vec3& outMin, Vec3& outMax);

}  // namespace eng::sdl
