#include "vehicle/raycast_vehicle.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "vehicle/vehicle_tuning.h"

namespace vehicle {

namespace {

// The nearest surface along a wheel ray that pushes back (no triggers) and
// is not the chassis. Collision filter groups are not consulted: static
// scenery may not list a plain ray in its mask.
//
// Boxes, which make up nearly all ground, kerbs and ramps, are met with an
// exact slab test: Bullet's general ray-convex test drifts by centimetres
// on large boxes (a 1 km ground box moves the springs visibly, 5 km loses
// the ground altogether), and the springs need the exact distance.
class WheelRay : public btBroadphaseRayCallback {
public:
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : from_(from), to_(to), self_(self) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == &self_ || !object->hasContactResponse()) return true;
        testShape(object, object->getCollisionShape(), object->getWorldTransform());
        return true;
    }

    bool hit() const { return hitObject_ != nullptr; }
    btScalar fraction() const { return fraction_; }
    const btVector3& normal() const { return normal_; }
    const btCollisionObject* object() const { return hitObject_; }

private:
    void testShape(btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose) {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            testBox(object, static_cast<const btBoxShape&>(*shape), pose);
        } else if (shape->isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                testShape(object, compound.getChildShape(i), pose * compound.getChildTransform(i));
        } else {
            btCollisionWorld::ClosestRayResultCallback single(from_, to_);
            single.m_closestHitFraction = fraction_;
            btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from_),
                                            btTransform(btMatrix3x3::getIdentity(), to_), object, shape, pose,
                                            single);
            if (single.hasHit() && single.m_closestHitFraction < fraction_)
                keep(object, single.m_closestHitFraction, single.m_hitNormalWorld.normalized());
        }
    }

    void testBox(btCollisionObject* object, const btBoxShape& box, const btTransform& pose) {
        const btTransform toLocal = pose.inverse();
        const btVector3 a = toLocal * from_;
        const btVector3 d = toLocal * to_ - a;
        const btVector3 half = box.getHalfExtentsWithMargin();
        btScalar enter = 0, leave = 1;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(d[i]) < SIMD_EPSILON) {
                if (a[i] < -half[i] || a[i] > half[i]) return;  // parallel and outside this slab
                continue;
            }
            btScalar t0 = (-half[i] - a[i]) / d[i];
            btScalar t1 = (half[i] - a[i]) / d[i];
            btScalar s = -1;
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1;
            }
            if (t0 > enter) {
                enter = t0;
                axis = i;
                side = s;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return;
        }
        if (axis < 0 || enter >= fraction_) return;  // starts inside (as Bullet, no hit) or farther than the best
        btVector3 n(0, 0, 0);
        n[axis] = side;
        keep(object, enter, pose.getBasis() * n);
    }

    void keep(const btCollisionObject* object, btScalar fraction, const btVector3& normal) {
        fraction_ = fraction;
        normal_ = normal;
        hitObject_ = object;
    }

    btVector3 from_, to_;
    const btCollisionObject& self_;
    btScalar fraction_ = 1;
    btVector3 normal_{0, 1, 0};
    const btCollisionObject* hitObject_ = nullptr;
};

btRaycastVehicle::btVehicleTuning bulletTuning(const VehicleTuning& t) {
    btRaycastVehicle::btVehicleTuning b;
    b.m_suspensionStiffness = t.suspension.stiffness;
    b.m_suspensionCompression = t.suspension.compressionDamping;
    b.m_suspensionDamping = t.suspension.relaxationDamping;
    b.m_maxSuspensionTravelCm = t.suspension.travel * 100.0f;
    b.m_frictionSlip = t.tyres.frontGrip;
    b.m_maxSuspensionForce = t.suspension.maxForce;
    return b;
}

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRay ray(from, to, chassis_);
    world_.getBroadphase()->rayTest(from, to, ray);
    if (!ray.hit()) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, ray.fraction());
    result.m_hitNormalInWorld = ray.normal();
    result.m_distFraction = ray.fraction();
    // Bullet only tests the pointer for null; the ground always counts as fixed.
    return const_cast<btCollisionObject*>(ray.object());
}

