// A car's contact shadow lies where its tyres meet the ground, follows the
// wheels up and down as the springs work, and turns with the car.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "vehicle/contact_shadow.h"

namespace {

TEST(ContactShadow, LiesUnderTheTyresAndFollowsTheWheelsAndTheCar) {
    eng::Engine engine;
    engine.log().setConsole(false);
    eng::SceneObject& car = engine.createObject("Car");
    car.transform().setLocalPosition({3, 0.5f, 7});
    std::vector<eng::SceneObject*> wheels;
    for (const eng::Vec3 at : {eng::Vec3(-0.8f, -0.1f, 1.3f), eng::Vec3(0.8f, -0.1f, 1.3f), eng::Vec3(-0.8f, -0.1f, -1.3f),
                               eng::Vec3(0.8f, -0.1f, -1.3f)}) {
        eng::SceneObject& w = engine.createObject("Wheel", &car);
        w.transform().setLocalPosition(at);
        wheels.push_back(&w);
    }
    eng::SceneObject& patch = engine.createObject("ContactShadow", &car);
    auto& shadow = patch.addComponent<vehicle::ContactShadow>();
    shadow.wheels = wheels;
    shadow.wheelRadius = 0.3f;
    shadow.lift = 0.02f;

    engine.runFrame(1.0f / 60);
    // Wheel centres at 0.4 above the ground, radius 0.3: the ground is at 0.1.
    eng::Vec3 p = patch.transform().position();
    EXPECT_NEAR(p.y, 0.12f, 1e-4f);
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.z, 7, 1e-4f);

    // The body rises on its springs while the wheels stay on the road: the patch stays down.
    car.transform().setLocalPosition({3, 0.6f, 7});
    for (eng::SceneObject* w : wheels) w->transform().setLocalPosition(w->transform().localPosition() - eng::Vec3(0, 0.1f, 0));
    engine.runFrame(1.0f / 60);
    EXPECT_NEAR(patch.transform().position().y, 0.12f, 1e-4f);

    // Turned, it turns with the car.
    car.transform().setLocalEulerAngles({0, 40, 0});
    engine.runFrame(1.0f / 60);
    const eng::Vec3 f = patch.transform().forward(), cf = car.transform().forward();
    EXPECT_NEAR(glm::dot(f, cf), 1.0f, 1e-4f);
}

}  // namespace
