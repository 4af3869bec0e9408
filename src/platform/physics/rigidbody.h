// A physics body on a scene object. A dynamic body moves its object; a
// kinematic ("frozen") body follows its object's transform, so a frozen
// vehicle parented to a turntable turns with it. Setting the position or
// rotation of a body's object, or of a parent, teleports the body.
//
// The designer fields may be changed at any time; the physics world applies
// them before its next step.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btRigidBody;

namespace eng {

struct BodyState;

// Bits of Rigidbody::constraints: axes a dynamic body may not move or turn along.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,                // free along and about every axis
    kFreezePositionX = 1 << 0,      // no movement along the world's x
    kFreezePositionY = 1 << 1,      // nor along y
    kFreezePositionZ = 1 << 2,      // nor along z
    kFreezeRotationX = 1 << 3,      // no turning about the world's x
    kFreezeRotationY = 1 << 4,      // nor about y
    kFreezeRotationZ = 1 << 5,      // nor about z
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,  // turns only
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,  // moves only, never turns
    kFreezeAll = kFreezePosition | kFreezeRotation,  // held where it is; it still collides as a dynamic body
};

class Rigidbody : public Component {  // makes its object (and the colliders below it) a simulated body
public:
    // Designer fields.
    float mass = 1;               // kilograms; above zero
    float drag = 0;               // linear slowing, per second
    float angularDrag = 0.05f;    // turning slowing, per second
    bool useGravity = true;  // false: it floats unless pushed
    bool isKinematic = false;     // frozen: moved only by its transform, pushes but is never pushed
    int constraints = kFreezeNone;  // RigidbodyConstraints bits

    Vec3 velocity() const;                      // world units per second
    void setVelocity(Vec3 v);                   // wakes the body
    Vec3 angularVelocity() const;               // radians per second, world axes
    void setAngularVelocity(Vec3 w);            // wakes the body
    void addForce(Vec3 force);                  // newtons, at the centre, until the next step
    void addImpulse(Vec3 impulse);              // an instant change of momentum
    void addTorque(Vec3 torque);                // newton metres, until the next step
    void wakeUp();                              // a sleeping body simulates again
    bool isSleeping() const;                    // at rest and skipped by the solver
    Vec3 position() const;                      // where physics has the body (world)
    Quat rotation() const;                      // how physics has it turned (world)

    btRigidBody* btBody() const;  // the Bullet body (null until first enabled); stays the same object for the component's life

    void onEnable() override;     // joins the physics world
    void onDisable() override;    // leaves it
    void onDestroy() override;    // frees the Bullet body

private:
    friend class PhysicsWorld;
    friend struct PhysicsInternals;
    BodyState* state_ = nullptr;  // owned by the physics world, from the first enable until destroyed
    btRigidBody* body_ = nullptr;  // the same body, for the calls above
    Vec3 storedVelocity_{0, 0, 0};         // kept while the body is out of the world
    Vec3 storedAngularVelocity_{0, 0, 0};  // the same for the turning
};

}  // namespace eng
