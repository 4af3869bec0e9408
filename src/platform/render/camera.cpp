/*
 * Turns a camera's pose and lens fields into matrices, point conversions and a visibility test,
 * and picks out the cameras in use. pixelRect is the base: aspect comes from it, and the
 * projection and the screen conversions build on both. The point conversions work out the
 * projection by hand instead of using projectionMatrix, so a change to the field of view, the
 * orthographic size or the mirroring has to be made in projectionMatrix, worldToViewportPoint and
 * screenToWorldPoint alike.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace eng {

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far corner is clamped, not the width, so a viewport that hangs over the edge is cut and
    // not shifted: x -0.25 with width 0.5 covers 0 to 0.25, which is 200 pixels of an 800 pixel
    // screen.
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A viewport without height gets aspect 1, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    // Rotation and position of the camera, inverted: camera space keeps the
    // world's handedness, +z forward.
    const Mat4 world = glm::mat4_cast(transform().rotation());
    // The inverse of a pure rotation is its transpose.
    Mat4 view = glm::transpose(world);
    // The translation must be turned into camera space as well. An unrotated eye at z -10 gives
    // +10 here, so the world's origin lies at depth 10.
    view[3] = glm::vec4(-(Mat3(view) * transform().position()), 1.0f);
    return view;
}

Mat4 Camera::projectionMatrix() const {
    // Left-handed: camera-space z in [near, far] maps to clip z in [-1, 1].
    const float n = nearClipPlane, f = farClipPlane;
    // Matrices are indexed column first, so p[3][2] is the constant added to z.
    Mat4 p(0.0f);
    if (orthographic) {
        const float top = orthographicSize, right = orthographicSize * aspect();
        // Size 5 with aspect 2 shows 20 units across and 10 up.
        p[0][0] = 1 / right;
        p[1][1] = 1 / top;
        p[2][2] = 2 / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1;
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        p[0][0] = 1 / (t * aspect());
        p[1][1] = 1 / t;
        p[2][2] = (f + n) / (f - n);
        // Copies the depth into clip w, so the later division by w makes far things small. At z =
        // n the clip z comes to -n, and divided by w = n that is -1; at z = f it is 1.
        p[2][3] = 1;
        p[3][2] = -2 * f * n / (f - n);
    }
    // Flipping x also reverses the winding of triangles on the screen.
    if (mirrored) p[0][0] = -p[0][0];
    return p;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec3 v = Vec3(viewMatrix() * glm::vec4(world, 1.0f));
    Vec2 ndc;
    if (orthographic) {
        ndc = {v.x / (orthographicSize * aspect()), v.y / orthographicSize};
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // A point in the camera's plane has no projection; keep it finite.
        const float z = std::abs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
        // Behind the camera z is negative, which turns x and y round through the centre, so such a
        // point can still land inside the viewport. Callers have to check the returned depth,
        // which is the unadjusted v.z.
        ndc = {v.x / (z * t * aspect()), v.y / (z * t)};
    }
    if (mirrored) ndc.x = -ndc.x;
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, v.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 vp = worldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

// Undoes worldToScreenPoint. The z of the input is depth along the camera's forward, not distance
// from the eye.
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Rect r = pixelRect();
    // Maps the viewport to -1..1: with r.x 400 and width 400, pixel 600 gives 0. An empty viewport
    // counts as its centre, and the sign takes back the mirroring.
    const float nx = (r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0) * (mirrored ? -1.0f : 1.0f);
    const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
    Vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // The offset grows with depth: at a field of view of 90 degrees t is 1, so the top edge at
        // depth 10 is 10 units up.
        local = {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    }
    return transform().position() + transform().rotation() * local;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    const Vec3 nearPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // One unit of depth further along the same pixel gives the direction. This serves both
    // projections, as the two points of an orthographic view differ only in depth.
    const Vec3 farPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

// Errs towards true: a box outside the volume near one of its corners may lie beyond no single
// plane and still pass.
bool Camera::canSee(const Bounds& world) const {
    // The box against the six planes of the view volume in clip space: it
    // is out only when all eight corners lie beyond one plane.
    const Mat4 vp = projectionMatrix() * viewMatrix();
    glm::vec4 corners[8];
    // The bits of i choose min or max for each axis: i = 5 takes max x, min y and max z.
    for (int i = 0; i < 8; ++i)
        corners[i] = vp * glm::vec4((i & 1) ? world.max.x : world.min.x, (i & 2) ? world.max.y : world.min.y,
                                    (i & 4) ? world.max.z : world.min.z, 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2) {
            // Corners are compared with w instead of being divided by it, so those behind the eye,
            // where w is negative, need no special case.
            bool allOut = true;
            for (const glm::vec4& c : corners)
                if (side * c[axis] <= c.w) {
                    allOut = false;
                    break;
                }
            if (allOut) return false;
        }
    return true;
}

// Depth plays no part here: the first match in the engine's order wins.
Camera* Camera::mainCamera(Engine& engine) {
    for (Camera* c : engine.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(Engine& engine) {
    std::vector<Camera*> out;
    for (Camera* c : engine.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace eng

namespace eng {
// Has to stand before the registration below, because a specialisation must be declared before the
// first use that would instantiate the general template.
template <>
struct FieldValue<CameraClear, void> {
    static constexpr bool isReference = false;
    static void read(CameraClear& v, const nlohmann::json& j, ReferenceResolver&) {
        // The position in the list is the enum's value, so the order must follow CameraClear, here
        // and in write.
        static const char* const names[] = {"sky", "solidColor", "depthOnly", "nothing"};
        if (j.is_string())
            for (int i = 0; i < 4; ++i)
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<CameraClear>(i);
                    return;
                }
        fieldTypeError("\"sky\", \"solidColor\", \"depthOnly\" or \"nothing\"", j);
    }
    static nlohmann::json write(CameraClear v) {
        static const char* const names[] = {"sky", "solidColor", "depthOnly", "nothing"};
        return names[static_cast<int>(v)];
    }
};
}  // namespace eng

using eng::Camera;

EXPORT_COMPONENT(Camera, [](eng::TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("orthographic", &Camera::orthographic);
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("rect", &Camera::rect);
    t.field("depth", &Camera::depth);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("clearColor", &Camera::clearColor);
    t.field("lowDetail", &Camera::lowDetail);
    t.field("refreshInterval", &Camera::refreshInterval);
    t.field("mirrored", &Camera::mirrored);
});
