// Generated meshes for the engine's primitive shapes. No mesh files: every
// shape the scenes use is built here once, on the CPU, and uploaded by the
// renderer.
//
// Sizes are the Renderer's standard primitive sizes (renderer.h).
// Triangles wind so that cross(b - a, c - a) points out of the shape.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"

namespace eng::sdl {

// The vertex as the renderer uploads it (attribute locations 0, 1 and 2).
struct MeshVertex {
    Vec3 position;  // in the shape's local units
    Vec3 normal;    // unit length, out of the shape
    Vec2 uv;        // 0..1 across a face; uploaded, though no shader reads it yet
};

// One mesh as built on the CPU, before the upload.
struct MeshData {
    std::vector<MeshVertex> vertices;    // shared between triangles through indices
    std::vector<std::uint32_t> indices;  // three per triangle
    Vec3 boundsMin{0, 0, 0};             // local bounding box
    Vec3 boundsMax{0, 0, 0};             // its other corner
};

MeshData buildMesh(MeshPrimitive shape);  // the shape at its standard size
// A coarser cut of the shape for things far from the camera and for shadow
// maps; empty when the shape has none (the round shapes and the car parts
// have one).
MeshData buildFarMesh(MeshPrimitive shape);
// A cut coarser again for the car parts in the distance (bodies, glass,
// tyres); empty for the other shapes, which keep their far cut.
MeshData buildDistantMesh(MeshPrimitive shape);

}  // namespace eng::sdl
