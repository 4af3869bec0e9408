// Wheels of a car moved without physics roll by the distance it travels
// along its own forward: forward rolls them forward, backing up rolls them
// back, sliding sideways or jumping does not roll them.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "vehicle/rolling_wheels.h"

namespace {

// The wheel's turn about its axle: where its local forward points, in degrees
// down from the car's forward (positive when the front of the tyre goes down).
float rollOf(const eng::SceneObject& wheel) {
    const eng::Vec3 f = wheel.transform().localRotation() * eng::Vec3(0, 0, 1);
    return glm::degrees(std::atan2(-f.y, f.z));
}

TEST(RollingWheels, RollByTheDistanceAlongTheCarNotSidewaysNorOnAJump) {
    eng::Engine engine;
    engine.log().setConsole(false);
    eng::SceneObject& car = engine.createObject("Car");
    car.transform().setLocalEulerAngles({0, 90, 0});  // facing +x
    eng::SceneObject& front = engine.createObject("Wheel", &car);
    eng::SceneObject& steered = engine.createObject("Steered", &car);
    steered.transform().setLocalEulerAngles({0, 20, 0});
    auto& rolling = car.addComponent<vehicle::RollingWheels>();
    rolling.wheels = {&front, &steered};
    rolling.wheelRadius = 0.3f;
    engine.runFrame(1.0f / 60);  // the first tick only notes where the car stands

    const float quarter = 0.3f * glm::half_pi<float>();  // a quarter turn of the tyre
    struct Step {
        eng::Vec3 move;
        float degrees;  // the roll expected after the move
    };
    const Step steps[] = {
        {{quarter, 0, 0}, 90},      // forward a quarter turn
        {{0, 0, 1.5f}, 90},         // sideways: no roll
        {{-2 * quarter, 0, 0}, 270},  // backing up half a turn: back to -90
        {{20, 0, 0}, 270},          // a jump is not travel
    };
    for (const Step& s : steps) {
        car.transform().setLocalPosition(car.transform().localPosition() + s.move);
        engine.runFrame(1.0f / 60);
        EXPECT_NEAR(rolling.rolledDegrees(), s.degrees, 0.05f);
    }
    // Rolled forward a quarter turn and back half a turn: a quarter turn back.
    EXPECT_NEAR(rollOf(front), -90, 0.1f);
    // The steered wheel keeps its authored turn about the vertical.
    const eng::Vec3 axle = steered.transform().localRotation() * eng::Vec3(1, 0, 0);
    EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), 20, 0.1f);
}

}  // namespace
