/*
 * Turns an icon and a pixel size into an RGBA image by evaluating a signed distance at each pixel
 * centre. Circles, boxes and segments are joined with unite and cut into one function per icon,
 * and shape picks the function. drawIcon uses the distance both for edge coverage and for the
 * darker rim, so shapes have to return icon units. mipLevels halves such an image down to one
 * pixel, and the name functions map between scene text and the enum.
 */
#include "platform/sdl/icon_art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Signed distances in icon units (the icon spans -1..1, y up); < 0 inside.
float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// half is the outer half extent, rounding included: with half 0.5 and round 0.1 the straight edge
// still lies at 0.5, as 0.1 + 0 - 0.1 = 0 there. round must not exceed the smaller half extent.
float box(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
    const Vec2 d = glm::abs(p - c) - half + Vec2(round);
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    // h is held to 0..1 so that the ends come out round. a and b must differ, since their squared
    // distance is the divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }

float heart(Vec2 p) {
    // The classic heart: a disc on a rotated square, mirrored; scaled to fill the icon.
    constexpr float scale = 1.65f;
    Vec2 q = (p + Vec2(0, 0.88f)) / scale;
    q.x = std::abs(q.x);
    auto dot2 = [](Vec2 v) { return glm::dot(v, v); };
    float d;
    if (q.y + q.x > 1.0f) d = std::sqrt(dot2(q - Vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    else d = std::sqrt(std::min(dot2(q - Vec2(0, 1)), dot2(q - 0.5f * std::max(q.x + q.y, 0.0f) * Vec2(1, 1)))) *
             (q.x - q.y < 0 ? -1.0f : 1.0f);
    // The division above shrank the distances, so they are scaled back; otherwise the rim and the
    // soft edge would come out 1.65 times too wide.
    return d * scale;
}

float star(Vec2 p) {
    // Fold the plane into one tenth of the star by mirroring, then measure to one edge.
    const Vec2 k1{0.809016994f, -0.587785252f};
    const Vec2 k2{-k1.x, k1.y};
    constexpr float outer = 0.95f, innerRatio = 0.45f;
    p.x = std::abs(p.x);
    // k1 and k2 are unit mirror normals (the cosine and sine of 36 degrees). Each step reflects
    // only points on the normal's positive side and builds on the fold before it, so the order
    // matters.
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= outer;
    const Vec2 ba = innerRatio * Vec2(-k1.y, k1.x) - Vec2(0, 1);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, outer);
    // The sign tells the side of the edge: at the star's centre p is now (0, -0.95), which gives
    // about -0.25, so inside is negative.
    const float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (side < 0 ? -1.0f : 1.0f);
}

float lock(Vec2 p) {
    const float body = box(p, {0, -0.3f}, {0.62f, 0.5f}, 0.1f);
    const float shackle = cut(std::abs(circle(p, {0, 0.25f}, 0.38f)) - 0.11f, box(p, {0, -0.2f}, {1, 0.45f}));
    const float keyhole = unite(circle(p, {0, -0.2f}, 0.12f), box(p, {0, -0.42f}, {0.05f, 0.18f}));
    return cut(unite(body, shackle), keyhole);
}

float gear(Vec2 p) {
    const float r = glm::length(p);
    float a = std::atan2(p.y, p.x);
    const float tooth = 2 * kPi / 8;
    // Folds the angle into one 45 degree sector, so a single box draws all eight teeth. The 16
    // whole teeth added keep fmod's input positive for atan2's negative angles, and the half
    // centres the tooth: 45 degrees becomes 787.5, then 22.5, then 0.
    a = std::fmod(a + tooth * 16.5f, tooth) - tooth * 0.5f;
    const Vec2 q{std::cos(a) * r, std::sin(a) * r};
    const float teeth = box(q, {0.7f, 0}, {0.26f, 0.15f}, 0.04f);
    return cut(unite(circle(p, {0, 0}, 0.68f), teeth), circle(p, {0, 0}, 0.28f));
}

float steeringWheel(Vec2 p) {
    const float rim = std::abs(circle(p, {0, 0}, 0.82f)) - 0.13f;
    const float hub = circle(p, {0, 0}, 0.22f);
    float spokes = segment(p, {0, 0}, {-0.8f, 0.05f}, 0.09f);
    spokes = unite(spokes, segment(p, {0, 0}, {0.8f, 0.05f}, 0.09f));
    spokes = unite(spokes, segment(p, {0, 0}, {0, -0.8f}, 0.09f));
    return unite(unite(rim, hub), spokes);
}

// The max of three half-planes is the area they share: tip at x = 0.85, back edge at x = 0.1. The
// shaft runs on to x = 0.3, so the two overlap.
float arrow(Vec2 p) {
    const float shaft = box(p, {-0.2f, 0}, {0.5f, 0.18f}, 0.04f);
    // Head: a triangle pointing right.
    const float head = std::max({glm::dot(p - Vec2(0.85f, 0), glm::normalize(Vec2(0.6f, 1))),
                                 glm::dot(p - Vec2(0.85f, 0), glm::normalize(Vec2(0.6f, -1))), 0.1f - p.x});
    return unite(shaft, head);
}

float gearShift(Vec2 p) {
    const float knob = circle(p, {0, 0.5f}, 0.33f);
    const float stick = box(p, {0, -0.2f}, {0.09f, 0.55f}, 0.04f);
    const float boot = box(p, {0, -0.72f}, {0.45f, 0.14f}, 0.08f);
    return unite(unite(knob, stick), boot);
}

float check(Vec2 p) {
    return unite(segment(p, {-0.6f, 0.0f}, {-0.15f, -0.45f}, 0.14f), segment(p, {-0.15f, -0.45f}, {0.65f, 0.5f}, 0.14f));
}

float coin(Vec2 p) {
    // A disc with a groove near its edge: the rim shading on both sides of it embosses the face.
    return cut(circle(p, {0, 0}, 0.95f), std::abs(circle(p, {0, 0}, 0.7f)) - 0.025f);
}

float shape(Icon icon, Vec2 p) {
    switch (icon) {
    case Icon::Heart: return heart(p);
    case Icon::Star: return star(p);
    case Icon::Lock: return lock(p);
    case Icon::Gear: return gear(p);
    case Icon::SteeringWheel: return steeringWheel(p);
    case Icon::Circle: return circle(p, {0, 0}, 0.97f);
    case Icon::Ring: return std::abs(circle(p, {0, 0}, 0.85f)) - 0.12f;
    case Icon::Arrow: return arrow(p);
    case Icon::GearShift: return gearShift(p);
    case Icon::Check: return check(p);
    case Icon::Coin: return coin(p);
    case Icon::Rounded: return box(p, {0, 0}, {0.97f, 0.97f}, 0.3f);
    }
    // A value with no case counts as far outside everywhere, so drawIcon leaves the image clear.
    return 1;
}

}  // namespace

// size must not be negative; 0 gives an empty image. The fill of 115 is 0.45 * 255 rounded, the
// rim's shade below, so the two must change together.
std::vector<std::uint8_t> drawIcon(Icon icon, int size) {
    // Clear pixels carry the rim's grey, so filtering at the edge fades to the rim, not to black.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 115);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    const float unitsPerPixel = 2.0f / static_cast<float>(size);
    const float rimWidth = icon == Icon::Circle ? 0.0f : 0.06f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples the pixel's centre and flips y, as rows run from the top while icon space
            // has y up: for size 64 the first pixel is at (-0.984, 0.984).
            const Vec2 p{(static_cast<float>(x) + 0.5f) * unitsPerPixel - 1, 1 - (static_cast<float>(y) + 0.5f) * unitsPerPixel};
            const float d = shape(icon, p);
            // The soft edge is one pixel wide: a distance of 0 gives half coverage, half a pixel
            // inside gives 1 and half a pixel outside 0.
            const float coverage = std::clamp(0.5f - d / unitsPerPixel, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            // Light body, brighter towards the top; a darker rim inside the edge.
            const float body = 0.86f + 0.14f * std::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f);
            const float rim = std::clamp((d + rimWidth) / unitsPerPixel + 0.5f, 0.0f, 1.0f);
            const float shade = body * (1 - rim) + 0.45f * rim;
            const auto v = static_cast<std::uint8_t>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 255));
            std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            px[0] = px[1] = px[2] = v;
            px[3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    return rgba;
}

