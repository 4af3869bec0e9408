// One vehicle at the physics rate. VehicleStep is the package's own work in
// a fixed step: the controller reading the controls and driving the
// drivetrain, then the raycast vehicle's wheel rays, springs, tyre friction,
// anti-roll bars and air. The chassis' velocities are put back after each
// round so that the car keeps rolling at the same speed on the same spot.
// FixedFrame is a whole engine frame of one fixed step with the car on a
// ground box: the above plus Bullet's solver, the scene's write-back and the
// "carspeed" save (to the in-memory store).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/physics/physics_world.h"
#include "platform/core/scene_object.h"
#include "vehicle/drive_input.h"
#include "vehicle/raycast_vehicle.h"
#include "vehicle/vehicle_controller.h"

namespace {

constexpr float kStep = 0.02f;

// A gameplay-named scene with the chosen vehicle on a wide ground, driving
// at full throttle with some steering for a second, so the benchmark runs on
// a car that is moving, sprung and turning.
struct DrivingCar {
    eng::Engine engine;
    vehicle::VehicleController* controller = nullptr;

    explicit DrivingCar(const std::string& prefab) {
        engine.log().setConsole(false);
        const auto file = std::filesystem::temp_directory_path() / "vehicle_bench_scene.json";
        {
            std::ofstream out(file);
            out << R"({"name": "GamePlayParkingGame", "objects": [)"
                << R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]},)"
                << R"({"prefab": ")"
                << (std::filesystem::path(PARKING_ASSET_DIR) / "scenes/prefabs/vehicles" / (prefab + ".json")).string()
                << R"(", "name": "Car", "position": [0, 0.5, 0]}]})";
        }
        engine.loadSceneFile(file);
        std::filesystem::remove(file);
        controller = engine.find("Car")->getComponent<vehicle::VehicleController>();
        for (int i = 0; i < 75; ++i) engine.runFrame(kStep);  // settle and start the engine
        vehicle::holdDrive(engine, {0.6f, 0, 0, 0.3f});
        for (int i = 0; i < 100; ++i) engine.runFrame(kStep);
    }
};

void BM_VehicleStep(benchmark::State& state) {
    DrivingCar car("compact");
    vehicle::VehicleController& controller = *car.controller;
    vehicle::RaycastVehicle& wheels = *controller.raycastVehicle();
    btRigidBody& body = *wheels.getRigidBody();
    btDiscreteDynamicsWorld& world = car.engine.physics().dynamicsWorld();
    const btVector3 linear = body.getLinearVelocity();
    const btVector3 angular = body.getAngularVelocity();
    for (auto _ : state) {
        controller.step(kStep);
        wheels.updateAction(&world, kStep);
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    }
    state.counters["speed_kmh"] = controller.speedKmh();
}
BENCHMARK(BM_VehicleStep)->Unit(benchmark::kMicrosecond);

void BM_FixedFrame(benchmark::State& state) {
    static const char* const kPrefabs[] = {"compact", "sports", "supercar", "muscle", "classic_coupe"};
    DrivingCar car(kPrefabs[state.range(0)]);
    for (auto _ : state) car.engine.runFrame(kStep);  // circling, so a long run stays on the ground box
    state.counters["speed_kmh"] = car.controller->speedKmh();
}
BENCHMARK(BM_FixedFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
