// [SECTION] Styles
// [SECTION] Sweeping a grid into triangles
// [SECTION] Bodies
// [SECTION] Wheels
#include "platform/sdl/car_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace eng::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

// [SECTION] Styles

// A body drawn in metres: z from the rear face (0) to the front (length), y
// from the bottom of the body's box (0) to the roof (height).
struct BodyStyle {
    float width, height, length;
    float frontWheelZ, rearWheelZ, wheelY, wheelRadius;  // where the arches go
    std::vector<Vec2> shoulder;   // (z, y) of the lower body's top line, rear to front: boot, belt, bonnet
    float beltY;                  // where the glass begins
    float rearGlassZ, roofRearZ, roofFrontZ, screenZ;  // greenhouse: rear window foot, roof, windscreen foot
    float roofY;
    float roofInset;              // the roof is this much narrower than the body on each side
};

// Proportions per silhouette; they match the vehicles' boxes and wheel places.
const std::array<BodyStyle, kCarStyleCount>& styles() {
    static const std::array<BodyStyle, kCarStyleCount> all{{
        // Compact: a tall hatchback with a steep tail and a short bonnet.
        {1.76f, 1.28f, 4.0f, 3.25f, 0.75f, 0.078f, 0.31f,
         {{0, 0.30f}, {0.03f, 0.55f}, {0.10f, 0.66f}, {2.95f, 0.70f}, {3.05f, 0.70f}, {3.85f, 0.60f}, {3.97f, 0.50f}, {4.0f, 0.30f}},
         0.68f, 0.10f, 0.42f, 2.05f, 2.95f, 1.26f, 0.16f},
        // Sports: lower, a long raked screen and a fastback sweeping to the tail.
        {1.82f, 1.19f, 4.3f, 3.45f, 0.85f, 0.125f, 0.32f,
         {{0, 0.30f}, {0.04f, 0.55f}, {0.25f, 0.64f}, {3.0f, 0.64f}, {3.2f, 0.62f}, {4.15f, 0.50f}, {4.28f, 0.40f}, {4.3f, 0.28f}},
         0.62f, 0.30f, 1.55f, 2.40f, 3.20f, 1.13f, 0.22f},
        // Supercar: a wedge, cab forward, a long engine cover behind it.
        {1.96f, 1.05f, 4.5f, 3.575f, 0.925f, 0.162f, 0.33f,
         {{0, 0.28f}, {0.05f, 0.52f}, {0.20f, 0.58f}, {1.1f, 0.60f}, {1.5f, 0.58f}, {3.0f, 0.55f}, {4.2f, 0.40f}, {4.45f, 0.30f}, {4.5f, 0.22f}},
         0.57f, 0.90f, 1.55f, 2.35f, 3.35f, 1.03f, 0.26f},
        // Muscle: a short cabin set back behind a long flat bonnet, a high square tail.
        {1.9f, 1.21f, 4.8f, 3.85f, 0.95f, 0.113f, 0.34f,
         {{0, 0.32f}, {0.04f, 0.62f}, {0.15f, 0.70f}, {0.9f, 0.72f}, {3.2f, 0.72f}, {4.6f, 0.68f}, {4.75f, 0.58f}, {4.8f, 0.34f}},
         0.71f, 0.60f, 1.75f, 2.40f, 2.95f, 1.19f, 0.24f},
        // Classic coupe: upright glass, a notchback boot, a long bonnet.
        {1.7f, 1.17f, 4.3f, 3.425f, 0.875f, 0.048f, 0.30f,
         {{0, 0.30f}, {0.03f, 0.58f}, {0.10f, 0.64f}, {0.75f, 0.66f}, {2.95f, 0.66f}, {4.1f, 0.62f}, {4.25f, 0.55f}, {4.3f, 0.30f}},
         0.65f, 1.00f, 1.35f, 2.40f, 2.75f, 1.15f, 0.20f},
    }};
    return all;
}

float lerpAlong(const std::vector<Vec2>& line, float z) {
    if (z <= line.front().x) return line.front().y;
    for (std::size_t i = 1; i < line.size(); ++i)
        if (z <= line[i].x) {
            const float t = (z - line[i - 1].x) / std::max(line[i].x - line[i - 1].x, 1e-5f);
            return line[i - 1].y + t * (line[i].y - line[i - 1].y);
        }
    return line.back().y;
}

