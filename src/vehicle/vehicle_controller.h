// The vehicle controller: drives a car on Bullet's raycast vehicle. Each
// fixed step it reads one DriveInput, folded from every source of
// driving by driver_controls.h, applies the game's gear-type rules (and
// the steering-scheme rules, which pick the on-screen steering),
// runs the engine and the automatic gearbox, brakes, steers and lights the
// lamps, and publishes the car's speed under "carspeed".
//
// The vehicle's root carries a Rigidbody (its colliders sit on children
// tagged "PlayerCollider") and this component; four wheel objects mark
// where the wheels sit and are turned and sprung to show them.
//
// [SECTION] Designer fields
// [SECTION] The engine
// [SECTION] What the car does now
// [SECTION] Engine callbacks
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/device/input.h"
#include "vehicle/control_rules.h"
#include "vehicle/drive_input.h"
#include "vehicle/engine_model.h"
#include "vehicle/gearbox.h"
#include "vehicle/key_driving.h"
#include "vehicle/vehicle_tuning.h"

class btRigidBody;
class btDiscreteDynamicsWorld;

namespace eng {
class Rigidbody;
class SceneObject;
}  // namespace eng

namespace vehicle {

class Dashboard;
class DriveTap;
class RaycastVehicle;
class VehicleLights;

class VehicleController : public eng::Component {
public:
    VehicleController();
    ~VehicleController() override;

    // [SECTION] Designer fields
    std::string tuningFile;                      // under the asset folder, e.g. "vehicles/compact.json"; "" = built-in tuning
    bool controllable = true;                    // the player's controls drive it
    bool startEngineOnCreation = true;           // the engine starts by itself when the vehicle starts or is re-enabled
    bool engineRunning = false;                  // the engine runs (it gives torque only then)
    bool useAccelerometerSteering = false;       // steering switch: tilt the device
    bool useSteeringWheel = true;                // steering switch: the wheel widget; both off: the arrow buttons
    eng::SceneObject* wheelFrontLeft = nullptr;  // wheel objects, at the wheel centres with the springs at rest length
    eng::SceneObject* wheelFrontRight = nullptr;
    eng::SceneObject* wheelRearLeft = nullptr;
    eng::SceneObject* wheelRearRight = nullptr;
    Dashboard* dashboard = nullptr;              // null: the first dashboard of the scene, looked up when enabled
    VehicleLights* lights = nullptr;             // null: the first VehicleLights on the vehicle
    float showroomDriveThrottle = 0.35f;         // throttle of a showroom drive-out (the showroom has no pedals)
    std::shared_ptr<DriveTap> driveTap;          // not a designer field: a recording or a replay of this car's run

    // Reads tuningFile into the tuning; a scene file that sets the field runs
    // it at load. Throws eng::FieldError naming the file and the bad key.
    void loadTuningFile();

    // [SECTION] The engine
    void StartOrKillEngine();                    // off: start the start-up sequence; running: switch off
    void StartEngine();                          // begins the start-up sequence (restarts it when already starting)
    void KillEngine();                           // switches off at once
    bool engineStarting() const { return starting_; }  // the start-up sequence is under way

    // [SECTION] What the car does now
    const VehicleTuning& tuning() const { return tuning_; }
    float speedKmh() const { return speedKmh_; }        // signed: negative while rolling backwards
    int gear() const { return gearbox_.gear(); }        // -1 reverse, 1.. forward
    bool reversing() const { return gearbox_.inReverse(); }
    float engineRpm() const { return engine_.rpm(); }
    const DriveInput& driveInput() const { return drive_; }  // this step's folded controls, before the rules
    float throttleInput() const { return inputs_.throttle; }  // after the gear-type rules
    float brakeInput() const { return inputs_.brake; }
    float handbrakeInput() const { return inputs_.handbrake; }
    float steerInput() const { return steer_; }               // -1 left .. 1 right, smoothed
    float steerAngle() const { return steerAngle_; }          // degrees of the inner front wheel, signed
    float brakeLight() const { return brakeLight_; }          // the brake-light input of this frame
    SteeringSwitches steeringSwitches() const { return {useAccelerometerSteering, useSteeringWheel}; }
    RaycastVehicle* raycastVehicle() const { return vehicle_.get(); }  // null until the body exists
    eng::SceneObject* wheel(int index) const;                // 0 FL, 1 FR, 2 RL, 3 RR

    // The fixed-step work without the engine around it (benchmarks).
    void step(float dt);

    // [SECTION] Engine callbacks
    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onGUI() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool ensureVehicle();          // builds or re-attaches the raycast vehicle; false without a live body
    void detachVehicle();
    void readControls(float dt);   // the player's controls through the game's rules
    void drive(float dt);          // engine, gearbox, brakes and steering onto the wheels
    void publishSpeed();
    void placeWheels();
    eng::Routine startUp();

    VehicleTuning tuning_;
    bool tuningRead_ = false;                 // tuningFile was read at load; awake does not read it again
    EngineModel engine_{tuning_.engine};
    Gearbox gearbox_{tuning_.gearbox};
    DriveInput drive_;                        // the controls as folded this step
    KeyDriving keys_;                         // the keys' ramps, carried from step to step
    VehicleInputs inputs_;
    float steer_ = 0;
    float steerTarget_ = 0;
    float steerAngle_ = 0;
    float speedKmh_ = 0;
    float brakeLight_ = 0;
    bool starting_ = false;
    bool autoStartPending_ = false;
    bool wasControllable_ = true;             // controllable as of the last frame

    eng::Rigidbody* rigidbody_ = nullptr;      // the body the vehicle was built on
    btRigidBody* chassis_ = nullptr;
    btDiscreteDynamicsWorld* world_ = nullptr;  // where the vehicle's action is, while attached
    std::unique_ptr<RaycastVehicle> vehicle_;
    eng::SceneObject* wheels_[4] = {};
    eng::Vec3 restCentres_[4] = {};           // wheel centres in the root's frame, as the prefab placed them
    Dashboard* activeDashboard_ = nullptr;    // the designer's, or the one found when enabled
};

}  // namespace vehicle
