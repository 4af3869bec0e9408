// The physics world, on Bullet: bodies, colliders, triggers, contacts and
// queries. The engine steps it at every fixed step, after the components'
// fixedUpdate; trigger and collision events go out at the end of the step.
//
// Collision filtering (who can touch whom):
//   dynamic body      - everything
//   kinematic body    - everything
//   static collider   - bodies and triggers that belong to a body
//   static trigger    - bodies and triggers that belong to a body
// so two static parties never meet, as nothing moves them apart.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"

class btDiscreteDynamicsWorld;

namespace eng {

class Collider;
class Engine;
class Rigidbody;
struct BodyState;
struct ColliderState;
struct PhysicsInternals;

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;  // a layer mask holding all 32 collider layers

// What a query looks at: the layers in the mask, triggers only when asked.
struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;  // bit n: colliders on layer n
    bool hitTriggers = false;  // false: rays and overlaps pass through triggers
    const Rigidbody* ignoreBody = nullptr;  // skip this body's colliders (a vehicle's own rays)
};

// The first thing a ray hits.
struct RaycastHit {
    Vec3 point{0, 0, 0};       // world
    Vec3 normal{0, 1, 0};      // surface normal at the point, facing the ray
    float distance = 0;        // from the ray's origin
    Collider* collider = nullptr;  // what was hit (never null in a hit)
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null when static
};

class PhysicsWorld {  // the engine's physics on Bullet: colliders and bodies from the scene, fixed steps, queries, events
public:
    explicit PhysicsWorld(Engine& engine);  // an empty world with the default gravity
    ~PhysicsWorld();  // frees every Bullet object it made
    PhysicsWorld(const PhysicsWorld&) = delete;  // colliders and bodies point into it: never copied
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;  // nor assigned

    void step(float dt);  // one fixed step: apply scene changes, simulate, write bodies back, send events

    Vec3 gravity() const;                 // world units per second squared
    void setGravity(Vec3 g);  // wakes every body; a non-finite vector is ignored with a warning

    // First hit along a ray; direction need not be unit length. No hit for a zero or non-finite ray.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter filter = {});
    // First hit of a sphere moved along a ray from origin: distance is how far its centre got.
    // No hit for a bad ray or a radius not above 0.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         QueryFilter filter = {});
    // Colliders overlapping a box (centre, half extents, rotation), each once, in a stable order.
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0),
                                      QueryFilter filter = {});

    btDiscreteDynamicsWorld& dynamicsWorld();  // for the vehicle package (btRaycastVehicle); do not add or remove our bodies
    void sync();                               // applies scene changes to Bullet now (queries and steps do it themselves)
    std::uint64_t stepCount() const { return steps_; }  // steps taken; a refused dt (not above 0, not finite) counts none

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct PhysicsInternals;

    void addCollider(Collider& collider);  // an enabled collider takes part from the next sync
    void removeCollider(Collider& collider);  // a disabled one leaves; its overlaps end with exits
    void addBody(Rigidbody& body);  // an enabled body joins, keeping the velocities it had when it left
    void removeBody(Rigidbody& body);  // out of the simulation, its state kept for a later enable
    void releaseBody(Rigidbody& body);  // removes it and frees its state (the component is destroyed)
    static Rigidbody* ownerOf(const Collider& collider);  // the nearest enabled body on its object or a parent; null: static

    Engine& engine_;  // for the log and the event callbacks
    std::unique_ptr<PhysicsInternals> in_;  // Bullet's objects and our bookkeeping, out of the header
    std::uint64_t steps_ = 0;  // fixed steps run so far
};

}  // namespace eng
