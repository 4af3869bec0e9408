// Generated car meshes: five body shells with their glass, a tyre and a
// rim. No model files: each body is lofted from a side profile (bonnet,
// windscreen, roof, rear window, boot, wheel arches) and a cross-section
// with a tucked sill and rounded shoulders; the wheel parts are revolved
// profiles.
//
// Every mesh fills the unit box centred on the origin, so a Renderer's
// `size` gives the car's real width, height and length. A body's shape is
// drawn at the proportions of its style (carBodyStyle); the wheel arches sit
// where that style's wheels are. Bodies face +z; the tyre and rim turn
// about x (size: width, diameter, diameter).
#pragma once

#include "platform/core/math.h"
#include "platform/render/renderer.h"
#include "platform/sdl/primitive_mesh.h"

namespace eng::sdl {

// The five silhouettes, in the order of the MeshPrimitive car entries.
enum class CarStyle { Compact, Sports, Supercar, Muscle, Coupe };
inline constexpr int kCarStyleCount = 5;  // the car primitives are this many bodies, then as many glass sets

// How finely a part is cut: Near for the cars around the camera, Far (about
// a third of the triangles) for those farther away and for shadow maps,
// Distant (about a third again) for cars a few dozen pixels long.
enum class CarDetail { Near, Far, Distant };

// The body shell's painted parts (lower body, roof, pillars) in the unit box.
MeshData buildCarBody(CarStyle style, CarDetail detail = CarDetail::Near);
// The windows of the same body, in the same unit box.
MeshData buildCarGlass(CarStyle style, CarDetail detail = CarDetail::Near);
// A tyre with a dark disc across its middle (behind the rim's spokes).
MeshData buildTyre(CarDetail detail = CarDetail::Near);
// A rim: outer lip, hub and five spokes.
MeshData buildRim();

// The body's size in metres (width, height, length) the shape was drawn for.
Vec3 carBodyStyleSize(CarStyle style);

}  // namespace eng::sdl
