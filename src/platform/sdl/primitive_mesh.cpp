/*
 * Builds the vertices, triangles and bounds of a primitive shape on the CPU. The add helpers
 * append to a mesh, so one shape can consist of several grids and discs, and they need not care
 * about winding: finishMesh turns the triangles to match their normals once all parts are in.
 * buildMesh tries the round shapes first, then the flat ones, then the car parts. The far and
 * distant builders use the same helpers with fewer segments or a lower car detail, and return an
 * empty mesh for a shape without such a cut.
 */
#include "platform/sdl/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/sdl/car_mesh.h"

namespace eng::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

struct SurfacePoint {
    Vec3 position;
    Vec3 normal;
};

// A (cols + 1) x (rows + 1) grid of vertices over u, v in [0, 1].
void addGrid(MeshData& mesh, int cols, int rows, const std::function<SurfacePoint(float, float)>& at) {
    // Indices count from the vertices already there, so a grid can be appended to a mesh that has
    // parts in it. cols and rows must be at least 1, as they are divisors.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(cols);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            const SurfacePoint p = at(u, v);
            // The normal from at may have a length other than 1, as the cone's does, but not zero.
            // On a closed shape the last column repeats the first, so that u can end at 1 there.
            mesh.vertices.push_back({p.position, glm::normalize(p.normal), {u, v}});
        }
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // i is the cell's corner at low u and v, and i + stride the one a row further: 24 by
            // 16 cells make 425 vertices and 768 triangles.
            const std::uint32_t i = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + stride + 1, i, i + stride + 1, i + stride});
        }
}

// A flat disc at height y facing up (+1) or down (-1).
void addDisc(MeshData& mesh, float y, float radius, float facing, int segments) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vec3 n{0, facing, 0};
    mesh.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    // One vertex more than segments: the last lies on the first, so the fan below needs no
    // wrap-around.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float x = std::cos(a), z = std::sin(a);
        mesh.vertices.push_back({{x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z}});
    }
    for (int s = 0; s < segments; ++s) {
        const auto i = centre + 1 + static_cast<std::uint32_t>(s);
        // In this order the triangles face down; for a disc facing up, orientTriangles swaps them.
        mesh.indices.insert(mesh.indices.end(), {centre, i, i + 1});
    }
}

void addBox(MeshData& mesh) {
    // Each face: its normal and two in-plane axes.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        // Every face gets four vertices of its own, 24 in all, as a shared corner could carry only
        // one normal.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        const Vec3 n = f[0], a = f[1], b = f[2];
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2 c : corners)
            mesh.vertices.push_back({0.5f * (n + c.x * a + c.y * b), n, {0.5f + 0.5f * c.x, 0.5f + 0.5f * c.y}});
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

SurfacePoint spherePoint(float u, float v, float radius, float yOffset) {
    const float theta = 2 * kPi * u;    // around y
    const float phi = kPi * (v - 0.5f);  // from the bottom pole to the top one
    const Vec3 n{std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
    return {n * radius + Vec3{0, yOffset, 0}, n};
}

void addCapsule(MeshData& mesh, int segments) {
    constexpr float radius = 0.5f, halfStraight = 0.5f;
    // segments must be 3 or more to give a cap any rows: 24 give 8, 12 give 4. Where a cap meets
    // the straight part both have the same positions and level normals, so the joint shades
    // smoothly. The whole stands 2 high.
    const int capRows = segments / 3;
    addGrid(mesh, segments, capRows, [&](float u, float v) { return spherePoint(u, 0.5f * v, radius, -halfStraight); });
    addGrid(mesh, segments, 1, [&](float u, float v) {
        const float a = 2 * kPi * u;
        const Vec3 n{std::cos(a), 0, std::sin(a)};
        return SurfacePoint{n * radius + Vec3{0, -halfStraight + 2 * halfStraight * v, 0}, n};
    });
    addGrid(mesh, segments, capRows,
            [&](float u, float v) { return spherePoint(u, 0.5f + 0.5f * v, radius, halfStraight); });
}

void addTorus(MeshData& mesh, int segments) {
    constexpr float ring = 0.5f, tube = 0.15f;
    // Steps round the tube in fours, so that its top, bottom and both sides
    // are vertices: the mesh fills its bounds at every cut.
    const int tubeSteps = std::max(4, (segments / 2 + 3) / 4 * 4);
    addGrid(mesh, segments * 4 / 3, tubeSteps, [&](float u, float v) {
        const float a = 2 * kPi * u, b = 2 * kPi * v;
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        const Vec3 n = out * std::cos(b) + Vec3{0, std::sin(b), 0};
        return SurfacePoint{out * ring + n * tube, n};
    });
}

// Makes every triangle face the way its vertex normals point.
void orientTriangles(MeshData& mesh) {
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Swapping two indices reverses the winding. A triangle without area, as at a pole or the
        // cone's tip, has a face of about zero, and its order does not matter.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
}

// Winding from the normals, then the bounds.
void finishMesh(MeshData& mesh) {
    orientTriangles(mesh);
    // Needs at least one vertex. Starting from a real one, not from the default zeros, keeps the
    // origin out of the box of a mesh that does not reach it.
    mesh.boundsMin = mesh.boundsMax = mesh.vertices.front().position;
    for (const MeshVertex& v : mesh.vertices) {
        mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
        mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
    }
}

}  // namespace