// Half the width at z: the corners are rounded in plan.
float halfWidth(const BodyStyle& s, float z) {
    constexpr float radius = 0.4f, cut = 0.12f;
    const float fromEnd = std::min(z, s.length - z);
    const float t = std::clamp((radius - fromEnd) / radius, 0.0f, 1.0f);
    return s.width * 0.5f - cut * t * t;
}

// The underside: flat, rising at both overhangs, cut away over the wheels.
float bottomAt(const BodyStyle& s, float z) {
    float y = 0;
    const float rearLift = std::clamp((s.rearWheelZ - s.wheelRadius - z) / 0.6f, 0.0f, 1.0f);
    const float frontLift = std::clamp((z - s.frontWheelZ - s.wheelRadius) / 0.6f, 0.0f, 1.0f);
    y = std::max(y, 0.10f * rearLift);
    y = std::max(y, 0.08f * frontLift);
    const float arch = s.wheelRadius + 0.035f;
    for (float wz : {s.frontWheelZ, s.rearWheelZ}) {
        const float d = std::abs(z - wz);
        if (d < arch) y = std::max(y, s.wheelY + std::sqrt(arch * arch - d * d));
    }
    return y;
}

// The roof line over the greenhouse: up the rear window, along the roof, down the windscreen.
float roofLineAt(const BodyStyle& s, float z) {
    if (z <= s.roofRearZ) return s.beltY + (s.roofY - s.beltY) * std::clamp((z - s.rearGlassZ) / (s.roofRearZ - s.rearGlassZ), 0.0f, 1.0f);
    if (z >= s.roofFrontZ) return s.beltY + (s.roofY - s.beltY) * std::clamp((s.screenZ - z) / (s.screenZ - s.roofFrontZ), 0.0f, 1.0f);
    return s.roofY;
}

// [SECTION] Sweeping a grid into triangles

// Points of a swept surface: rows[s][i], row s along the sweep, i round the
// cross-section (always closed). Rows wind counter-clockwise seen from where
// the sweep goes, so cross(next point - point, next row - point) points out.
using Grid = std::vector<std::vector<Vec3>>;

Vec3 safeNormal(Vec3 v, Vec3 fallback) {
    const float l = glm::length(v);
    return l > 1e-9f ? v / l : fallback;
}

// Emits the grid's quads with normals smoothed over neighbours that bend
// less than about 40 degrees (a cosine of 0.77), so panels look rounded and
// creases stay sharp. `keep(s, i)` chooses the quads this mesh takes.
template <typename Keep>
void sweep(MeshData& mesh, const Grid& g, bool closedRows, Keep keep, float smoothCos = 0.77f) {
    const int rows = static_cast<int>(g.size());
    const int cols = static_cast<int>(g.front().size());
    const int quadRows = closedRows ? rows : rows - 1;
    auto at = [&](int s, int i) -> const Vec3& { return g[static_cast<std::size_t>((s + rows) % rows)][static_cast<std::size_t>((i + cols) % cols)]; };
    std::vector<Vec3> face(static_cast<std::size_t>(quadRows * cols));
    auto faceAt = [&](int s, int i) -> Vec3* {
        if (!closedRows && (s < 0 || s >= quadRows)) return nullptr;
        return &face[static_cast<std::size_t>(((s + quadRows) % quadRows) * cols + (i + cols) % cols)];
    };
    for (int s = 0; s < quadRows; ++s)
        for (int i = 0; i < cols; ++i) {
            const Vec3 a = at(s, i), b = at(s, i + 1), c = at(s + 1, i + 1), d = at(s + 1, i);
            *faceAt(s, i) = glm::cross(b - a, d - a) + glm::cross(d - c, b - c);
        }
    for (int s = 0; s < quadRows; ++s)
        for (int i = 0; i < cols; ++i) {
            if (!keep(s, i)) continue;
            const Vec3 own = safeNormal(*faceAt(s, i), {0, 1, 0});
            // Corner (ds, di) of the quad touches the quads (s + ds - 1 .. s + ds, i + di - 1 .. i + di).
            auto cornerNormal = [&](int ds, int di) {
                Vec3 sum{0, 0, 0};
                for (int qs = s + ds - 1; qs <= s + ds; ++qs)
                    for (int qi = i + di - 1; qi <= i + di; ++qi)
                        if (const Vec3* f = faceAt(qs, qi)) {
                            const Vec3 n = safeNormal(*f, own);
                            if (glm::length(*f) > 1e-9f && glm::dot(n, own) > smoothCos) sum += n;
                        }
                return safeNormal(sum, own);
            };
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            mesh.vertices.push_back({at(s, i), cornerNormal(0, 0), {0, 0}});
            mesh.vertices.push_back({at(s, i + 1), cornerNormal(0, 1), {1, 0}});
            mesh.vertices.push_back({at(s + 1, i + 1), cornerNormal(1, 1), {1, 1}});
            mesh.vertices.push_back({at(s + 1, i), cornerNormal(1, 0), {0, 1}});
            // A quad with two corners on the axis of a revolved profile is one
            // triangle; the other (and a band along the axis) has no area.
            for (const std::uint32_t first : {base + 1, base + 2}) {
                const Vec3& p = mesh.vertices[base].position;
                const Vec3 area = glm::cross(mesh.vertices[first].position - p, mesh.vertices[first + 1].position - p);
                if (glm::dot(area, area) > 1e-14f) mesh.indices.insert(mesh.indices.end(), {base, first, first + 1});
            }
        }
}

