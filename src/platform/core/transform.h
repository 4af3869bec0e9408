// Where a scene object is: local position, rotation and scale under its
// parent, and the world pose derived from the parent chain.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace eng {

class SceneObject;

class Transform {  // every scene object's pose; the world pose is computed from the parents on each read
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}  // lives inside its object

    Vec3 localPosition() const { return localPosition_; }     // position under the parent
    Quat localRotation() const { return localRotation_; }     // rotation under the parent
    Vec3 localScale() const { return localScale_; }           // scale under the parent
    void setLocalPosition(Vec3 p);  // bumps version(): physics treats it as a teleport
    void setLocalRotation(Quat r);  // the same for the rotation
    void setLocalScale(Vec3 s);  // colliders follow the new scale at the next step
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }  // degrees
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }  // degrees, as localEulerAngles gives them

    Vec3 position() const;                  // world position
    Quat rotation() const;                  // world rotation
    Vec3 lossyScale() const;                // world scale, ignoring shear
    void setPosition(Vec3 world);  // keeps the rotation; converted through the parent chain
    void setRotation(Quat world);  // keeps the position
    void setPositionAndRotation(Vec3 world, Quat rotation);  // both at once: one change for physics
    Vec3 eulerAngles() const { return toEuler(rotation()); }  // world rotation in degrees
    void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }  // world rotation from degrees

    Vec3 forward() const { return rotation() * kForward; }  // world +z of the object
    Vec3 right() const { return rotation() * kRight; }      // world +x of the object
    Vec3 up() const { return rotation() * kUp; }            // world +y of the object

    void translate(Vec3 delta, bool inWorld = false);        // move by delta (own axes unless inWorld)
    void rotate(Vec3 eulerDegrees, bool inWorld = false);    // turn by Euler angles
    void rotateAround(Vec3 point, Vec3 axis, float degrees); // turn about an axis through a world point
    void lookAt(Vec3 target, Vec3 worldUp = kUp);            // point forward at a world point

    Mat4 localToWorld() const;                   // the full world matrix
    Vec3 transformPoint(Vec3 local) const;       // local point to world
    Vec3 inverseTransformPoint(Vec3 world) const;  // world point to local
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }  // local direction to world, ignoring scale
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }  // world direction to local, ignoring scale

    // Bumped by every change of this transform or of a parent's; physics
    // compares it to see that a script moved (teleported) a body.
    std::uint64_t version() const;

private:
    friend class SceneObject;
    void touched();  // takes a fresh number from one counter shared by all transforms

    SceneObject& owner_;  // the object whose parents give the world pose
    Vec3 localPosition_{0, 0, 0};     // see localPosition()
    Quat localRotation_{1, 0, 0, 0};  // see localRotation()
    Vec3 localScale_{1, 1, 1};        // see localScale()
    std::uint64_t version_ = 0;  // this transform's own part of version()
};

}  // namespace eng
