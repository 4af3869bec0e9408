/*
 * Threads one running hash through a body's Bullet state, so feeding each result into the next
 * call covers several bodies, in order.
 */
#include "platform/physics/body_state_hash.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/rigidbody.h"

namespace eng {

namespace {

std::uint64_t addFloat(std::uint64_t hash, float f) {
    // Raw bytes, not values: 0.0 and -0.0 hash differently.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&f);
    for (std::size_t i = 0; i < sizeof f; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t addVector(std::uint64_t hash, const btVector3& v) {
    // Skips btVector3's fourth float, which is only padding.
    for (int i = 0; i < 3; ++i) hash = addFloat(hash, v[i]);
    return hash;
}

}  // namespace

std::uint64_t hashBodyState(const Rigidbody& body, std::uint64_t hash) {
    const btRigidBody* b = body.btBody();
    if (!b) return hash;
    const btTransform& t = b->getWorldTransform();
    hash = addVector(hash, t.getOrigin());
    // Bullet keeps rotation as a matrix; this quaternion is computed from it.
    const btQuaternion q = t.getRotation();
    for (int i = 0; i < 4; ++i) hash = addFloat(hash, q[i]);
    hash = addVector(hash, b->getLinearVelocity());
    return addVector(hash, b->getAngularVelocity());
}

}  // namespace eng
