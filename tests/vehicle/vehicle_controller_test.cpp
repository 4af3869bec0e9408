// The vehicle controller on a real physics world: driving, the gear-type
// and steering-scheme rules, the engine start-up, lights, the speed key and
// the showroom's brake rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/core/program_start.h"
#include "platform/store/progress_store.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_file.h"
#include "platform/core/scene_object.h"
#include "vehicle/dashboard.h"
#include "vehicle/dashboard_button.h"
#include "vehicle/drive_input.h"
#include "vehicle/raycast_vehicle.h"
#include "vehicle/shared_controls.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/touch_control.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_lights.h"

namespace vehicle_test {

// Runs a check at every fixed step, after the components created before it.
class FixedStepProbe : public eng::Component {
public:
    std::function<void()> check;
    void fixedUpdate() override {
        if (check) check();
    }
};

// Runs a set-up in its first frame, as a showroom does.
class FirstFrameProbe : public eng::Component {
public:
    std::function<void()> setUp;
    void start() override {
        if (setUp) setUp();
    }
};

}  // namespace vehicle_test

using vehicle_test::FirstFrameProbe;
using vehicle_test::FixedStepProbe;
EXPORT_COMPONENT(FixedStepProbe, [](eng::TypeBuilder<FixedStepProbe>&) {});
EXPORT_COMPONENT(FirstFrameProbe, [](eng::TypeBuilder<FirstFrameProbe>&) {});

namespace {

namespace controls = vehicle::controls;
using vehicle::VehicleController;

const std::string kFixtures = std::string(PARKING_TEST_DIR) + "/fixtures/vehicle/";
constexpr float kStep = 0.02f;  // one fixed step per frame

struct VehicleTest : ::testing::Test {
    VehicleTest() { eng::resetProgramState(); }
    ~VehicleTest() override {
        engine.reset();
        for (const auto& file : written) std::filesystem::remove(file);
        eng::resetProgramState();
    }
    std::vector<std::filesystem::path> written;  // scene files made by sceneWith

    std::unique_ptr<eng::Engine> engine = makeEngine({});
    eng::SceneObject* car = nullptr;
    VehicleController* vc = nullptr;

    static std::unique_ptr<eng::Engine> makeEngine(eng::EngineConfig config) {
        auto e = std::make_unique<eng::Engine>(std::move(config));
        e->log().setConsole(false);
        return e;
    }
    void load(const std::string& file, const std::string& vehicle = "Player_odi") {
        engine->loadSceneFile(file);
        car = engine->findByPath(vehicle);
        ASSERT_NE(car, nullptr);
        vc = car->getComponent<VehicleController>();
        ASSERT_NE(vc, nullptr);
    }
    void run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) engine->runFrame(kStep);
    }
    // Runs until the condition holds; the seconds it took, or -1 after the limit.
    float runUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t <= limit; t += kStep) {
            if (done()) return t;
            engine->runFrame(kStep);
        }
        return -1;
    }
    // Settled on the ground with the engine running.
    void settle() { run(1.5f); }
    eng::Vec3 position() const { return car->transform().position(); }
    vehicle::TouchControl& control(const std::string& name) {
        return *engine->findByPath("Dashboard/" + name)->getComponent<vehicle::TouchControl>();
    }
    static constexpr const char* kWideGround =
        R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";
    // A scene with one vehicle of the given prefab on the given ground objects, named for the gas pedal to act.
    std::string sceneWith(const std::string& prefab, const std::string& ground = kWideGround) {
        // Named after the process and the test: ctest runs tests side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const auto file = std::filesystem::temp_directory_path() / ("vehicle_test_" + std::to_string(::getpid()) + "_" + test + "_" + prefab + ".json");
        const auto prefabPath = std::filesystem::path(PARKING_ASSET_DIR) / "scenes/prefabs/vehicles" / (prefab + ".json");
        std::ofstream out(file);
        out << R"({"name": "GamePlayParkingGame", "objects": [)" << ground << ","
            << R"({"prefab": ")" << prefabPath.string() << R"(", "name": "Car", "position": [0, 0.5, 0]}]})";
        written.push_back(file);
        return file.string();
    }
};

// [SECTION] Driving

TEST_F(VehicleTest, EveryVehicleTypeStandsStillThenReaches30KmhOnFullGasWithinAFewSeconds) {
    for (const char* type : {"compact", "sports", "supercar", "muscle", "classic_coupe"}) {
        SCOPED_TRACE(type);
        engine = makeEngine({});
        eng::resetProgramState();
        load(sceneWith(type), "Car");
        settle();
        EXPECT_TRUE(car->compareTag("Player"));
        EXPECT_NEAR(vc->speedKmh(), 0, 0.2f);
        const eng::Vec3 rest = position();
        run(1.0f);
        EXPECT_LT(glm::length(position() - rest), 0.01f);  // no creeping with nothing pressed
        for (int i = 0; i < vehicle::kWheelCount; ++i) EXPECT_TRUE(vc->raycastVehicle()->wheelOnGround(i));

        vehicle::holdDrive(*engine, {1, 0, 0, 0});
        const float took = runUntil([&] { return vc->speedKmh() >= 30; }, 10);
        EXPECT_GT(took, 0.5f);
        EXPECT_LT(took, 4.0f);
        EXPECT_NEAR(position().x, rest.x, 0.5f);  // straight ahead
        EXPECT_GT(position().z, rest.z + 3);
        const eng::Vec3 e = car->transform().eulerAngles();
        EXPECT_LT(std::abs(eng::deltaAngle(0, e.x)), 3);  // stays level
        EXPECT_LT(std::abs(eng::deltaAngle(0, e.z)), 3);
    }
}

