/*
 * Carries out velocity, force and pose calls on the Bullet body once there is one. Until then
 * velocities are kept in stored fields, poses come from the object's transform, and pushes are
 * dropped. The enable, disable and destroy callbacks hand the component to the physics world,
 * which keeps the body's state.
 */
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/core/scene_object.h"

namespace eng {

namespace {
btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

Vec3 Rigidbody::velocity() const { return body_ ? fromBt(body_->getLinearVelocity()) : storedVelocity_; }

void Rigidbody::setVelocity(Vec3 v) {
    if (!body_) {
        storedVelocity_ = v;
        return;
    }
    body_->setLinearVelocity(toBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the new speed
    // would move nothing. A kinematic body follows its transform instead.
    if (!isKinematic) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? fromBt(body_->getAngularVelocity()) : storedAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!body_) {
        storedAngularVelocity_ = w;
        return;
    }
    body_->setAngularVelocity(toBt(w));
    if (!isKinematic) body_->activate(true);
}

void Rigidbody::addForce(Vec3 force) {
    if (!body_ || isKinematic) return;
    // Bullet sums forces until a step has used them, so a lasting push must be added again for
    // every step.
    body_->applyCentralForce(toBt(force));
    body_->activate(true);
}

void Rigidbody::addImpulse(Vec3 impulse) {
    if (!body_ || isKinematic) return;
    body_->applyCentralImpulse(toBt(impulse));
    body_->activate(true);
}

void Rigidbody::addTorque(Vec3 torque) {
    if (!body_ || isKinematic) return;
    body_->applyTorque(toBt(torque));
    body_->activate(true);
}

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

// A body still slowing towards sleep counts as awake, and so does one with no Bullet object yet.
bool Rigidbody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

Vec3 Rigidbody::position() const {
    return body_ ? fromBt(body_->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    if (!body_) return transform().rotation();
    const btQuaternion q = body_->getWorldTransform().getRotation();
    // Quat takes w first, unlike Bullet's x, y, z, w order.
    return Quat(q.w(), q.x(), q.y(), q.z());
}

btRigidBody* Rigidbody::btBody() const { return body_; }

void Rigidbody::onEnable() { engine().physics().addBody(*this); }
void Rigidbody::onDisable() { engine().physics().removeBody(*this); }
void Rigidbody::onDestroy() { engine().physics().releaseBody(*this); }

template <>
struct EnumFieldRange<RigidbodyConstraints> {  // any combination of the freeze bits
    // The six bits fill 0 to 63 without gaps, so every number in the range is a valid combination:
    // 40 is 8 + 32, no turning about x or z.
    static constexpr std::int64_t first = 0, last = kFreezeAll;
};

}  // namespace eng

using eng::Rigidbody;

EXPORT_COMPONENT(Rigidbody, [](eng::TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("constraints", &Rigidbody::constraints);
});