void sweepAll(MeshData& mesh, const Grid& g, bool closedRows, float smoothCos = 0.77f) {
    sweep(mesh, g, closedRows, [](int, int) { return true; }, smoothCos);
}

// Closes an open sweep's end with a flat fan; `outward` is the way it faces.
void cap(MeshData& mesh, const std::vector<Vec3>& row, Vec3 outward) {
    Vec3 centre{0, 0, 0};
    for (const Vec3& p : row) centre += p;
    centre /= static_cast<float>(row.size());
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({centre, outward, {0.5f, 0.5f}});
    for (const Vec3& p : row) mesh.vertices.push_back({p, outward, {0, 0}});
    const auto n = static_cast<std::uint32_t>(row.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = base + 1 + i, b = base + 1 + (i + 1) % n;
        // Wound to face `outward` whichever way the row turns.
        const bool forward = glm::dot(glm::cross(mesh.vertices[a].position - centre, mesh.vertices[b].position - centre), outward) >= 0;
        if (forward) mesh.indices.insert(mesh.indices.end(), {base, a, b});
        else mesh.indices.insert(mesh.indices.end(), {base, b, a});
    }
}

// Stations along the body: evenly spaced, plus every corner of the profile.
std::vector<float> stations(const BodyStyle& s, float from, float to, int count, std::vector<float> extra) {
    std::vector<float> z;
    for (int k = 0; k <= count; ++k) z.push_back(from + (to - from) * static_cast<float>(k) / static_cast<float>(count));
    for (const Vec2& p : s.shoulder) extra.push_back(p.x);
    for (float e : extra)
        if (e > from && e < to) z.push_back(e);
    std::sort(z.begin(), z.end());
    z.erase(std::unique(z.begin(), z.end(), [](float a, float b) { return std::abs(a - b) < 0.01f; }), z.end());
    return z;
}

// From metres in the style's frame to the unit box; normals follow the stretch.
void normalise(MeshData& mesh, const BodyStyle& s) {
    const Vec3 size{s.width, s.height, s.length};
    for (MeshVertex& v : mesh.vertices) {
        v.position = Vec3(v.position.x / size.x, v.position.y / size.y - 0.5f, v.position.z / size.z - 0.5f);
        v.normal = safeNormal(v.normal * size, {0, 1, 0});
    }
}

void finish(MeshData& mesh) {
    mesh.boundsMin = Vec3(-0.5f);
    mesh.boundsMax = Vec3(0.5f);
}

// [SECTION] Bodies

// The lower body: a cross-section of seven points, counter-clockwise seen
// from the front: sill, shoulder and bonnet edge on each side, the crown.
Grid lowerBody(const BodyStyle& s, int count) {
    Grid g;
    const float wheelEdges[] = {s.frontWheelZ - s.wheelRadius - 0.035f, s.frontWheelZ + s.wheelRadius + 0.035f,
                                s.rearWheelZ - s.wheelRadius - 0.035f, s.rearWheelZ + s.wheelRadius + 0.035f};
    for (float z : stations(s, 0, s.length, count, {wheelEdges[0], wheelEdges[1], wheelEdges[2], wheelEdges[3]})) {
        const float top = lerpAlong(s.shoulder, z);
        const float bottom = std::min(bottomAt(s, z), top - 0.02f);
        const float hw = halfWidth(s, z);
        const float shoulder = std::clamp(s.beltY - 0.14f, bottom + 0.01f, top - 0.01f);
        // The sill tucks in under the shoulder; above the arches less of it shows.
        const float tuck = 0.06f * std::clamp(1 - bottom / std::max(shoulder, 0.05f), 0.0f, 1.0f);
        const float edge = hw - 0.07f;
        g.push_back({{hw - tuck, bottom, z}, {hw, shoulder, z}, {edge, top, z}, {0, top + 0.02f, z},
                     {-edge, top, z}, {-hw, shoulder, z}, {-(hw - tuck), bottom, z}});
    }
    return g;
}