TEST_F(VehicleTest, WheelRaysFindTheSurfaceExactlyOnAnyGroundAndIgnoreTriggers) {
    struct Ground {
        const char* what;
        std::string json;
    };
    const std::vector<Ground> grounds = {
        {"small box", R"({"name": "G", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})"},
        {"5 km box", R"({"name": "G", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [5000, 1, 5000]}]})"},
        {"turned box", R"({"name": "G", "position": [0, -5, 0], "rotation": [0, 37, 0], "components": [{"type": "BoxCollider", "size": [30, 10, 30]}]})"},
        {"drum", R"({"name": "G", "position": [0, -0.5, 0], "components": [{"type": "CylinderCollider", "radius": 15, "height": 1}]})"},
        {"frozen platform of two boxes",
         R"({"name": "G", "components": [{"type": "Rigidbody", "isKinematic": true}], "children": [)"
         R"({"name": "A", "position": [0, -0.5, 4], "components": [{"type": "BoxCollider", "size": [10, 1, 8]}]},)"
         R"({"name": "B", "position": [0, -0.5, -4], "components": [{"type": "BoxCollider", "size": [10, 1, 8]}]}]})"},
        {"box under a trigger",
         R"({"name": "G", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},)"
         R"({"name": "Zone", "position": [0, 0.3, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 1, 8]}]})"},
    };
    float restHeight = 0;
    for (const Ground& g : grounds) {
        SCOPED_TRACE(g.what);
        engine = makeEngine({});
        load(sceneWith("compact", g.json), "Car");
        settle();
        if (restHeight == 0) restHeight = position().y;
        EXPECT_NEAR(position().y, restHeight, 0.005f);
        for (int i = 0; i < vehicle::kWheelCount; ++i) EXPECT_TRUE(vc->raycastVehicle()->wheelOnGround(i));
        // Symmetric springs: the left and right wheels carry the same.
        const auto* rv = vc->raycastVehicle();
        EXPECT_NEAR(rv->suspensionCompression(vehicle::kFrontLeft), rv->suspensionCompression(vehicle::kFrontRight), 0.002f);
        EXPECT_NEAR(rv->suspensionCompression(vehicle::kRearLeft), rv->suspensionCompression(vehicle::kRearRight), 0.002f);
    }
}

// What a new player on the keyboard gets from every car on flat ground:
// gentle pick-up, a car that slows by itself when let go and stands still
// at rest, and a slow reverse. Printed as a table for the driving notes.
TEST_F(VehicleTest, EveryCarDrivenByKeysPicksUpGentlySlowsWhenLetGoAndReversesSlowly) {
    struct Feel {
        const char* type;
        float after2s, afterRelease, coastSeconds, reverse4s;
    };
    std::vector<Feel> table;
    for (const char* type : {"compact", "sports", "supercar", "muscle", "classic_coupe"}) {
        SCOPED_TRACE(type);
        engine = makeEngine({});
        eng::resetProgramState();
        load(sceneWith(type), "Car");
        settle();
        Feel f{type, 0, 0, 0, 0};
        eng::Input& input = engine->input();
        input.keyDown("w");
        run(2.0f);
        f.after2s = vc->speedKmh();
        input.keyUp("w");
        run(6.0f);
        f.afterRelease = vc->speedKmh();

        // From 30 km/h to a stop, off both pedals.
        input.keyDown("w");
        runUntil([&] { return vc->speedKmh() >= 30; }, 10);
        input.keyUp("w");
        f.coastSeconds = runUntil([&] { return vc->speedKmh() < 0.1f; }, 15);
        // Standing, nothing pressed: the car holds still.
        const eng::Vec3 rest = position();
        run(3.0f);
        EXPECT_LT(glm::length(position() - rest), 0.02f);

        input.keyDown("s");
        run(4.0f);
        f.reverse4s = -vc->speedKmh();
        input.keyUp("s");
        EXPECT_TRUE(vc->reversing());
        EXPECT_LE(f.reverse4s, 12.5f);
        EXPECT_GT(f.reverse4s, 6);
        EXPECT_LE(f.after2s, 31);
        EXPECT_GT(f.after2s, 15);
        EXPECT_LE(f.afterRelease, 3);
        EXPECT_GE(f.coastSeconds, 3.5f);
        EXPECT_LE(f.coastSeconds, 6.0f);
        table.push_back(f);
    }
    ASSERT_EQ(table.size(), 5u);
    EXPECT_LE(table[0].after2s, 25);  // the compact, the car a new player starts in
    std::printf("car            W 2 s   6 s later  30->0 s  S 4 s\n");
    for (const Feel& f : table)
        std::printf("%-13s  %5.1f  %9.1f  %7.2f  %5.1f\n", f.type, f.after2s, f.afterRelease, f.coastSeconds, f.reverse4s);
}

