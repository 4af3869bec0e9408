// A camera: a perspective (or orthographic) view from its object's pose,
// looking along the object's forward (+z) with +y up, drawn into a
// viewport of the screen given in fractions.
//
// Screen points are pixels with the origin at the bottom left, y upward,
// in whole-screen coordinates (a viewport that is not the full screen
// gives points inside its own rectangle).
#pragma once

#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Engine;

struct Ray {  // a half line in world space
    Vec3 origin{0, 0, 0};  // world
    Vec3 direction{0, 0, 1};                  // unit length
    Vec3 pointAt(float distance) const { return origin + direction * distance; }  // distance in world units along the ray
};

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };  // what the camera's viewport shows before the world is drawn

class Camera : public Component {  // a view of the world into a part of the screen; the object's pose is the eye
public:
    float fieldOfView = 60;                   // vertical, degrees
    float nearClipPlane = 0.3f;  // world units from the eye; nearer is not drawn
    float farClipPlane = 1000;  // world units; farther is not drawn
    bool orthographic = false;  // true: parallel projection sized by orthographicSize
    float orthographicSize = 5;               // half the view's height in world units
    Rect rect{0, 0, 1, 1};                    // viewport: x, y, width, height as fractions, origin bottom left
    float depth = 0;                          // drawing order: lower first, higher on top
    CameraClear clearFlags = CameraClear::Sky;  // see CameraClear
    Color clearColor{0.19f, 0.30f, 0.47f, 1};       // for SolidColor
    // A cheap view (a map, a mirror): the coarse car meshes, no parts smaller
    // than half a metre.
    bool lowDetail = false;
    int refreshInterval = 1;                  // drawn every this many frames, the last picture shown between
    bool mirrored = false;                    // the view flipped left to right, as a mirror shows it

    Rect pixelRect() const;                   // the viewport in screen pixels (bottom-left origin)
    float aspect() const;                     // viewport width / height
    // Pixel position of a world point; z is its depth along the camera's
    // forward in world units (negative behind the camera).
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;   // x, y in 0..1 of the viewport; z as above
    Ray screenPointToRay(Vec2 screen) const;        // from the near plane through the pixel
    Vec3 screenToWorldPoint(Vec3 screen) const;     // pixel and depth back to the world
    bool canSee(const Bounds& world) const;         // the box meets the view volume

    Mat4 viewMatrix() const;                  // world to camera space (left-handed, +z forward)
    Mat4 projectionMatrix() const;            // camera space to clip space, z forward maps into -1..1

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* mainCamera(Engine& engine);
    // Every enabled camera on an active object, by depth (stable).
    static std::vector<Camera*> allCameras(Engine& engine);
};

}  // namespace eng
