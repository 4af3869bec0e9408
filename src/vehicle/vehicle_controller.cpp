#include "vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/physics/physics_world.h"
#include "platform/store/progress_store.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"
#include "platform/core/text_file.h"
#include "vehicle/dashboard.h"
#include "vehicle/driver_controls.h"
#include "vehicle/drive_tap.h"
#include "vehicle/raycast_vehicle.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/shared_controls.h"
#include "vehicle/vehicle_lights.h"

namespace vehicle {

namespace {

constexpr const char* kStartUpRoutine = "StartUp";
constexpr float kKmhPerMs = 3.6f;
constexpr float kPedalDown = 0.05f;
constexpr float kHoldBelowKmh = 2;  // with neither pedal down the brakes hold the car below this

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Tuning paths come from scene files: relative, inside the asset folder.
bool insideAssets(const std::filesystem::path& path) {
    // A path such as "C:car.json" is relative on Windows yet names a drive, so the root name is
    // tested separately.
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    // Whole path parts are compared: "a..b.json" passes, while "cars/../x.json" is refused even
    // though it would stay inside.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() { detachVehicle(); }

// Gives null for an index outside 0..3, and for every index when awake has refused the wheel
// objects.
eng::SceneObject* VehicleController::wheel(int index) const {
    return index >= 0 && index < kWheelCount ? wheels_[index] : nullptr;
}

void VehicleController::loadTuningFile() {
    // Cleared first, so a throw below leaves it false and awake knows the file still has to be
    // read.
    tuningRead_ = false;
    if (tuningFile.empty()) return;
    if (!insideAssets(tuningFile))
        throw eng::FieldError("vehicle tuning \"" + eng::excerpt(tuningFile) + "\": not a path inside the asset folder");
    if (std::string problem = loadVehicleTuning(engine().assetDir() / tuningFile, tuning_); !problem.empty())
        throw eng::FieldError(problem);
    tuningRead_ = true;
}

// [SECTION] The engine

void VehicleController::StartOrKillEngine() {
    // During the start-up engineRunning is still false, so a second call restarts the wait instead
    // of cancelling it.
    if (engineRunning) KillEngine();
    else StartEngine();
}

void VehicleController::StartEngine() {
    stopRoutine(kStartUpRoutine);
    startRoutine(kStartUpRoutine, startUp());
}

void VehicleController::KillEngine() {
    // A wait left running would switch the engine back on when it ended.
    stopRoutine(kStartUpRoutine);
    starting_ = false;
    engineRunning = false;
}

// A routine stopped during the wait never reaches the lines after it, so whoever stops it for good
// must clear starting_ as well.
eng::Routine VehicleController::startUp() {
    starting_ = true;
    co_await eng::WaitForSeconds{tuning_.engine.startUpSeconds};
    starting_ = false;
    engineRunning = true;
}

// [SECTION] Engine callbacks

void VehicleController::awake() {
    eng::Log& log = engine().log();
    // A vehicle made in code has no scene file to fail: it says why and drives
    // on the built-in tuning.
    if (!tuningFile.empty() && !tuningRead_) {
        try {
            loadTuningFile();
        } catch (const eng::FieldError& e) {
            log.error(e.what());
            log.warning("vehicle " + gameObject().name() + ": driving on the built-in tuning");
        }
    }
    engine_.reset();
    gearbox_.reset();
    wheels_[kFrontLeft] = wheelFrontLeft;
    wheels_[kFrontRight] = wheelFrontRight;
    wheels_[kRearLeft] = wheelRearLeft;
    wheels_[kRearRight] = wheelRearRight;
    for (eng::SceneObject* w : wheels_) {
        if (!w || !w->isChildOf(gameObject())) {
            log.error("vehicle " + gameObject().name() +
                      ": needs four wheel objects below it (wheelFrontLeft, wheelFrontRight, wheelRearLeft, "
                      "wheelRearRight); it will not drive");
            // All four are dropped together, so ensureVehicle can judge the whole set by
            // wheels_[0] and placeWheels needs no null checks.
            for (auto& each : wheels_) each = nullptr;
            break;
        }
    }
    // Taken before placeWheels first moves the objects; later their positions would include the
    // suspension travel and no longer give the rest centres.
    for (int i = 0; i < kWheelCount; ++i)
        if (wheels_[i]) restCentres_[i] = transform().inverseTransformPoint(wheels_[i]->transform().position());
    if (!lights) lights = gameObject().getComponentInChildren<VehicleLights>(true);
}

void VehicleController::onEnable() {
    autoStartPending_ = true;
    // The designer's field is never overwritten, so a dashboard that was only found is looked up
    // afresh at each enable.
    activeDashboard_ = dashboard;
    if (!activeDashboard_) {
        // Only a dashboard that lives as long as this vehicle may be kept.
        Dashboard* found = engine().findObjectOfType<Dashboard>();
        if (found && (&found->gameObject().scene() == &gameObject().scene() ||
                      &found->gameObject().scene() == &engine().persistentScene()))
            activeDashboard_ = found;
    }
    // The result may be ignored: if the body is not there yet, fixedUpdate tries again at each
    // step.
    ensureVehicle();
}

void VehicleController::start() {
    eng::ProgressStore& store = engine().store();
    store.setInt(keys::carspeed, 0);
    store.save();
}

void VehicleController::fixedUpdate() {
    if (!ensureVehicle()) return;
    step(engine().time().fixedDeltaTime());
}

void VehicleController::step(float dt) {
    if (!vehicle_) return;
    const btVector3 v = chassis_->getLinearVelocity();
    const btVector3 forward = chassis_->getWorldTransform().getBasis().getColumn(2);
    speedKmh_ = v.dot(forward) * kKmhPerMs;

    if (autoStartPending_) {
        // Looked at once the first frame's start-up calls are over, so a
        // showroom that switches the flag off in its own start is obeyed.
        autoStartPending_ = false;
        if (startEngineOnCreation && !engineRunning && !starting_) StartEngine();
    }

    if (controllable) {
        readControls(dt);
    } else {
        // Nobody at the wheel: the parking brake holds the car.
        drive_ = {};
        keys_.reset();
        inputs_.throttle = 0;
        inputs_.handbrake = 1;
        if (!underShowroomBrakeRule(engine().activeSceneName())) inputs_.brake = 0;
        steerTarget_ = 0;
    }
    drive(dt);
    if (controllable) publishSpeed();
}

void VehicleController::readControls(float dt) {
    DriverSources sources = gatherDriverSources(engine().input(), heldDrive(engine()), activeDashboard_);
    if (sources.held) keys_.reset();
    else keys_.shape(sources.keys, speedKmh_, tuning_.steering, dt, sources);
    drive_ = roundDriveInput(foldDriverControls(sources, steeringSwitches()));
    if (driveTap) driveTap->tapDriveInput(drive_);
    const std::string& scene = engine().activeSceneName();
    inputs_ = applyGearType(controls::gearType, scene, {drive_.gas, drive_.brake, drive_.handbrake});
    if (underShowroomBrakeRule(scene)) {
        inputs_.brake = showroomBrakeInControls(controls::showroomSelectScreen);
        if (!controls::showroomSelectScreen) inputs_.throttle = std::max(inputs_.throttle, unit(showroomDriveThrottle));
    }
    steerTarget_ = drive_.steer;
    if (activeDashboard_ && activeDashboard_->steeringWheel) activeDashboard_->steeringWheel->showSteer(drive_.steer);
}

void VehicleController::drive(float dt) {
    RaycastVehicle& car = *vehicle_;
    const float radius = tuning_.tyres.radius;
    const float speed = std::abs(speedKmh_);

    // Under the showroom's rule the brake input holds the car; it is no
    // pedal, so it must neither engage the reverse nor drive in it.
    const bool brakeIsPedal = !underShowroomBrakeRule(engine().activeSceneName());
    const float pedalBrake = brakeIsPedal ? inputs_.brake : 0.0f;
    gearbox_.update(speedKmh_, inputs_.throttle, pedalBrake, engine_.rpm(), dt);
    const float driveIn = engineRunning ? gearbox_.driveInput(inputs_.throttle, pedalBrake) : 0.0f;
    const float brakeIn = std::max(gearbox_.brakingInput(inputs_.throttle, pedalBrake), inputs_.brake - pedalBrake);
    const float ratio = gearbox_.ratio();
    const bool engaged = !gearbox_.shifting();
    const float wheelRpm = speed / kKmhPerMs / (2.0f * std::numbers::pi_v<float> * radius) * 60.0f;
    engine_.update(wheelRpm * ratio, engaged, driveIn, engineRunning, dt);

    float driveForce = 0;
    float engineBrakeForce = 0;
    if (engineRunning && engaged) {
        const float limit = gearbox_.inReverse() ? tuning_.maxReverseSpeed : tuning_.maxSpeed;
        const float fade = std::clamp((limit - speed) / 5.0f, 0.0f, 1.0f);  // the last 5 km/h ease off
        driveForce = engine_.driveTorque(driveIn) * ratio * tuning_.gearbox.efficiency / radius * fade;
        if (gearbox_.inReverse()) driveForce = -driveForce;
        engineBrakeForce = engine_.brakeTorque(driveIn) * ratio / radius;
    }

    const DrivenWheels driven = tuning_.drivenWheels;
    const int drivenCount = driven == DrivenWheels::All ? 4 : 2;
    const BrakeTuning& b = tuning_.brakes;
    // Off both pedals the car slows as a real one in gear does, only more
    // firmly, so a player who lets go stops within a few car lengths; and
    // below a walking pace it holds still, so the car never creeps away.
    const bool coasting = driveIn < kPedalDown && brakeIn < kPedalDown;
    const bool holding = coasting && speed < kHoldBelowKmh;
    const float mass = chassis_->getInvMass() > 0 ? 1.0f / chassis_->getInvMass() : 0.0f;
    for (int i = 0; i < kWheelCount; ++i) {
        const bool front = i == kFrontLeft || i == kFrontRight;
        const bool isDriven = driven == DrivenWheels::All || (driven == DrivenWheels::Front) == front;
        const float fullBrake = b.brakeTorque * 2.0f * (front ? b.frontBias : 1.0f - b.frontBias) / radius;
        float brakeForce = (holding ? 1.0f : brakeIn) * fullBrake;
        if (!front) brakeForce += inputs_.handbrake * b.handbrakeTorque / radius;
        brakeForce += b.rollingResistance * car.wheelLoad(i);
        if (coasting) brakeForce += b.coastDeceleration * mass / kWheelCount;
        float engineForce = isDriven ? driveForce / static_cast<float>(drivenCount) : 0.0f;
        if (isDriven && driveIn < kPedalDown) brakeForce += engineBrakeForce / static_cast<float>(drivenCount);
        // Bullet ignores the brake of a wheel that is pushed: braking wins.
        if (coasting || brakeIn > kPedalDown || (!front && inputs_.handbrake > 0.5f)) engineForce = 0;
        car.applyEngineForce(engineForce, i);
        car.setBrake(brakeForce * dt, i);  // Bullet takes the brake as the largest impulse per step
    }

    // Steering: the limit narrows with speed; the inner wheel turns more (Ackermann).
    steer_ = eng::moveTowards(steer_, steerTarget_, tuning_.steering.rate * dt);
    steerAngle_ = steer_ * tuning_.steering.limitAt(speed);
    const float inner = glm::radians(std::abs(steerAngle_));
    float outer = 0;
    if (inner > 1e-4f) {
        const float L = car.wheelbase();
        const float centreRadius = L / std::tan(inner) + car.track() * 0.5f;
        outer = std::atan(L / (centreRadius + car.track() * 0.5f));
    }
    const float sign = steerAngle_ >= 0 ? 1.0f : -1.0f;  // positive turns towards +x, the car's right
    car.setSteeringValue(sign * (steerAngle_ >= 0 ? inner : outer), kFrontRight);
    car.setSteeringValue(sign * (steerAngle_ >= 0 ? outer : inner), kFrontLeft);
}

void VehicleController::publishSpeed() {
    const float metresPerSecond = chassis_->getLinearVelocity().length();
    eng::ProgressStore& store = engine().store();
    store.setInt(keys::carspeed, static_cast<std::int32_t>(metresPerSecond * kKmhPerMs));  // truncated toward zero
    store.save();
}

void VehicleController::update() {
    // A driver who leaves during the start-up takes the key along: otherwise
    // the engine would come to life in a car nobody drives, and the next
    // start-or-kill would switch it off instead of on.
    if (wasControllable_ && !controllable && starting_) {
        stopRoutine(kStartUpRoutine);
        starting_ = false;
    }
    wasControllable_ = controllable;
    const std::string& scene = engine().activeSceneName();
    if (underShowroomBrakeRule(scene)) inputs_.brake = showroomBrakeInTick(controls::showroomSelectScreen);
    // The gearbox decides how far the pedals brake in the current gear, so the light does not
    // simply follow the brake pedal.
    const float braking = gearbox_.brakingInput(inputs_.throttle, inputs_.brake);
    brakeLight_ = brakeLightInput(controls::gearType, braking, inputs_.handbrake);
    if (lights) lights->show(brakeLight_ > 0.1f, gearbox_.inReverse());
    placeWheels();
}

void VehicleController::onGUI() {
    // A car nobody drives must leave the dashboard to the one being driven.
    if (!controllable) return;
    SteeringSwitches switches = steeringSwitches();
    applySteeringScheme(controls::steeringScheme, switches);
    // Written back so that the next readControls folds the sources by the switches the dashboard
    // shows.
    useAccelerometerSteering = switches.accelerometer;
    useSteeringWheel = switches.wheelWidget;
    if (activeDashboard_) activeDashboard_->showSteering(switches);
}

// vehicle_ is kept, so enabling again on the same body only has to attach it. engineRunning is
// kept too; only a start-up under way is dropped.
void VehicleController::onDisable() {
    detachVehicle();
    stopRoutine(kStartUpRoutine);
    starting_ = false;
}

void VehicleController::onDestroy() {
    detachVehicle();
    vehicle_.reset();
}

// The raycast vehicle lives on the root's Bullet body. The body can come
// later than this component (component order), leave the world (disabled)
// or be replaced; each fixed step checks before driving.
bool VehicleController::ensureVehicle() {
    eng::Rigidbody* rb = gameObject().getComponent<eng::Rigidbody>();
    btRigidBody* body = rb && rb->isActiveAndEnabled() ? rb->btBody() : nullptr;
    if (!body || !wheels_[0]) {
        detachVehicle();
        // A body that is merely disabled keeps its vehicle for later. If the Rigidbody is gone or
        // replaced, the vehicle built on the old one is dropped.
        if (rb != rigidbody_) {
            vehicle_.reset();
            rigidbody_ = nullptr;
            chassis_ = nullptr;
        }
        return false;
    }
    // The same Rigidbody may come back with a new Bullet body, so both pointers are compared.
    if (!vehicle_ || body != chassis_ || rb != rigidbody_) {
        detachVehicle();
        vehicle_.reset();
        btVector3 centres[kWheelCount];
        for (int i = 0; i < kWheelCount; ++i) centres[i] = {restCentres_[i].x, restCentres_[i].y, restCentres_[i].z};
        btDiscreteDynamicsWorld& world = engine().physics().dynamicsWorld();
        vehicle_ = std::make_unique<RaycastVehicle>(*body, world, tuning_, centres);
        rigidbody_ = rb;
        chassis_ = body;
    }
    // A car asleep would take the wheels' impulses without moving. Asked at
    // every step: the physics world decides a new body's state when it first builds it.
    if (body->getActivationState() != DISABLE_DEACTIVATION) body->forceActivationState(DISABLE_DEACTIVATION);
    // world_ doubles as the attached mark, which keeps the action from being added again at each
    // step.
    if (!world_) {
        world_ = &engine().physics().dynamicsWorld();
        world_->addAction(vehicle_.get());
    }
    return true;
}

// Can be called repeatedly: once world_ is null nothing is removed. The stored pointer ensures the
// action leaves the world it was added to.
void VehicleController::detachVehicle() {
    if (world_ && vehicle_) world_->removeAction(vehicle_.get());
    world_ = nullptr;
}

void VehicleController::placeWheels() {
    if (!vehicle_) return;
    const eng::Transform& root = transform();
    const eng::Quat rootRotation = root.rotation();
    for (int i = 0; i < kWheelCount; ++i) {
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        // The suspension length is measured along the wheel direction: a connection at height 0.5
        // with a downward direction and a length of 0.3 puts the centre at 0.2.
        const btVector3 c = w.m_chassisConnectionPointCS + w.m_wheelDirectionCS * w.m_raycastInfo.m_suspensionLength;
        // The right-hand factor applies first: the wheel rolls about its axle, then steers. The
        // other way round, the steering axis would roll with the wheel.
        const eng::Quat turn = eng::angleAxis(glm::degrees(w.m_steering), eng::kUp) *
                               eng::angleAxis(glm::degrees(w.m_rotation), eng::kRight);
        wheels_[i]->transform().setPositionAndRotation(root.transformPoint({c.x(), c.y(), c.z()}), rootRotation * turn);
    }
}

}  // namespace vehicle

using vehicle::VehicleController;
EXPORT_COMPONENT(VehicleController, [](eng::TypeBuilder<VehicleController>& t) {
    // The loader runs when a scene file sets the field, so a bad tuning file is reported at load
    // and awake need not read it again.
    t.field("tuningFile", &VehicleController::tuningFile).loadWith(&VehicleController::loadTuningFile);
    t.field("controllable", &VehicleController::controllable);
    t.field("startEngineOnCreation", &VehicleController::startEngineOnCreation);
    t.field("engineRunning", &VehicleController::engineRunning);
    t.field("useAccelerometerSteering", &VehicleController::useAccelerometerSteering);
    t.field("useSteeringWheel", &VehicleController::useSteeringWheel);
    t.field("wheelFrontLeft", &VehicleController::wheelFrontLeft);
    t.field("wheelFrontRight", &VehicleController::wheelFrontRight);
    t.field("wheelRearLeft", &VehicleController::wheelRearLeft);
    t.field("wheelRearRight", &VehicleController::wheelRearRight);
    t.field("dashboard", &VehicleController::dashboard);
    t.field("lights", &VehicleController::lights);
    t.field("showroomDriveThrottle", &VehicleController::showroomDriveThrottle);
    t.operation("StartOrKillEngine", &VehicleController::StartOrKillEngine);
    t.operation("StartEngine", &VehicleController::StartEngine);
    t.operation("KillEngine", &VehicleController::KillEngine);
});