TEST_F(VehicleTest, BrakesStopTheCarAndHoldingTheBrakeAtStandstillReversesWithIt) {
    load(kFixtures + "drive.json");
    settle();
    vehicle::holdDrive(*engine, {1, 0, 0, 0});
    runUntil([&] { return vc->speedKmh() >= 50; }, 10);
    vehicle::holdDrive(*engine, {0, 1, 0, 0});
    const eng::Vec3 from = position();
    const float stopped = runUntil([&] { return vc->speedKmh() < 0.5f; }, 6);
    EXPECT_GT(stopped, 0);
    EXPECT_LT(glm::length(position() - from), 20);  // about 1 g from 50 km/h
    EXPECT_FALSE(vc->reversing());
    // Still holding the brake: the automatic reverse engages and the brake drives backwards.
    run(1.5f);
    EXPECT_TRUE(vc->reversing());
    EXPECT_LT(vc->speedKmh(), -5);
    EXPECT_GE(vc->speedKmh(), -vc->tuning().maxReverseSpeed - 1);
    // The gas now brakes, and held at standstill it selects first gear again.
    vehicle::holdDrive(*engine, {1, 0, 0, 0});
    EXPECT_GT(runUntil([&] { return vc->gear() == 1; }, 5), 0);
    run(1.0f);
    EXPECT_GT(vc->speedKmh(), 3);
}

TEST_F(VehicleTest, SteeringTurnsTheCarRightForPositiveInputAndNarrowsWithSpeed) {
    load(kFixtures + "drive.json");
    settle();
    vehicle::holdDrive(*engine, {0.3f, 0, 0, 1});
    run(3.0f);
    const float heading = car->transform().eulerAngles().y;
    EXPECT_GT(heading, 20);  // a yaw towards +x, the car's right
    EXPECT_LT(heading, 180);
    const float lowSpeedAngle = vc->steerAngle();
    EXPECT_NEAR(lowSpeedAngle, vc->tuning().steering.lowSpeedAngle, 6);
    // The inner front wheel turns more than the outer one.
    const auto* rv = vc->raycastVehicle();
    EXPECT_GT(rv->getSteeringValue(vehicle::kFrontRight), rv->getSteeringValue(vehicle::kFrontLeft));
    EXPECT_GT(rv->getSteeringValue(vehicle::kFrontLeft), 0);

    // At the top of a parking course's speeds the limit has narrowed.
    vehicle::holdDrive(*engine, {1, 0, 0, 0});
    runUntil([&] { return vc->speedKmh() >= vc->tuning().maxSpeed - 8; }, 20);
    vehicle::holdDrive(*engine, {1, 0, 0, -1});
    run(0.5f);
    EXPECT_LT(vc->steerAngle(), 0);
    EXPECT_NEAR(std::abs(vc->steerAngle()), vc->tuning().steering.limitAt(vc->speedKmh()), 1.0f);
    EXPECT_LT(std::abs(vc->steerAngle()), lowSpeedAngle * 0.8f);
    run(3.0f);
    const eng::Vec3 e = car->transform().eulerAngles();
    EXPECT_LT(std::abs(eng::deltaAngle(0, e.z)), 5);  // full lock at speed does not roll it over
    for (int i = 0; i < vehicle::kWheelCount; ++i) EXPECT_TRUE(rv->wheelOnGround(i));
}

TEST_F(VehicleTest, LowThrottleCreepsPredictablyForParking) {
    load(kFixtures + "drive.json");
    settle();
    // Throttle and distance go together, and a light brake stops the car within a hand's breadth.
    std::vector<float> distances;
    for (float throttle : {0.1f, 0.2f, 0.3f}) {
        vehicle::holdDrive(*engine, {throttle, 0, 0, 0});
        const eng::Vec3 from = position();
        run(2.0f);
        distances.push_back(glm::length(position() - from));
        // A 0.4 brake decelerates by at least 3 m/s².
        const float speed = vc->speedKmh() / 3.6f;
        vehicle::holdDrive(*engine, {0, 0.4f, 0, 0});
        const eng::Vec3 braking = position();
        EXPECT_GT(runUntil([&] { return std::abs(vc->speedKmh()) < 0.1f; }, 3), 0);
        EXPECT_LT(glm::length(position() - braking), speed * speed / (2 * 3.0f) + 0.05f);
        vehicle::holdDrive(*engine, {0, 0, 0, 0});
        run(0.5f);
        ASSERT_FALSE(vc->reversing());
    }
    EXPECT_GT(distances[0], 0.1f);
    EXPECT_GT(distances[1], distances[0] * 1.5f);
    EXPECT_GT(distances[2], distances[1] * 1.2f);
    EXPECT_LT(distances[2], 6);
}