std::vector<std::vector<std::uint8_t>> mipLevels(std::vector<std::uint8_t> rgba, int size) {
    std::vector<std::vector<std::uint8_t>> levels;
    levels.push_back(std::move(rgba));
    for (int from = size; from > 1; from /= 2) {
        // big refers into levels, and the push_back ending the round may move that storage, so it
        // is taken anew each round and not used after the push.
        const std::vector<std::uint8_t>& big = levels.back();
        const int to = from / 2;
        std::vector<std::uint8_t> small(static_cast<std::size_t>(to) * static_cast<std::size_t>(to) * 4);
        auto at = [from](int x, int y, int c) { return static_cast<std::size_t>((y * from + x) * 4 + c); };
        for (int y = 0; y < to; ++y)
            for (int x = 0; x < to; ++x)
                for (int c = 0; c < 4; ++c) {
                    const int sum = big[at(2 * x, 2 * y, c)] + big[at(2 * x + 1, 2 * y, c)] + big[at(2 * x, 2 * y + 1, c)] +
                                    big[at(2 * x + 1, 2 * y + 1, c)];
                    // Adding 2 rounds to nearest: 255, 255, 255 and 0 sum to 765, and 767 / 4
                    // gives 191. Colour is averaged without regard to alpha, so the grey of clear
                    // pixels counts here.
                    small[static_cast<std::size_t>((y * to + x) * 4 + c)] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
        levels.push_back(std::move(small));
    }
    return levels;
}

std::optional<Icon> iconNamed(std::string_view name) {
    for (int i = 0; i < kIconCount; ++i)
        if (name == iconName(static_cast<Icon>(i))) return static_cast<Icon>(i);
    return std::nullopt;
}

// A new icon needs a case here and in shape; without this one iconNamed cannot find it by its
// name.
const char* iconName(Icon icon) {
    switch (icon) {
    case Icon::Heart: return "heart";
    case Icon::Star: return "star";
    case Icon::Lock: return "lock";
    case Icon::Gear: return "gear";
    case Icon::SteeringWheel: return "steering_wheel";
    case Icon::Circle: return "circle";
    case Icon::Ring: return "ring";
    case Icon::Arrow: return "arrow";
    case Icon::GearShift: return "gear_shift";
    case Icon::Check: return "check";
    case Icon::Coin: return "coin";
    case Icon::Rounded: return "rounded";
    }
    return "?";
}

}  // namespace eng::sdl
