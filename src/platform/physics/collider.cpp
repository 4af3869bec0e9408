/*
 * Turns the colliders' fields into world-unit geometry and ties each collider to the physics world
 * while it is enabled. Enabling only registers it; the next sync calls shapeAt with the absolute
 * world scale and rebuilds when the result differs from the shape last built. The shapeAt methods
 * therefore take the scale as non-negative and strip signs only from their own fields.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"

namespace eng {

namespace {

// Keeps the result usable as an index into a Vec3: 7 becomes 2 and -1 becomes 0.
int axisOf(int direction) { return std::clamp(direction, 0, 2); }

// The larger scale of the two axes across a capsule's or cylinder's axis.
float acrossScale(Vec3 scale, int axis) {
    float s = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) s = std::max(s, scale[i]);
    return s;
}

template <class T>
void describeCollider(TypeBuilder<T>& t) {
    // The members live on the base; the builder wants them as members of T.
    t.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    t.field("center", static_cast<Vec3 T::*>(&Collider::center));
    t.field("layer", static_cast<int T::*>(&Collider::layer));
}

}  // namespace

// After a sync this is the owner stored then; before the first one, the parents are searched for
// an active body.
Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::ownerOf(*this); }

void Collider::onEnable() { engine().physics().addCollider(*this); }
// Trigger exits are delivered inside this call, so other components' callbacks run before it
// returns.
void Collider::onDisable() { engine().physics().removeCollider(*this); }

ColliderShape BoxCollider::shapeAt(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = glm::abs(size) * 0.5f * scale;
    return s;
}

ColliderShape SphereCollider::shapeAt(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

ColliderShape CapsuleCollider::shapeAt(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = axisOf(direction);
    s.radius = std::abs(radius) * acrossScale(scale, s.axis);
    // A capsule can't be shorter than its two caps. With radius 0.5, height 2 and scale (3, 1, 1)
    // along y, the radius is 1.5 and the height rises from 2 to 3, a ball.
    s.height = std::max(std::abs(height) * scale[s.axis], 2 * s.radius);
    return s;
}

ColliderShape CylinderCollider::shapeAt(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Cylinder;
    s.axis = axisOf(direction);
    const float r = std::abs(radius) * acrossScale(scale, s.axis);
    s.halfExtents = Vec3(r);
    // Overwrites the axis entry, which held the radius until here. Radius 0.5, height 1 and scale
    // (2, 4, 1) along y give half extents (1, 2, 1).
    s.halfExtents[s.axis] = std::abs(height) * 0.5f * scale[s.axis];
    s.radius = r;
    s.height = s.halfExtents[s.axis] * 2;
    return s;
}

SceneObject& Collision::gameObject() const {
    // The body's object may be a parent of the one holding the collider that was touched.
    return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

Transform& Collision::transform() const { return gameObject().transform(); }

}  // namespace eng

using eng::BoxCollider;
using eng::CapsuleCollider;
using eng::CylinderCollider;
using eng::SphereCollider;

EXPORT_COMPONENT(BoxCollider, [](eng::TypeBuilder<BoxCollider>& t) {
    eng::describeCollider(t);
    t.field("size", &BoxCollider::size);
});

EXPORT_COMPONENT(SphereCollider, [](eng::TypeBuilder<SphereCollider>& t) {
    eng::describeCollider(t);
    t.field("radius", &SphereCollider::radius);
});

EXPORT_COMPONENT(CapsuleCollider, [](eng::TypeBuilder<CapsuleCollider>& t) {
    eng::describeCollider(t);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
});

EXPORT_COMPONENT(CylinderCollider, [](eng::TypeBuilder<CylinderCollider>& t) {
    eng::describeCollider(t);
    t.field("radius", &CylinderCollider::radius);
    t.field("height", &CylinderCollider::height);
    t.field("direction", &CylinderCollider::direction);
});
