/*
 * Converts between Euler angles, axes and quaternions, and supplies scalar helpers for angles,
 * easing and saturating integers. fromEuler and toEuler both rest on the product yaw * pitch *
 * roll, so a change of order in one must be matched in the other. Nothing is stored here;
 * smoothDamp updates the velocity its caller passes in.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

Quat fromEuler(Vec3 degrees) {
    // Most turns are about one axis (a yaw): skip the identity factors.
    Quat q(1, 0, 0, 0);
    if (degrees.y != 0) q = glm::angleAxis(glm::radians(degrees.y), kUp);
    // Multiplied on the right because the rightmost turn acts first: roll, then pitch, then yaw.
    if (degrees.x != 0) q = q * glm::angleAxis(glm::radians(degrees.x), kRight);
    if (degrees.z != 0) q = q * glm::angleAxis(glm::radians(degrees.z), kForward);
    return q;
}

static float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-8 plus 360 rounds to exactly 360 in a float; this makes it 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vec3 toEuler(Quat q) {
    // Inverse of yaw * pitch * roll: read the rotated axes back.
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[c][r]: column c is the image of axis c.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin covers only -90 to 90 degrees, so a pitch of 100 comes back as 80 with yaw and roll
    // turned by 180: the same rotation.
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Beyond about 89.2 degrees the entries both atan2 calls read shrink towards zero, and
    // rounding would decide the angles.
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

Quat angleAxis(float degrees, Vec3 axis) {
    const float len = glm::length(axis);
    if (len < 1e-8f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-8f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // When up is parallel to f the cross product vanishes, so an axis that f cannot be parallel to
    // stands in.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(Mat3(r, u, f)));
}

float deltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // From 350 to 10, fmod gives -340, which becomes 20; a half turn of -180 becomes 180.
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float lerpAngle(float from, float to, float t) {
    // The sum is not wrapped: halfway from 350 to 10 is 360.
    return from + deltaAngle(from, to) * std::clamp(t, 0.0f, 1.0f);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Critically damped spring, the usual game-engine approximation.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // Equal truth values mean the step reached or crossed the target: rising from 0 to 10, a
    // result of 10.2 is held at 10.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
    // b is held first, so the 64-bit sum itself cannot overflow.
    const std::int64_t sum = static_cast<std::int64_t>(a) + std::clamp(b, 2 * low, 2 * high);
    return static_cast<std::int32_t>(std::clamp(sum, low, high));
}

std::int32_t saturatingSeconds(double seconds) {
    // NaN differs from itself. std::clamp would pass it through, and casting it to an integer is
    // undefined.
    if (!(seconds == seconds)) return 0;
    const double high = std::numeric_limits<std::int32_t>::max(), low = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::clamp(seconds, low, high));
}

}  // namespace eng
