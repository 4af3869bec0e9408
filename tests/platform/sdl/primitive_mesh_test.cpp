// The generated meshes: the sizes the engine's bounds promise, closed
// surfaces, and triangles that face outward (the renderer culls back faces).
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "platform/sdl/primitive_mesh.h"

namespace {

using eng::MeshPrimitive;
using eng::Vec3;

constexpr MeshPrimitive kAll[] = {MeshPrimitive::Box,    MeshPrimitive::Sphere, MeshPrimitive::Cylinder,
                                  MeshPrimitive::Plane,  MeshPrimitive::Cone,   MeshPrimitive::Torus,
                                  MeshPrimitive::Capsule, MeshPrimitive::Quad};

// A shape's cuts: the near one, and the far one when it has one.
std::vector<eng::sdl::MeshData> cutsOf(MeshPrimitive shape) {
    std::vector<eng::sdl::MeshData> cuts{eng::sdl::buildMesh(shape)};
    if (eng::sdl::MeshData far = eng::sdl::buildFarMesh(shape); !far.vertices.empty()) cuts.push_back(std::move(far));
    return cuts;
}

TEST(PrimitiveMesh, BoundsMatchTheEnginesPrimitiveBounds) {
    for (MeshPrimitive shape : kAll) {
        SCOPED_TRACE(eng::meshPrimitiveName(shape));
        const auto cuts = cutsOf(shape);
        for (const eng::sdl::MeshData& mesh : cuts) {
            const eng::Bounds expected = eng::primitiveBounds(shape);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(mesh.boundsMin[axis], expected.min[axis], 1e-4f);
                EXPECT_NEAR(mesh.boundsMax[axis], expected.max[axis], 1e-4f);
            }
            EXPECT_EQ(mesh.indices.size() % 3, 0u);
            for (auto i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
        }
        // The round shapes have a far cut, and it is what makes it worth having: half the triangles or fewer.
        const bool round = shape != MeshPrimitive::Box && shape != MeshPrimitive::Plane && shape != MeshPrimitive::Quad;
        ASSERT_EQ(cuts.size(), round ? 2u : 1u);
        if (round) {
            EXPECT_LE(cuts[1].indices.size() * 2, cuts[0].indices.size());
        }
    }
}

// Every directed edge of a closed, consistently wound surface has its twin
// running the other way; vertices are matched by position, since seams and
// the box's faces repeat them.
TEST(PrimitiveMesh, SolidsAreClosedAndWoundOutward) {
    const MeshPrimitive solids[] = {MeshPrimitive::Box,  MeshPrimitive::Sphere, MeshPrimitive::Cylinder,
                                    MeshPrimitive::Cone, MeshPrimitive::Torus,  MeshPrimitive::Capsule};
    for (MeshPrimitive shape : solids)
        for (const eng::sdl::MeshData& mesh : cutsOf(shape)) {
            const bool far = mesh.indices.size() < eng::sdl::buildMesh(shape).indices.size();
            SCOPED_TRACE(std::string(eng::meshPrimitiveName(shape)) + (far ? ", far cut" : ""));
            auto key = [](Vec3 p) {
                return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
            };
            using Key = decltype(key(Vec3{}));
            std::map<std::pair<Key, Key>, int> edges;
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                const Vec3 a = mesh.vertices[mesh.indices[t]].position;
                const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
                const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
                const Vec3 face = glm::cross(b - a, c - a);
                if (glm::length(face) < 1e-7f) continue;  // the poles' collapsed triangles
                const Vec3 centroid = (a + b + c) / 3.0f;
                // Outward: away from the centre, or for the torus from the ring inside the tube.
                Vec3 inside{0, 0, 0};
                if (shape == MeshPrimitive::Torus) inside = glm::normalize(Vec3(centroid.x, 0, centroid.z)) * 0.5f;
                EXPECT_GT(glm::dot(face, centroid - inside), 0.0f) << "triangle " << t / 3 << " faces inward";
                const Key ka = key(a), kb = key(b), kc = key(c);
                ++edges[{ka, kb}];
                ++edges[{kb, kc}];
                ++edges[{kc, ka}];
            }
            int open = 0;
            for (const auto& [edge, count] : edges) {
                auto twin = edges.find({edge.second, edge.first});
                if (twin == edges.end() || twin->second != count) ++open;
            }
            EXPECT_EQ(open, 0);
        }
}

