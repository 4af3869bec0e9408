/*
 * World values come from recursing up the parent chain, so moving a parent needs no write to its
 * children. World setters go the other way: they convert into the parent's space and end in a
 * local setter. Those local setters take the new version number.
 */
#include "platform/core/transform.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace eng {

namespace {
// One counter for every change anywhere, so that a parent's move shows in
// its children's version without walking them.
std::atomic<std::uint64_t> changeCounter{1};
}  // namespace

void Transform::touched() { version_ = changeCounter.fetch_add(1, std::memory_order_relaxed); }

// The newest number on the chain wins: own 7 and parent 9 give 9.
std::uint64_t Transform::version() const {
    std::uint64_t v = version_;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent())
        v = std::max(v, p->transform().version_);
    return v;
}

void Transform::setLocalPosition(Vec3 p) { localPosition_ = p; touched(); }
// Normalized so that repeated turns do not drift away from unit length.
void Transform::setLocalRotation(Quat r) { localRotation_ = glm::normalize(r); touched(); }
void Transform::setLocalScale(Vec3 s) { localScale_ = s; touched(); }

// Scale applies first, then rotation, then translation: for a root with scale 2, no rotation and
// position (5,0,0), local (1,0,0) lands at (7,0,0).
Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    if (const SceneObject* p = owner_.parent()) return p->transform().localToWorld() * local;
    return local;
}

Vec3 Transform::position() const {
    if (const SceneObject* p = owner_.parent()) return p->transform().transformPoint(localPosition_);
    return localPosition_;
}

Quat Transform::rotation() const {
    if (const SceneObject* p = owner_.parent()) return p->transform().rotation() * localRotation_;
    return localRotation_;
}

Vec3 Transform::lossyScale() const {
    if (const SceneObject* p = owner_.parent()) return p->transform().lossyScale() * localScale_;
    return localScale_;
}

void Transform::setPosition(Vec3 world) {
    if (const SceneObject* p = owner_.parent()) setLocalPosition(p->transform().inverseTransformPoint(world));
    else setLocalPosition(world);
}

// Solves parent * local = world: a parent at 90 degrees and a world turn of 120 about the same
// axis leave 30 locally.
void Transform::setRotation(Quat world) {
    if (const SceneObject* p = owner_.parent()) setLocalRotation(glm::inverse(p->transform().rotation()) * world);
    else setLocalRotation(world);
}

void Transform::setPositionAndRotation(Vec3 world, Quat rot) {
    setPosition(world);
    setRotation(rot);
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

// Own axes follow the world rotation but not the scale, so delta keeps its length in world units.
void Transform::translate(Vec3 delta, bool inWorld) {
    setPosition(position() + (inWorld ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 eulerDegrees, bool inWorld) {
    const Quat turn = fromEuler(eulerDegrees);
    // A turn on the left uses world axes, on the right the object's own.
    if (inWorld) setRotation(turn * rotation());
    else setLocalRotation(localRotation_ * turn);
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = angleAxis(degrees, axis);
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // Too close to give a direction: the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(lookRotation(dir, worldUp));
}

}  // namespace eng