// A band round the greenhouse between the belt and the roof line, over z in [from, to];
// `grow` widens it (the pillars sit just outside the glass).
Grid greenhouse(const BodyStyle& s, float from, float to, float grow, float lift, int count = 14) {
    Grid g;
    for (float z : stations(s, from, to, count, {s.roofRearZ, s.roofFrontZ})) {
        const float hwBelt = halfWidth(s, z) - 0.06f + grow;
        const float hwRoof = halfWidth(s, z) - s.roofInset + grow;
        const float top = std::max(roofLineAt(s, z) + lift, s.beltY + 0.01f);
        const float foot = s.beltY - 0.06f;
        g.push_back({{hwBelt, foot, z}, {hwBelt, s.beltY, z}, {hwRoof, top, z}, {-hwRoof, top, z},
                     {-hwBelt, s.beltY, z}, {-hwBelt, foot, z}});
    }
    return g;
}

void addClosed(MeshData& mesh, const Grid& g, float smoothCos = 0.77f) {
    sweepAll(mesh, g, false, smoothCos);
    cap(mesh, g.front(), {0, 0, -1});
    cap(mesh, g.back(), {0, 0, 1});
}

// The thin roof panel over the glass, following the roof line a little past its ends.
Grid roofPanel(const BodyStyle& s, int count) {
    Grid g;
    const float from = s.roofRearZ - 0.08f, to = s.roofFrontZ + 0.08f;
    for (float z : stations(s, from, to, count, {s.roofRearZ, s.roofFrontZ})) {
        const float hw = halfWidth(s, z) - s.roofInset + 0.015f;
        const float y = roofLineAt(s, z);
        g.push_back({{hw, y - 0.05f, z}, {hw, y - 0.015f, z}, {hw - 0.06f, y, z}, {-(hw - 0.06f), y, z},
                     {-hw, y - 0.015f, z}, {-hw, y - 0.05f, z}});
    }
    return g;
}

}  // namespace

Vec3 carBodyStyleSize(CarStyle style) {
    const BodyStyle& s = styles()[static_cast<std::size_t>(style)];
    return {s.width, s.height, s.length};
}

MeshData buildCarBody(CarStyle style, CarDetail detail) {
    const BodyStyle& s = styles()[static_cast<std::size_t>(style)];
    const bool near = detail == CarDetail::Near, distant = detail == CarDetail::Distant;
    MeshData mesh;
    addClosed(mesh, lowerBody(s, near ? 34 : distant ? 2 : 12));
    addClosed(mesh, roofPanel(s, near ? 8 : distant ? 1 : 2));
    // Pillars: the windscreen's and rear window's sides are painted, and a
    // post stands between the side windows.
    auto slopeSides = [&](float from, float to) {
        const Grid g = greenhouse(s, from, to, 0.012f, 0, near ? 14 : distant ? 1 : 2);
        // Only the two side bands (points 1-2 and 3-4) of the section.
        sweep(mesh, g, false, [](int, int i) { return i == 1 || i == 3; });
    };
    slopeSides(s.roofFrontZ, s.screenZ);
    slopeSides(s.rearGlassZ, s.roofRearZ);
    if (!distant) {
        const float post = s.roofRearZ + (s.roofFrontZ - s.roofRearZ) * 0.45f;
        addClosed(mesh, greenhouse(s, post - 0.06f, post + 0.06f, 0.014f, 0, 1));
    }
    normalise(mesh, s);
    finish(mesh);
    return mesh;
}