TEST(PrimitiveMesh, FlatShapesFaceTheirSide) {
    // The plane faces up; the quad faces a camera looking along +z.
    const std::pair<MeshPrimitive, Vec3> flats[] = {{MeshPrimitive::Plane, {0, 1, 0}}, {MeshPrimitive::Quad, {0, 0, -1}}};
    for (const auto& [shape, side] : flats) {
        const eng::sdl::MeshData mesh = eng::sdl::buildMesh(shape);
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vec3 a = mesh.vertices[mesh.indices[t]].position;
            const Vec3 face = glm::cross(mesh.vertices[mesh.indices[t + 1]].position - a,
                                         mesh.vertices[mesh.indices[t + 2]].position - a);
            EXPECT_GT(glm::dot(face, side), 0.0f) << eng::meshPrimitiveName(shape);
        }
    }
}

}  // namespace

namespace {

// Six times the signed volume the triangles enclose: positive when they face outward.
float signedVolume(const eng::sdl::MeshData& mesh) {
    float v = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[t]].position;
        const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
        const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
        v += glm::dot(a, glm::cross(b, c));
    }
    return v;
}

}  // namespace

// The car parts fill the unit box the renderer stretches by `size`, face
// outward (an inside-out body would be culled away), and the five bodies
// are five different shapes. Their far and distant cuts do the same with
// fewer triangles each.
TEST(PrimitiveMesh, CarPartsFillTheUnitBoxAndFaceOutwardInEveryCut) {
    std::vector<float> volumes;
    for (int i = static_cast<int>(MeshPrimitive::CarCompact); i < eng::kMeshPrimitiveCount; ++i) {
        const auto shape = static_cast<MeshPrimitive>(i);
        const eng::sdl::MeshData cuts[] = {eng::sdl::buildMesh(shape), eng::sdl::buildFarMesh(shape),
                                           eng::sdl::buildDistantMesh(shape)};
        const float nearVolume = signedVolume(cuts[0]) / 6;
        for (std::size_t cut = 0; cut < std::size(cuts); ++cut) {
            const eng::sdl::MeshData& mesh = cuts[cut];
            SCOPED_TRACE(std::string(eng::meshPrimitiveName(shape)) + ", cut " + std::to_string(cut));
            // Rims have no coarser cut: far off they are left out.
            if (shape == MeshPrimitive::Rim && cut > 0) {
                EXPECT_TRUE(mesh.indices.empty());
                continue;
            }
            ASSERT_FALSE(mesh.indices.empty());
            if (cut > 0) {
                EXPECT_LT(mesh.indices.size(), cuts[cut - 1].indices.size()) << "no coarser than the cut before";
            }
            // The windows fill only the width: they sit over the body's waist.
            const bool glass = shape >= MeshPrimitive::GlassCompact && shape <= MeshPrimitive::GlassCoupe;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(mesh.boundsMin[axis], -0.5f - 1e-4f);
                EXPECT_LE(mesh.boundsMax[axis], 0.5f + 1e-4f);
                if (glass && axis > 0) continue;
                EXPECT_LT(mesh.boundsMin[axis], -0.3f) << "the part does not reach across its box";
                EXPECT_GT(mesh.boundsMax[axis], 0.3f) << "the part does not reach across its box";
            }
            for (const auto& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            const float volume = signedVolume(mesh) / 6;
            EXPECT_GT(volume, 0.05f) << "the triangles face inward";
            // A body or its glass keeps its bulk: within a tenth far off, a fifth in the distance.
            if (shape != MeshPrimitive::Tyre) {
                EXPECT_NEAR(volume, nearVolume, (cut == 1 ? 0.1f : 0.2f) * nearVolume) << "the cut lost the part's bulk";
            }
            if (shape <= MeshPrimitive::CarCoupe && cut == 0) {
                EXPECT_GT(volume, 0.35f) << "a body fills most of its box";
                for (float other : volumes) EXPECT_GT(std::abs(volume - other), 1e-3f) << "two bodies share a shape";
                volumes.push_back(volume);
            }
        }
    }
}