namespace {

// The round shapes cut into `segments` steps around; the far cuts take half.
bool addRoundShape(MeshData& mesh, MeshPrimitive shape, int segments) {
    switch (shape) {
    case MeshPrimitive::Sphere:
        addGrid(mesh, segments, segments * 2 / 3, [](float u, float v) { return spherePoint(u, v, 0.5f, 0); });
        return true;
    case MeshPrimitive::Cylinder:
        addGrid(mesh, segments, 1, [](float u, float v) {
            const float a = 2 * kPi * u;
            const Vec3 n{std::cos(a), 0, std::sin(a)};
            return SurfacePoint{n * 0.5f + Vec3{0, -1 + 2 * v, 0}, n};
        });
        addDisc(mesh, 1, 0.5f, 1, segments);
        addDisc(mesh, -1, 0.5f, -1, segments);
        return true;
    case MeshPrimitive::Cone:
        // The side's normal leans up by the slope: radius 0.5 over height 1.
        addGrid(mesh, segments, 1, [](float u, float v) {
            const float a = 2 * kPi * u;
            const Vec3 out{std::cos(a), 0, std::sin(a)};
            const float r = 0.5f * (1 - v);
            // Outwards 1 and up 0.5 is at right angles to the side's line, inwards 0.5 and up 1:
            // -0.5 + 0.5 = 0.
            return SurfacePoint{out * r + Vec3{0, -0.5f + v, 0}, out + Vec3{0, 0.5f, 0}};
        });
        addDisc(mesh, -0.5f, 0.5f, -1, segments);
        return true;
    case MeshPrimitive::Torus:
        addTorus(mesh, segments);
        return true;
    case MeshPrimitive::Capsule:
        addCapsule(mesh, segments);
        return true;
    default:
        // The mesh is still untouched here, so the caller can try another builder.
        return false;
    }
}

constexpr int kRoundSegments = 24;  // near cut of the round shapes

}  // namespace

MeshData buildMesh(MeshPrimitive shape) {
    MeshData mesh;
    if (addRoundShape(mesh, shape, kRoundSegments)) {
        finishMesh(mesh);
        return mesh;
    }
    switch (shape) {
    case MeshPrimitive::Box:
        addBox(mesh);
        break;
    case MeshPrimitive::Plane:
        addGrid(mesh, 10, 10, [](float u, float v) { return SurfacePoint{{-5 + 10 * u, 0, -5 + 10 * v}, {0, 1, 0}}; });
        break;
    case MeshPrimitive::Quad: {
        // Seen from a camera looking along +z, like a sprite.
        const Vec3 n{0, 0, -1};
        mesh.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}}, {{0.5f, -0.5f, 0}, n, {1, 0}},
                         {{0.5f, 0.5f, 0}, n, {1, 1}},   {{-0.5f, 0.5f, 0}, n, {0, 1}}};
        mesh.indices = {0, 1, 2, 0, 2, 3};
        break;
    }
    case MeshPrimitive::Tyre:
        mesh = buildTyre();
        break;
    case MeshPrimitive::Rim:
        mesh = buildRim();
        break;
    default: {
        // The car values are taken as one run from CarCompact: kCarStyleCount bodies, then as many
        // glasses in the same order. The remainder gives the style, the range tells body from
        // glass. A new primitive outside the run needs a case above, or it ends up here.
        const int car = static_cast<int>(shape) - static_cast<int>(MeshPrimitive::CarCompact);
        const auto style = static_cast<CarStyle>(car % kCarStyleCount);
        mesh = car < kCarStyleCount ? buildCarBody(style) : buildCarGlass(style);
        break;
    }
    }
    finishMesh(mesh);
    return mesh;
}

namespace {

// A car part at the given detail; false for the other shapes.
bool addCarPart(MeshData& mesh, MeshPrimitive shape, CarDetail detail) {
    // A shape outside the run can give a negative or too large number, so both ends are tested
    // before it becomes a style.
    const int car = static_cast<int>(shape) - static_cast<int>(MeshPrimitive::CarCompact);
    if (shape == MeshPrimitive::Tyre) {
        mesh = buildTyre(detail);
    } else if (car >= 0 && car < 2 * kCarStyleCount) {
        const auto style = static_cast<CarStyle>(car % kCarStyleCount);
        mesh = car < kCarStyleCount ? buildCarBody(style, detail) : buildCarGlass(style, detail);
    } else {
        return false;
    }
    return true;
}

}  // namespace

MeshData buildFarMesh(MeshPrimitive shape) {
    MeshData mesh;
    if (!addCarPart(mesh, shape, CarDetail::Far)) addRoundShape(mesh, shape, kRoundSegments / 2);
    // A shape that neither helper builds leaves the mesh empty, and finishMesh reads the first
    // vertex.
    if (!mesh.vertices.empty()) finishMesh(mesh);
    return mesh;
}

MeshData buildDistantMesh(MeshPrimitive shape) {
    MeshData mesh;
    if (addCarPart(mesh, shape, CarDetail::Distant)) finishMesh(mesh);
    return mesh;
}

}  // namespace eng::sdl
