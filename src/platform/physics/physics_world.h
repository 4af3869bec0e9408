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

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

// What a query looks at: the layers in the mask, triggers only when asked.
struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;  // bit n: colliders on layer n
    bool hitTriggers = false;
    const Rigidbody* ignoreBody = nullptr;  // skip this body's colliders (a vehicle's own rays)
};

// The first thing a ray hits.
struct RaycastHit {
    Vec3 point{0, 0, 0};       // world
    Vec3 normal{0, 1, 0};      // surface normal at the point, facing the ray
    float distance = 0;        // from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null when static
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(float dt);  // one fixed step: apply scene changes, simulate, write bodies back, send events

    Vec3 gravity() const;                 // world units per second squared
    void setGravity(Vec3 g);

    // First hit along a ray; direction need not be unit length. No hit for a zero or non-finite ray.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter filter = {});
    // Colliders overlapping a box (centre, half extents, rotation), each once, in a stable order.
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0),
                                      QueryFilter filter = {});

    btDiscreteDynamicsWorld& dynamicsWorld();  // for the vehicle package (btRaycastVehicle); do not add or remove our bodies
    void sync();                               // applies scene changes to Bullet now (queries and steps do it themselves)
    std::uint64_t stepCount() const { return steps_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct PhysicsInternals;

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void releaseBody(Rigidbody& body);
    static Rigidbody* ownerOf(const Collider& collider);

    Engine& engine_;
    std::unique_ptr<PhysicsInternals> in_;
    std::uint64_t steps_ = 0;
};

}  // namespace eng