TEST_F(VehicleTest, AFrozenBodyIsLeftAloneAndDrivesAgainWhenReleased) {
    load(kFixtures + "drive.json");
    settle();
    auto* body = car->getComponent<eng::Rigidbody>();
    body->isKinematic = true;
    vehicle::holdDrive(*engine, {1, 0, 0, 0.5f});
    run(1.0f);
    const eng::Vec3 held = position();
    EXPECT_TRUE(std::isfinite(held.x) && std::isfinite(held.y) && std::isfinite(held.z));
    body->isKinematic = false;
    run(2.0f);
    EXPECT_GT(glm::length(position() - held), 1);
    EXPECT_TRUE(std::isfinite(position().y));
}

TEST_F(VehicleTest, DisablingOrDestroyingTheVehicleMidDriveIsSafe) {
    load(kFixtures + "drive.json");
    settle();
    vehicle::holdDrive(*engine, {1, 0, 0, 0});
    run(1.0f);
    vc->setEnabled(false);
    run(0.5f);
    vc->setEnabled(true);
    run(0.5f);
    EXPECT_GT(vc->speedKmh(), 1);
    car->getComponent<eng::Rigidbody>()->setEnabled(false);
    run(0.2f);
    car->getComponent<eng::Rigidbody>()->setEnabled(true);
    run(0.5f);
    engine->destroy(*car);
    run(0.5f);
    EXPECT_EQ(engine->find("Player_odi"), nullptr);
}

TEST_F(VehicleTest, AVehicleWithoutWheelsSaysSoAndStaysSafe) {
    engine->loadSceneFile(kFixtures + "bare.json");
    run(1.0f);
    EXPECT_TRUE(engine->log().containsSince(0, "vehicle Wheelless: needs four wheel objects"));
    auto* wheelless = engine->find("Wheelless")->getComponent<VehicleController>();
    EXPECT_EQ(wheelless->raycastVehicle(), nullptr);
}

// A tuning file that cannot be used ends the scene load like a bad scene
// file: one message naming the scene file, the object, the field, the tuning
// file and what is wrong in it. (A vehicle used to fall back to the built-in
// tuning, which hid a broken file behind a car that drove differently.)
TEST_F(VehicleTest, ATuningFileThatCannotBeUsedEndsTheSceneLoadNamingFileAndKey) {
    const auto assets = std::filesystem::temp_directory_path() / ("vehicle_tuning_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "vehicles");
    std::ofstream(assets / "vehicles/bad_key.json") << R"({"engine": {"idleRpm": 900, "maxRPM": 7000}})";
    std::ofstream(assets / "vehicles/no_gears.json") << R"({"gearbox": {"ratios": []}})";
    std::ofstream(assets / "vehicles/cut.json") << R"({"engine": )";
    std::ofstream(assets / "vehicles/good.json") << R"({"name": "good"})";
    struct Case {
        const char* tuningFile;
        const char* reason;
    };
    const Case cases[] = {
        {"../../etc/passwd", "vehicle tuning \"../../etc/passwd\": not a path inside the asset folder"},
        {"/etc/passwd", "not a path inside the asset folder"},
        {"vehicles/missing.json", "vehicles/missing.json: cannot open the file"},
        {"vehicles", "vehicles: is a folder, not a file"},
        {"vehicles/bad_key.json", "vehicles/bad_key.json: tuning.engine: unknown key 'maxRPM'"},
        {"vehicles/no_gears.json", "vehicles/no_gears.json: gearbox.ratios needs at least one gear"},
        {"vehicles/cut.json", "vehicles/cut.json: is not JSON: [json.exception.parse_error"},
    };
    const auto scene = assets / "car.json";
    eng::EngineConfig config;
    config.assetDir = assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuningFile);
        std::ofstream(scene) << R"({"objects": [{"name": "Escaper", "components": [{"type": "VehicleController", "tuningFile": ")"
                             << c.tuningFile << R"("}]}]})";
        engine = makeEngine(config);
        try {
            engine->loadSceneFile(scene);
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with(scene.string() + ": object 'Escaper': field 'VehicleController.tuningFile': "))
                << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        EXPECT_EQ(engine->find("Escaper"), nullptr);  // nothing of the scene is left
    }
    // A good file loads at once, before awake, and awake does not read it again.
    std::ofstream(scene) << R"({"objects": [{"name": "Fine", "components": [{"type": "VehicleController", "tuningFile": "vehicles/good.json"}]}]})";
    engine = makeEngine(config);
    engine->loadSceneFile(scene);
    EXPECT_EQ(engine->find("Fine")->getComponent<VehicleController>()->tuning().name, "good");
    std::filesystem::remove_all(assets);
}