MeshData buildCarGlass(CarStyle style, CarDetail detail) {
    const BodyStyle& s = styles()[static_cast<std::size_t>(style)];
    MeshData mesh;
    // Its top stays under the roof panel. Each pane is flat: normals blended
    // across a pane's corners bend the sky's reflection along the diagonal
    // its two triangles share, a bright streak across the glass.
    constexpr float kFlat = 2.0f;  // no neighbour is ever this close
    const int stations = detail == CarDetail::Near ? 14 : detail == CarDetail::Far ? 3 : 1;
    addClosed(mesh, greenhouse(s, s.rearGlassZ, s.screenZ, 0, -0.02f, stations), kFlat);
    normalise(mesh, s);
    finish(mesh);
    return mesh;
}

// [SECTION] Wheels

namespace {

// Revolves a closed profile of (x, radius) points, counter-clockwise with x
// to the right and the radius up, about the x axis: rows step round the
// axis, so the sweep's rule makes the faces point out of the profile.
Grid revolve(const std::vector<Vec2>& profile, int segments) {
    Grid g;
    for (int k = 0; k < segments; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
        std::vector<Vec3> row;
        // The profile runs along each row; the rows step round the axis.
        for (const Vec2& p : profile) row.push_back({p.x, p.y * std::cos(a), p.y * std::sin(a)});
        g.push_back(row);
    }
    return g;
}

void addBoxAt(MeshData& mesh, Vec3 centre, Vec3 half, float angle) {
    // A box turned by `angle` about x.
    const float c = std::cos(angle), sn = std::sin(angle);
    auto turn = [&](Vec3 v) { return Vec3(v.x, v.y * c - v.z * sn, v.y * sn + v.z * c); };
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * side;
            const Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2 k : corners)
                mesh.vertices.push_back({turn(centre + (n + k.x * u + k.y * v) * half), turn(n), {0, 0}});
            if (side > 0) mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
}

}  // namespace

MeshData buildTyre(CarDetail detail) {
    MeshData mesh;
    if (detail != CarDetail::Near) {
        // Far off (where the rims are left out) a wheel is a dark drum a
        // dozen pixels high: the tread and two flat sides, 40 triangles; in
        // the distance a six-sided one, 24.
        const Grid tread = revolve({{0.5f, 0.5f}, {-0.5f, 0.5f}}, detail == CarDetail::Far ? 10 : 6);
        // The section's one band: a sweep closes every section, and the way
        // back from the second point to the first would be the tread again, inside out.
        sweep(mesh, tread, true, [](int, int i) { return i == 0; });
        for (const std::size_t side : {std::size_t{0}, std::size_t{1}}) {
            std::vector<Vec3> ring;
            for (const std::vector<Vec3>& row : tread) ring.push_back(row[side]);
            cap(mesh, ring, {side == 0 ? 1.0f : -1.0f, 0, 0});
        }
        finish(mesh);
        return mesh;
    }
    // Half a tyre's section, in units of the wheel: tread, rounded shoulders, flat walls.
    const std::vector<Vec2> profile{{0.5f, 0.33f}, {0.5f, 0.42f}, {0.47f, 0.475f}, {0.40f, 0.5f}, {-0.40f, 0.5f},
                                    {-0.47f, 0.475f}, {-0.5f, 0.42f}, {-0.5f, 0.33f}};
    sweepAll(mesh, revolve(profile, 18), true);
    // A dark disc across the middle: what shows between the spokes.
    const std::vector<Vec2> disc{{0.02f, 0.0f}, {0.02f, 0.34f}, {-0.02f, 0.34f}, {-0.02f, 0.0f}};
    sweepAll(mesh, revolve(disc, 12), true);
    finish(mesh);
    return mesh;
}

MeshData buildRim() {
    MeshData mesh;
    const std::vector<Vec2> lip{{0.45f, 0.43f}, {0.45f, 0.5f}, {-0.45f, 0.5f}, {-0.45f, 0.43f}};
    sweepAll(mesh, revolve(lip, 16), true);
    const std::vector<Vec2> hub{{0.4f, 0.0f}, {0.4f, 0.09f}, {0.3f, 0.12f}, {-0.3f, 0.12f}, {-0.4f, 0.09f}, {-0.4f, 0.0f}};
    sweepAll(mesh, revolve(hub, 10), true);
    for (int k = 0; k < 5; ++k)
        addBoxAt(mesh, {0, 0.28f, 0}, {0.3f, 0.17f, 0.045f}, 2 * kPi * static_cast<float>(k) / 5);
    finish(mesh);
    return mesh;
}

}  // namespace eng::sdl
