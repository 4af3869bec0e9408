// The Bullet side of a vehicle: btRaycastVehicle on the chassis body, with
// rays that ignore triggers and the car's own colliders, anti-roll bars,
// air drag and downforce. Wheels are numbered front left, front right,
// rear left, rear right.
#pragma once

#include <memory>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

class btCollisionWorld;
class btRigidBody;

namespace vehicle {

struct VehicleTuning;

inline constexpr int kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3, kWheelCount = 4;

// Wheel rays: the nearest surface that pushes back, never the own chassis.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btRigidBody& chassis_;
};

// Holds the ray caster so that it exists before btRaycastVehicle is built
// with it and outlives it.
struct RaycasterOwner {
    std::unique_ptr<WheelRaycaster> raycaster;
};

class RaycastVehicle : private RaycasterOwner, public btRaycastVehicle {
public:
    // wheelCentres: where each wheel's centre sits with its spring at rest
    // length, in the chassis body's frame (x right, y up, z forward).
    RaycastVehicle(btRigidBody& chassis, btCollisionWorld& world, const VehicleTuning& tuning,
                   const btVector3 (&wheelCentres)[kWheelCount]);

    void updateAction(btCollisionWorld* world, btScalar step) override;  // skipped while the chassis is frozen
    void updateVehicle(btScalar step) override;                          // Bullet's step, then bars and air

    float suspensionCompression(int wheel) const;  // m below the rest length; 0 in the air
    bool wheelOnGround(int wheel) const;
    float wheelLoad(int wheel) const;              // N the spring carries now
    float wheelbase() const { return wheelbase_; } // m between the axles
    float track() const { return track_; }         // m between the front wheels

private:
    void applyAntiRoll(int left, int right, btScalar step);

    const VehicleTuning& tuning_;
    float wheelbase_ = 2.5f;
    float track_ = 1.5f;
};

}  // namespace vehicle
