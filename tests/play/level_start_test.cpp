// Every designed level starts the car on its road: under the car and a few
// metres past its rear bumper, where the chase camera looks at the start,
// lies a paved surface, not the grass of the level's ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/program_start.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/device/log.h"
#include "platform/render/renderer.h"
#include "platform/store/progress_store.h"
#include "test_world.h"

namespace {

// A flat box other than the level's ground covers the point, at about the
// height of the car's wheels (so a deck overhead does not count).
bool pavedAt(eng::Engine& engine, eng::Vec3 point) {
    for (eng::Renderer* r : engine.findObjectsOfType<eng::Renderer>()) {
        if (r->mesh != eng::MeshPrimitive::Box || r->gameObject().compareTag("Ground")) continue;
        const eng::Bounds b = r->worldBounds();
        if (b.size().y > 0.1f || b.max.y > point.y + 0.5f || b.max.y < point.y - 2.0f) continue;
        const eng::Vec4 local = glm::inverse(r->meshMatrix()) * eng::Vec4(point, 1);
        if (std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f) return true;
    }
    return false;
}

}  // namespace

TEST(DesignedLevels, TheCarStartsOnItsRoadWithRoadBehindIt) {
    for (int level = 1; level <= 24; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        test_world::TestWorld world;
        eng::Engine& engine = world.engine;
        ASSERT_TRUE(test_world::startDesignedLevel(engine, level));
        eng::SceneObject* car = engine.findWithTag("Player");
        ASSERT_NE(car, nullptr);
        const eng::Transform& pose = car->transform();
        for (const float behind : {0.0f, 5.0f})  // the car's middle; about 3 m past its rear bumper
            EXPECT_TRUE(pavedAt(engine, pose.position() - pose.forward() * behind)) << behind << " m behind the car";
    }
    eng::resetProgramState();
}
