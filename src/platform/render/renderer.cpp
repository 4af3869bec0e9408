/*
 * Gives a renderer its mesh shape, its place and its bounds, and ties mesh names in scene files to
 * the enum. Each primitive has fixed bounds in its own space; meshMatrix adds the size, the centre
 * offset and the object's transform, and worldBounds and isVisible build on that.
 */
#include "platform/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/resources.h"
#include "platform/core/scene_object.h"

namespace eng {

namespace {
// Indexed by the enum's value, so the order must match MeshPrimitive. A missing name would leave a
// null entry at the end, which the search by name cannot compare.
constexpr const char* kMeshNames[kMeshPrimitiveCount] = {
    "box",          "sphere",      "cylinder",      "plane",       "cone",        "torus",         "capsule",
    "quad",         "carCompact",  "carSports",     "carSupercar", "carMuscle",   "carCoupe",      "glassCompact",
    "glassSports",  "glassSupercar", "glassMuscle", "glassCoupe",  "tyre",        "rim"};
}

const char* meshPrimitiveName(MeshPrimitive mesh) {
    const int i = static_cast<int>(mesh);
    return i >= 0 && i < kMeshPrimitiveCount ? kMeshNames[i] : "box";
}

// Names match exactly, case included; out is left alone when none fits.
bool meshPrimitiveFromName(const std::string& name, MeshPrimitive& out) {
    for (int i = 0; i < kMeshPrimitiveCount; ++i)
        if (name == kMeshNames[i]) {
            out = static_cast<MeshPrimitive>(i);
            return true;
        }
    return false;
}

Bounds primitiveBounds(MeshPrimitive mesh) {
    switch (mesh) {
        case MeshPrimitive::Box: return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
        case MeshPrimitive::Sphere: return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
        case MeshPrimitive::Cylinder:
        // These are two units tall at size 1, so a size of 1.5 along y gives a height of 3.
        case MeshPrimitive::Capsule: return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
        case MeshPrimitive::Plane: return {{-5, 0, -5}, {5, 0, 5}};
        case MeshPrimitive::Cone: return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
        case MeshPrimitive::Torus: return {{-0.65f, -0.15f, -0.65f}, {0.65f, 0.15f, 0.65f}};
        case MeshPrimitive::Quad: return {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
        default: return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};  // the car parts
    }
}

void Renderer::setMaterial(std::string_view path) { material = engine().resources().loadMaterial(path); }

Mat4 Renderer::meshMatrix() const {
    Mat4 m = transform().localToWorld();
    // The calls multiply on the right, so a vertex is scaled first, then offset, then placed by
    // the object: 0.5 along x with size 2 and centre 1 becomes 0.5 * 2 + 1 = 2. Swapping the two
    // would scale the offset as well.
    m = glm::translate(m, center);
    return glm::scale(m, size);
}

Bounds Renderer::localBounds() const {
    const Bounds b = primitiveBounds(mesh);
    return {center + b.min * size, center + b.max * size};
}

// Starts from the bare primitive bounds because meshMatrix already holds size and centre;
// localBounds here would apply them twice.
Bounds Renderer::worldBounds() const { return transformBounds(meshMatrix(), primitiveBounds(mesh)); }

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const Bounds world = worldBounds();
    // Only the box is tested against each view, so a renderer hidden behind something else still
    // counts as visible.
    for (Camera* camera : Camera::allCameras(engine()))
        if (camera->canSee(world)) return true;
    return false;
}

}  // namespace eng

namespace eng {
// Stands before the registration below, since a specialisation must be declared ahead of its first
// use.
template <>
struct FieldValue<MeshPrimitive, void> {
    static constexpr bool isReference = false;
    static void read(MeshPrimitive& v, const nlohmann::json& j, ReferenceResolver&) {
        if (!j.is_string() || !meshPrimitiveFromName(j.get<std::string>(), v))
            fieldTypeError("a mesh name (box, sphere, cylinder, plane, cone, torus, capsule, quad)", j);
    }
    static nlohmann::json write(MeshPrimitive v) { return meshPrimitiveName(v); }
};
}  // namespace eng

using eng::Renderer;

EXPORT_COMPONENT(Renderer, [](eng::TypeBuilder<Renderer>& t) {
    t.field("mesh", &Renderer::mesh);
    t.field("size", &Renderer::size);
    t.field("center", &Renderer::center);
    t.field("material", &Renderer::material);
    t.field("castShadows", &Renderer::castShadows);
    t.field("receiveShadows", &Renderer::receiveShadows);
});
