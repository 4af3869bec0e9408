// Colliders: the shapes that take part in physics, and what a contact
// reports. A collider belongs to the nearest Rigidbody on its own object or
// above it; several colliders under one body make one compound body. A
// collider with no body above it is static. A trigger collider only reports
// overlaps (enter, stay, exit) and never pushes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Rigidbody;
class SceneObject;
class Transform;
struct ColliderState;

// A collider's geometry in world units, its object's scale applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Cylinder };  // which of the fields below apply
    Kind kind = Kind::Box;  // a box unless the collider says otherwise
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box; cylinder (the axis entry is half the height)
    float radius = 0.5f;                 // sphere, capsule
    float height = 2.0f;                 // capsule: whole length, caps included
    int axis = 1;                        // capsule, cylinder: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;  // the world compares shapes to rebuild only what changed
};

class Collider : public Component {  // a shape on an object: solid, or a trigger that only reports overlaps
public:
    // Designer fields.
    bool isTrigger = false;   // reports overlaps, never pushes
    Vec3 center{0, 0, 0};     // shape centre in the object's own space
    int layer = 0;            // 0..31; queries can skip layers

    Rigidbody* attachedRigidbody() const;          // the body it belongs to, or null when static
    virtual ColliderShape shapeAt(Vec3 scale) const = 0;  // geometry for an object of this world scale

    void onEnable() override;   // joins the physics world
    void onDisable() override;  // leaves it; its overlaps end with an exit

private:
    friend class PhysicsWorld;
    friend struct PhysicsInternals;
    ColliderState* state_ = nullptr;  // set while it is in the physics world
};

// A box of the given size (edge lengths) around the centre.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // edge lengths in the object's own units
    ColliderShape shapeAt(Vec3 scale) const override;  // its fields in world units
};

// A ball; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // in the object's own units
    ColliderShape shapeAt(Vec3 scale) const override;  // its fields in world units
};

// A capsule along an axis; height is the whole length, caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // in the object's own units
    float height = 2.0f;  // the whole length, caps included
    int direction = 1;  // 0 x, 1 y, 2 z
    ColliderShape shapeAt(Vec3 scale) const override;  // its fields in world units
};

// An upright drum along an axis (wheels, posts, the turntable).
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;  // in the object's own units
    float height = 1.0f;  // between the two flat faces
    int direction = 1;  // 0 x, 1 y, 2 z
    ColliderShape shapeAt(Vec3 scale) const override;  // its fields in world units
};

// One point of a contact, in world space.
struct ContactPoint {
    Vec3 point;            // between the two surfaces
    Vec3 normal;           // points from the other party towards this one
    float separation = 0;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;  // the receiving party's collider at this point
    Collider* otherCollider = nullptr;  // the other party's collider at this point
};

// What a collision entry tells the components of one party about the other.
struct Collision {
    Collider* collider = nullptr;       // the other party's collider (never null)
    Rigidbody* rigidbody = nullptr;     // the other party's body, or null when it is static
    Collider* thisCollider = nullptr;   // this party's collider in the contact
    std::vector<ContactPoint> contacts; // at least one
    Vec3 relativeVelocity{0, 0, 0};     // this party's velocity minus the other's at the first point, before the step

    SceneObject& gameObject() const;    // the other party: its body's object, or the collider's when static
    Transform& transform() const;       // that object's transform
};

}  // namespace eng
