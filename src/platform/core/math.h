// Vectors, rotations and colours of the engine, on GLM.
//
// The world is left-handed like a phone engine's: x right, y up, z forward.
// Angles in the game's interfaces are degrees; Euler angles apply z, then x,
// then y (roll, pitch, yaw), so a yaw of +90° turns forward (+z) to right (+x).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;  // screen positions and sizes
using Vec3 = glm::vec3;  // world positions, directions, Euler angles
using Vec4 = glm::vec4;  // four plain numbers
using Quat = glm::quat;  // rotations, w first in the constructor
using Mat3 = glm::mat3;  // rotations and normals
using Mat4 = glm::mat4;  // poses and projections

struct Color {  // linear RGBA in 0..1
    float r = 1, g = 1, b = 1, a = 1;  // opaque white by default
    bool operator==(const Color&) const = default;  // exact, for tests and change checks
};

// A rectangle in pixels or in fractions of the screen: origin and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the corner with the smallest coordinates
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }  // edges included
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }  // the middle of the rectangle
    bool operator==(const Rect&) const = default;  // exact
};

inline constexpr Vec3 kForward{0, 0, 1};  // an object's forward: +z
inline constexpr Vec3 kUp{0, 1, 0};  // world up: +y
inline constexpr Vec3 kRight{1, 0, 0};  // an object's right: +x

Quat fromEuler(Vec3 degrees);              // rotation from Euler angles in degrees
Vec3 toEuler(Quat rotation);               // Euler angles in degrees, each in [0, 360)
Quat angleAxis(float degrees, Vec3 axis);  // rotation by degrees about an axis
Quat lookRotation(Vec3 forward, Vec3 up = kUp);  // rotation whose forward is the given direction
float deltaAngle(float from, float to);    // shortest signed difference in degrees, in (-180, 180]
float lerpAngle(float from, float to, float t);  // angle interpolation along the shortest way
float moveTowards(float current, float target, float maxDelta);  // step without overshoot
// a + b held to the 32-bit range: stored balances and counts stop at the top (or bottom) instead of wrapping.
std::int32_t saturatingAdd(std::int32_t a, std::int64_t b);
// A whole count of seconds (truncated) held to the 32-bit range, 0 for NaN.
std::int32_t saturatingSeconds(double seconds);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);  // eases towards target (a critically damped spring); velocity is the caller's state

}  // namespace eng