// A prefab's own tuning file is fine, the scene's override names a missing
// one: the message names the scene file that set it last.
TEST_F(VehicleTest, AnOverriddenTuningFileIsTheOneLoadedAndBlamed) {
    const auto prefab = std::filesystem::path(PARKING_ASSET_DIR) / "scenes/prefabs/vehicles/compact.json";
    const auto file = std::filesystem::temp_directory_path() / ("vehicle_override_" + std::to_string(::getpid()) + ".json");
    written.push_back(file);
    std::ofstream(file) << R"({"objects": [{"prefab": ")" << prefab.string()
                        << R"(", "name": "Car", "overrides": {"": {"VehicleController": {"tuningFile": "vehicles/nope.json"}}}}]})";
    try {
        engine->loadSceneFile(file.string());
        ADD_FAILURE() << "loaded";
    } catch (const eng::SceneError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with(file.string() + ": object 'Car': field 'VehicleController.tuningFile'")) << message;
        EXPECT_NE(message.find("vehicles/nope.json: cannot open the file"), std::string::npos) << message;
    }
}

// [SECTION] The gear-type rules

TEST_F(VehicleTest, GearTypeThreeMakesTheGasPedalDriveBackwardsWithReverseAndBrakeLights) {
    load(kFixtures + "drive.json");
    settle();
    controls::gearType = controls::kGearReverse;
    control("Gas").Press();
    run(3.0f);
    EXPECT_TRUE(vc->reversing());
    EXPECT_LT(vc->speedKmh(), -5);
    EXPECT_LT(position().z, -2);
    EXPECT_FLOAT_EQ(vc->throttleInput(), 0);
    EXPECT_GT(vc->brakeInput(), 0.9f);  // the pedal arrives as the brake input
    EXPECT_TRUE(engine->findByPath("Player_odi/Lights/BrakeLightL")->activeSelf());
    EXPECT_TRUE(engine->findByPath("Player_odi/Lights/ReverseLightR")->activeSelf());
    // Back to drive: the same pedal now brakes, then drives forward.
    controls::gearType = controls::kGearDrive;
    EXPECT_GT(runUntil([&] { return vc->speedKmh() > 3; }, 6), 0);
    EXPECT_FALSE(engine->findByPath("Player_odi/Lights/ReverseLightR")->activeSelf());
}

TEST_F(VehicleTest, GearTypeTwoHoldsTheHandbrakeWhateverThePedals) {
    load(kFixtures + "drive.json");
    settle();
    control("Gas").Press();
    run(1.0f);
    ASSERT_GT(vc->speedKmh(), 3);
    controls::gearType = controls::kGearHold;
    EXPECT_GT(runUntil([&] { return std::abs(vc->speedKmh()) < 0.2f; }, 5), 0);
    const eng::Vec3 held = position();
    run(2.0f);
    EXPECT_LT(glm::length(position() - held), 0.05f);
    EXPECT_FLOAT_EQ(vc->handbrakeInput(), 1);
    EXPECT_FLOAT_EQ(vc->throttleInput(), 0);
    EXPECT_TRUE(engine->findByPath("Player_odi/Lights/BrakeLightR")->activeSelf());
}

TEST_F(VehicleTest, OtherGearTypesLeaveTheGasIdleAndTheHandbrakeReleased) {
    load(kFixtures + "drive.json");
    settle();
    controls::gearType = 5;
    control("Gas").Press();
    run(2.0f);
    EXPECT_FLOAT_EQ(vc->throttleInput(), 0);
    EXPECT_FLOAT_EQ(vc->handbrakeInput(), 0);
    EXPECT_LT(std::abs(vc->speedKmh()), 0.5f);
    EXPECT_FALSE(engine->findByPath("Player_odi/Lights/BrakeLightL")->activeSelf());
}

TEST_F(VehicleTest, TheGasPedalActsOnlyInTheGameplayScene) {
    // The showroom fixture is named "VehicleSelection": its vehicles get no throttle from the pedal.
    load(kFixtures + "showroom.json");
    controls::showroomSelectScreen = true;
    settle();
    vc->controllable = true;
    vehicle::holdDrive(*engine, {1, 0, 0, 0});
    run(1.0f);
    EXPECT_FLOAT_EQ(vc->throttleInput(), 0);
    EXPECT_LT(std::abs(vc->speedKmh()), 0.5f);
}

// [SECTION] Steering schemes