RaycastVehicle::RaycastVehicle(btRigidBody& chassis, btCollisionWorld& world, const VehicleTuning& tuning,
                               const btVector3 (&wheelCentres)[kWheelCount])
    : RaycasterOwner{std::make_unique<WheelRaycaster>(world, chassis)},
      btRaycastVehicle(bulletTuning(tuning), &chassis, raycaster.get()),
      tuning_(tuning) {
    setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0);
    const btVector3 axle(-1, 0, 0);  // with y up this makes +z the rolling direction
    btVehicleTuning bt = bulletTuning(tuning);
    for (int i = 0; i < kWheelCount; ++i) {
        const bool front = i == kFrontLeft || i == kFrontRight;
        bt.m_frictionSlip = front ? tuning.tyres.frontGrip : tuning.tyres.rearGrip;
        // The ray starts restLength above the wheel's resting centre.
        const btVector3 mount = wheelCentres[i] - down * tuning.suspension.restLength;
        btWheelInfo& w = addWheel(mount, down, axle, tuning.suspension.restLength, tuning.tyres.radius, bt, front);
        w.m_rollInfluence = tuning.suspension.rollInfluence;
    }
    wheelbase_ = std::abs(wheelCentres[kFrontLeft].z() - wheelCentres[kRearLeft].z());
    track_ = std::abs(wheelCentres[kFrontRight].x() - wheelCentres[kFrontLeft].x());
    if (wheelbase_ < 0.1f) wheelbase_ = 0.1f;
    resetSuspension();
}

void RaycastVehicle::updateAction(btCollisionWorld* world, btScalar step) {
    // A frozen chassis (held by a turntable) has infinite mass; Bullet's
    // spring arithmetic would turn that into NaN.
    if (getRigidBody()->isStaticOrKinematicObject()) {
        for (int i = 0; i < getNumWheels(); ++i) updateWheelTransform(i, false);
        return;
    }
    btRaycastVehicle::updateAction(world, step);
}

void RaycastVehicle::updateVehicle(btScalar step) {
    btRaycastVehicle::updateVehicle(step);
    applyAntiRoll(kFrontLeft, kFrontRight, step);
    applyAntiRoll(kRearLeft, kRearRight, step);

    btRigidBody& body = *getRigidBody();
    const btVector3 v = body.getLinearVelocity();
    const btScalar speed = v.length();
    if (speed > 0.01f) {
        btVector3 impulse = -v * (tuning_.aero.drag * speed * step);
        // Downforce along the chassis' own down, only while a wheel touches.
        bool grounded = false;
        for (int i = 0; i < getNumWheels(); ++i) grounded = grounded || getWheelInfo(i).m_raycastInfo.m_isInContact;
        if (grounded) {
            const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
            impulse -= up * (tuning_.aero.downforce * speed * speed * step);
        }
        body.applyCentralImpulse(impulse);
    }
}

void RaycastVehicle::applyAntiRoll(int left, int right, btScalar step) {
    const btWheelInfo& l = getWheelInfo(left);
    const btWheelInfo& r = getWheelInfo(right);
    if (!l.m_raycastInfo.m_isInContact || !r.m_raycastInfo.m_isInContact) return;
    const btScalar force = (suspensionCompression(left) - suspensionCompression(right)) * tuning_.suspension.antiRoll;
    if (force == 0) return;
    btRigidBody& body = *getRigidBody();
    const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
    const btVector3 com = body.getCenterOfMassPosition();
    // The bar lifts the body on the compressed side and pulls it down on the other.
    body.applyImpulse(up * (force * step), l.m_raycastInfo.m_hardPointWS - com);
    body.applyImpulse(up * (-force * step), r.m_raycastInfo.m_hardPointWS - com);
}

float RaycastVehicle::suspensionCompression(int wheel) const {
    const btWheelInfo& w = getWheelInfo(wheel);
    if (!w.m_raycastInfo.m_isInContact) return 0;
    return w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength;
}

bool RaycastVehicle::wheelOnGround(int wheel) const { return getWheelInfo(wheel).m_raycastInfo.m_isInContact; }

float RaycastVehicle::wheelLoad(int wheel) const {
    const btWheelInfo& w = getWheelInfo(wheel);
    return w.m_raycastInfo.m_isInContact ? w.m_wheelsSuspensionForce : 0.0f;
}

}  // namespace vehicle
