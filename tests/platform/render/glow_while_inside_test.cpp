// The parking box's paint: its lines take the glowing material exactly while
// the player's car stands inside the box's rectangle, in the box's own frame.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/render/resources.h"
#include "platform/render/glow_while_inside.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace {

TEST(GlowWhileInside, TheLinesGlowOnlyWhileThePlayerStandsInTheBox) {
    eng::Engine engine;
    engine.log().setConsole(false);
    eng::SceneObject& box = engine.createObject("ParkingBox");
    box.transform().setLocalPosition({10, 0, 0});
    box.transform().setLocalEulerAngles({0, 90, 0});  // its long side (z) now runs along the world's x
    eng::SceneObject& line = engine.createObject("Line", &box);
    auto& paint = line.addComponent<eng::Renderer>();
    paint.setMaterial("Materials/ParkingLine");
    eng::Material* plain = paint.material;
    ASSERT_NE(plain, nullptr);
    auto& glow = box.addComponent<eng::GlowWhileInside>();
    glow.renderers = {&paint};
    glow.glowMaterial = engine.resources().loadMaterial("Materials/ParkingLineGlow");
    ASSERT_NE(glow.glowMaterial, nullptr);
    eng::SceneObject& car = engine.createObject("Car");
    car.setTag("Player");

    const struct {
        eng::Vec3 at;
        bool inside;
    } cases[] = {
        {{10, 0, 0}, true},     // the centre
        {{12.5f, 0, 0}, true},  // near the closed end, along the box
        {{10, 0, 2.0f}, false}, // beside it: 2 units across a 2.9-wide box
        {{13, 0, 0}, false},    // past its end
        {{10, 0, -1.2f}, true},
    };
    for (const auto& c : cases) {
        car.transform().setLocalPosition(c.at);
        engine.runFrame(1.0f / 60);
        EXPECT_EQ(glow.inside(), c.inside) << c.at.x << ", " << c.at.z;
        EXPECT_EQ(paint.material, c.inside ? glow.glowMaterial : plain) << c.at.x << ", " << c.at.z;
    }
    // A player switched off is nowhere: the paint goes back.
    car.transform().setLocalPosition({10, 0, 0});
    engine.runFrame(1.0f / 60);
    ASSERT_EQ(paint.material, glow.glowMaterial);
    car.setActive(false);
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(paint.material, plain);
}

}  // namespace