TEST_F(VehicleTest, TheSteeringSchemePicksTheSteeringSourceWhileTheVehicleAcceptsControl) {
    load(kFixtures + "drive.json");
    settle();
    auto* wheelWidget = engine->findByPath("Dashboard/Wheel")->getComponent<vehicle::SteeringWheel>();
    wheelWidget->returnSpeed = 0;  // stays where the test turns it
    auto& dash = *engine->findByPath("Dashboard")->getComponent<vehicle::Dashboard>();
    auto steerAfter = [&](const std::string& scheme, const std::function<void()>& input) {
        controls::steeringScheme = scheme;
        control("Left").Release();
        control("Right").Release();
        engine->input().setAcceleration({0, 0, -1});
        engine->runFrame(kStep);  // the overlay event reads the scheme
        input();
        run(0.6f);
        return vc->steerInput();
    };
    // The vehicle starts on the wheel widget.
    EXPECT_TRUE(vc->useSteeringWheel);
    EXPECT_FALSE(vc->useAccelerometerSteering);

    EXPECT_GT(steerAfter("Buttons", [&] { control("Right").Press(); }), 0.9f);
    EXPECT_FALSE(vc->useSteeringWheel);
    EXPECT_FALSE(vc->useAccelerometerSteering);
    EXPECT_FALSE(wheelWidget->visible);  // the dashboard shows the arrows instead
    EXPECT_TRUE(control("Left").visible);
    EXPECT_NEAR(steerAfter("Buttons", [&] { wheelWidget->setAngle(200); }), 0, 0.01f);  // the widget is not read

    EXPECT_LT(steerAfter("Steering", [&] { wheelWidget->setAngle(270); }), -0.9f);  // counter-clockwise: left
    EXPECT_TRUE(vc->useSteeringWheel);
    EXPECT_TRUE(wheelWidget->visible);
    EXPECT_FALSE(control("Right").visible);

    EXPECT_GT(steerAfter("Tilt", [&] { engine->input().setAcceleration({0.6f, 0, -0.8f}); }), 0.9f);
    EXPECT_TRUE(vc->useAccelerometerSteering);
    EXPECT_FALSE(vc->useSteeringWheel);
    EXPECT_NEAR(dash.tiltSteer(), std::min(1.0f, (0.6f - dash.tiltDeadZone) * dash.tiltSensitivity), 1e-4f);

    // Unknown names leave the switches as they are.
    for (const char* other : {"", "buttons", "Wheel"}) {
        steerAfter(other, [] {});
        EXPECT_TRUE(vc->useAccelerometerSteering) << other;
        EXPECT_FALSE(vc->useSteeringWheel) << other;
    }

    // A vehicle that does not accept control does not read the scheme.
    vc->controllable = false;
    steerAfter("Buttons", [] {});
    EXPECT_TRUE(vc->useAccelerometerSteering);
}

TEST_F(VehicleTest, TheOnScreenControlsFollowTheFingerAndTheWheelWidgetTurnsBack) {
    load(kFixtures + "drive.json");
    settle();
    eng::Input& in = engine->input();
    const float h = static_cast<float>(engine->screenHeight());
    const float w = static_cast<float>(engine->screenWidth());
    auto& gas = control("Gas");
    // Gas rect: x 0.88..0.98, y 0.6..0.95 of the screen from the top left.
    in.pointerDown(0, {0.93f * w, h - 0.8f * h});
    run(0.3f);
    EXPECT_TRUE(gas.held());
    EXPECT_FLOAT_EQ(gas.input(), 1);
    EXPECT_GT(vc->speedKmh(), 0.5f);
    in.pointerUp(0, {0.93f * w, h - 0.8f * h});
    run(0.2f);
    EXPECT_FALSE(gas.held());
    EXPECT_FLOAT_EQ(gas.input(), 0);
    in.pointerDown(0, {0.5f * w, 0.5f * h});  // elsewhere
    run(0.1f);
    EXPECT_FALSE(gas.held());
    in.pointerUp(0, {0.5f * w, 0.5f * h});

    // The wheel widget: grab it above its centre and drag round clockwise to the right.
    auto* wheel = engine->findByPath("Dashboard/Wheel")->getComponent<vehicle::SteeringWheel>();
    const float size = 0.22f * w;
    const eng::Vec2 centre{0.03f * w + size / 2, h - (0.5f * h + size / 2)};
    const float radius = size * 0.4f;
    in.pointerDown(0, centre + eng::Vec2(0, radius));
    engine->runFrame(kStep);
    ASSERT_TRUE(wheel->held());
    for (int deg = 10; deg <= 90; deg += 10) {
        const float a = glm::radians(static_cast<float>(deg));
        in.pointerMove(centre + radius * eng::Vec2(std::sin(a), std::cos(a)));
        engine->runFrame(kStep);
    }
    EXPECT_NEAR(wheel->angle(), -90, 0.5f);
    EXPECT_NEAR(wheel->input(), 90.0f / wheel->maximumAngle, 0.01f);
    in.pointerUp(0, centre + eng::Vec2(radius, 0));
    run(0.1f);
    EXPECT_FALSE(wheel->held());
    EXPECT_GT(wheel->angle(), -90);
    run(0.5f);
    EXPECT_FLOAT_EQ(wheel->angle(), 0);
}

// [SECTION] Engine, lights and the speed key

