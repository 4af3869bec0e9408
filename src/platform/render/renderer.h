// Draws a scene object as one generated primitive with a material.
//
// The primitives have the phone engine's standard sizes, centred on the
// origin: box 1 x 1 x 1; sphere radius 0.5; cylinder and capsule radius 0.5,
// height 2; plane 10 x 10 facing +y (no thickness); cone radius 0.5, height 1,
// tip up; torus radius 0.5 round y with a tube of radius 0.15; quad 1 x 1 in
// the xy plane facing -z; the car parts 1 x 1 x 1. `size` stretches the primitive along its own axes
// and `center` moves it, both before the object's transform.
//
// The component's enabled flag is the renderer's: a disabled renderer
// draws nothing and is never visible.
#pragma once

#include <string>

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Material;

enum class MeshPrimitive {  // the shapes the engine draws; scenes have no mesh files
    Box, Sphere, Cylinder, Plane, Cone, Torus, Capsule, Quad,
    // Generated car parts, each filling the unit box centred on the origin
    // (`size` gives the real dimensions): five body shells facing +z, the
    // same five bodies' windows, and a tyre and a rim turning about x.
    CarCompact, CarSports, CarSupercar, CarMuscle, CarCoupe,
    GlassCompact, GlassSports, GlassSupercar, GlassMuscle, GlassCoupe,
    Tyre, Rim
};
inline constexpr int kMeshPrimitiveCount = 20;  // entries of MeshPrimitive
const char* meshPrimitiveName(MeshPrimitive mesh);                       // "box", "sphere", ...
bool meshPrimitiveFromName(const std::string& name, MeshPrimitive& out); // false when unknown
Bounds primitiveBounds(MeshPrimitive mesh);                              // at the standard size

class Renderer : public Component {  // draws one primitive mesh at its object's pose
public:
    MeshPrimitive mesh = MeshPrimitive::Box;  // scene files: "mesh": "cylinder"
    Vec3 size{1, 1, 1};                       // stretch of the primitive
    Vec3 center{0, 0, 0};                     // offset of the primitive in the object's space
    Material* material = nullptr;             // null: drawn in a plain grey; scene files give a resource path
    bool castShadows = true;  // darkens what lies below it in the sun
    bool receiveShadows = true;  // shows the shadows others cast on it

    void setMaterial(Material* m) { material = m; }  // null: the plain grey
    // Loads the material through the engine's resources; an unknown path
    // leaves the renderer without a material (and logs the error).
    void setMaterial(std::string_view path);

    Mat4 meshMatrix() const;        // world matrix of the primitive: object * T(center) * S(size)
    Bounds localBounds() const;     // the primitive's box in the object's space
    Bounds worldBounds() const;     // in the world
    // Seen by any enabled camera on an active object: the world bounds
    // against each camera's view volume. Headless runs compute it on request.
    bool isVisible() const;
};

}  // namespace eng