TEST_F(VehicleTest, TheEngineStartsAfterItsStartUpDelayAndDrivesOnlyWhileRunning) {
    engine->loadSceneFile(kFixtures + "showroom.json");
    car = engine->find("Player_odi");
    vc = car->getComponent<VehicleController>();
    // The prefab starts its engine by itself, after the start-up delay.
    EXPECT_FALSE(vc->engineRunning);
    engine->runFrame(kStep);
    EXPECT_TRUE(vc->engineStarting());
    run(vc->tuning().engine.startUpSeconds + 0.1f);
    EXPECT_TRUE(vc->engineRunning);
    EXPECT_FALSE(vc->engineStarting());

    vc->StartOrKillEngine();
    EXPECT_FALSE(vc->engineRunning);  // a running engine stops at once
    vc->StartOrKillEngine();
    EXPECT_TRUE(vc->engineStarting());
    EXPECT_FALSE(vc->engineRunning);
    run(vc->tuning().engine.startUpSeconds * 0.5f);
    vc->StartOrKillEngine();  // still off: the start-up begins again
    run(vc->tuning().engine.startUpSeconds * 0.7f);
    EXPECT_FALSE(vc->engineRunning);
    run(vc->tuning().engine.startUpSeconds * 0.4f);
    EXPECT_TRUE(vc->engineRunning);
    vc->KillEngine();

    // Control taken away during the start-up cancels it.
    vc->controllable = true;
    engine->runFrame(kStep);
    vc->StartOrKillEngine();
    engine->runFrame(kStep);
    vc->controllable = false;
    vc->engineRunning = false;
    run(vc->tuning().engine.startUpSeconds + 0.2f);
    EXPECT_FALSE(vc->engineRunning);
    EXPECT_FALSE(vc->engineStarting());

    // With the engine off the drive-out throttle does nothing.
    controls::showroomSelectScreen = false;
    run(1.0f);
    EXPECT_LT(std::abs(vc->speedKmh()), 0.5f);
}

TEST_F(VehicleTest, ACarWhoseStartFlagIsClearedInTheFirstFrameNeverStarts) {
    engine->loadSceneFile(kFixtures + "showroom.json");
    auto* sports = engine->find("Player_Sports")->getComponent<VehicleController>();
    auto& showroom = engine->createObject("Showroom").addComponent<FirstFrameProbe>();
    showroom.setUp = [&] {
        sports->controllable = false;
        sports->startEngineOnCreation = false;
        sports->engineRunning = false;
    };
    engine->runFrame(0.03f);  // the vehicles start first, then the showroom, then the first fixed step
    run(2.0f);
    EXPECT_FALSE(sports->engineRunning);
    EXPECT_FALSE(sports->engineStarting());
}

TEST_F(VehicleTest, BrakeLightsFollowTheBrakeEveryFrame) {
    load(kFixtures + "drive.json");
    settle();
    eng::SceneObject* lamp = engine->findByPath("Player_odi/Lights/BrakeLightL");
    auto* lights = car->getComponent<vehicle::VehicleLights>();
    EXPECT_FALSE(lamp->activeSelf());
    control("Brake").Press();
    run(0.1f);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_TRUE(lights->brakeLightsOn());
    control("Brake").Release();
    run(0.1f);  // short of the automatic reverse
    EXPECT_FALSE(lamp->activeSelf());
    control("Handbrake").Press();
    run(0.1f);
    EXPECT_TRUE(lamp->activeSelf());
    control("Handbrake").Release();
    run(0.2f);
    EXPECT_FALSE(lamp->activeSelf());
    lights->ToggleHeadlights();
    EXPECT_TRUE(engine->findByPath("Player_odi/Lights/HeadlightR")->activeSelf());
}

TEST_F(VehicleTest, CarspeedIsZeroAtStartThenWrittenAndSavedAtEveryFixedStep) {
    const auto dir = std::filesystem::temp_directory_path() / ("vehicle_test_store_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    eng::EngineConfig config;
    config.dataDir = dir;
    engine = makeEngine(config);
    engine->store().setInt("carspeed", 77);
    load(kFixtures + "drive.json");
    engine->runFrame(0.01f);  // the first frame, with no fixed step
    EXPECT_EQ(engine->store().getInt("carspeed"), 0);

    std::vector<std::pair<int, int>> seen;  // stored value, expected value, at each fixed step
    auto& probe = engine->createObject("Probe").addComponent<FixedStepProbe>();
    auto* body = car->getComponent<eng::Rigidbody>();
    probe.check = [&] {
        seen.emplace_back(engine->store().getInt("carspeed"), static_cast<int>(glm::length(body->velocity()) * 3.6f));
    };
    vehicle::holdDrive(*engine, {1, 0, 0, 0});
    run(3.0f);
    probe.check = nullptr;
    ASSERT_GT(seen.size(), 100u);
    int changes = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) changes += seen[i].first != seen[i - 1].first;
    EXPECT_GT(changes, 25);  // it climbs step by step
    // Read before the physics step, the key holds the speed after the previous one.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i].first, seen[i].second, 1) << i;
    const int last = engine->store().getInt("carspeed");
    EXPECT_GE(last, 30);
    EXPECT_EQ(last, static_cast<int>(glm::length(body->velocity()) * 3.6f));  // truncated toward zero

    // Saved: a second store on the same folder reads the same value.
    eng::Log log;
    log.setConsole(false);
    eng::ProgressStore reader(dir, log);
    EXPECT_EQ(reader.getInt("carspeed"), last);

    // A vehicle nobody drives leaves the key alone.
    vc->controllable = false;
    engine->store().setInt("carspeed", -5);
    run(0.5f);
    EXPECT_EQ(engine->store().getInt("carspeed"), -5);
    engine.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(VehicleTest, TheWheelObjectsShowSteeringSpinAndSuspension) {
    load(kFixtures + "drive.json");
    settle();
    eng::SceneObject* fl = vc->wheel(vehicle::kFrontLeft);
    eng::SceneObject* rl = vc->wheel(vehicle::kRearLeft);
    const float restY = car->transform().inverseTransformPoint(fl->transform().position()).y;
    EXPECT_GT(restY, -0.45f + vc->tuning().tyres.radius - 0.05f);  // the tyre sits on the ground
    vehicle::holdDrive(*engine, {0.4f, 0, 0, 1});
    run(0.8f);
    const eng::Quat local = glm::inverse(car->transform().rotation()) * fl->transform().rotation();
    const eng::Vec3 axle = local * eng::kRight;
    EXPECT_GT(glm::degrees(std::atan2(-axle.z, axle.x)), 15);  // the front wheel turned right
    const eng::Quat rearLocal = glm::inverse(car->transform().rotation()) * rl->transform().rotation();
    EXPECT_NEAR((rearLocal * eng::kRight).z, 0, 0.01f);  // the rear wheels do not steer
    EXPECT_GT(std::abs((rearLocal * eng::kUp).z), 0.05f);  // but they roll
}

// [SECTION] The showroom's brake rule and dashboard buttons

TEST_F(VehicleTest, TheShowroomFlagSetsTheBrakeInTheTickAndTheOppositeInTheControls) {
    load(kFixtures + "showroom.json");
    settle();
    std::vector<float> atFixedStep;
    auto& probe = engine->createObject("Probe").addComponent<FixedStepProbe>();
    probe.check = [&] { atFixedStep.push_back(vc->brakeInput()); };

    // Showroom view, vehicle accepting control: held by the brake in the physics step,
    // released by the per-frame tick that follows.
    controls::showroomSelectScreen = true;
    vc->controllable = true;
    run(0.5f);
    EXPECT_FLOAT_EQ(atFixedStep.back(), 1);
    EXPECT_FLOAT_EQ(vc->brakeInput(), 0);

    // Drive-out: the other way round, and the car drives off.
    controls::showroomSelectScreen = false;
    atFixedStep.clear();
    const eng::Vec3 from = position();
    run(3.0f);
    EXPECT_FLOAT_EQ(atFixedStep.back(), 0);
    EXPECT_FLOAT_EQ(vc->brakeInput(), 1);
    EXPECT_GT(glm::length(position() - from), 2);

    // End of the drive-out: nobody drives, the tick releases the brake and the parking brake stops the car.
    controls::showroomSelectScreen = true;
    vc->controllable = false;
    vc->engineRunning = false;
    atFixedStep.clear();
    run(0.5f);
    EXPECT_FLOAT_EQ(atFixedStep.back(), 0);
    EXPECT_FLOAT_EQ(vc->brakeInput(), 0);
    EXPECT_GE(runUntil([&] { return std::abs(vc->speedKmh()) < 0.2f; }, 4), 0);

    // A vehicle that does not accept control keeps what the tick set: full brake outside the showroom view.
    controls::showroomSelectScreen = false;
    atFixedStep.clear();
    run(0.2f);
    EXPECT_FLOAT_EQ(atFixedStep.back(), 1);
    probe.check = nullptr;
}

TEST_F(VehicleTest, DashboardButtonsBindToTheVehicleNowDrivenWhenChecked) {
    load(kFixtures + "showroom.json");
    auto* sports = engine->find("Player_Sports")->getComponent<VehicleController>();
    for (auto* v : {vc, sports}) {
        v->controllable = false;
        v->startEngineOnCreation = false;
    }
    settle();
    EXPECT_TRUE(vehicle::DashboardButton::anyExists(*engine));
    const auto buttons = vehicle::DashboardButton::all(*engine);
    ASSERT_EQ(buttons.size(), 1u);
    vehicle::DashboardButton& button = *buttons[0];
    EXPECT_EQ(button.vehicle(), nullptr);  // nobody was driving when it started

    sports->controllable = true;
    button.Check();
    EXPECT_EQ(button.vehicle(), sports);
    button.Press();
    EXPECT_TRUE(sports->engineStarting());
    EXPECT_TRUE(engine->findByPath("EngineButton/Lamp")->activeSelf());
    run(1.5f);
    button.Press();
    EXPECT_FALSE(sports->engineRunning);
    EXPECT_FALSE(engine->findByPath("EngineButton/Lamp")->activeSelf());

    sports->controllable = false;
    vc->controllable = true;
    button.Check();
    EXPECT_EQ(button.vehicle(), vc);
    engine->destroy(*car);
    run(0.1f);
    EXPECT_EQ(button.vehicle(), nullptr);  // gone: nothing to act on
    button.Press();

    engine->destroy(*buttons[0]);
    run(0.1f);
    EXPECT_FALSE(vehicle::DashboardButton::anyExists(*engine));
}

}  // namespace
