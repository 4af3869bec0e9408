// The chase camera on real courses never stands inside a collider and never
// looks at the car through one: the car is put down along each course's
// route, facing on along it, with the camera looking from every side (as
// it swings round in reverse and on the turns), among the walls, poles and
// parked cars of levels 1, 11 and 23.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/drive_route.h"
#include "platform/core/engine.h"
#include "platform/core/program_start.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/progress_store.h"
#include "vehicle/chase_camera.h"
#include "test_world.h"

namespace {

struct Pose {
    eng::Vec3 at;
    float yaw;
};

// Every few metres along both legs of the level's route, facing on along it.
std::vector<Pose> posesAlong(const app::DriveRoute& route) {
    std::vector<Pose> poses;
    for (const auto* leg : {&route.forward, &route.reverse}) {
        const std::vector<eng::Vec3> points = route.worldPoints(*leg);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const eng::Vec3 d = points[i + 1] - points[i];
            const float length = glm::length(glm::vec2(d.x, d.z));
            if (length < 0.5f) continue;
            const float yaw = glm::degrees(std::atan2(d.x, d.z)) + (leg == &route.reverse ? 180.0f : 0.0f);
            for (float along = 0; along < length; along += 6)
                poses.push_back({points[i] + d * (along / length), yaw});
        }
    }
    return poses;
}

std::string where(const Pose& p, float cameraYaw) {
    return "car at (" + std::to_string(p.at.x) + ", " + std::to_string(p.at.z) + ") facing " + std::to_string(p.yaw) +
           ", camera heading " + std::to_string(cameraYaw);
}

TEST(ChaseCameraOnCourses, NeverStandsInsideOrLooksThroughACollider) {
    for (const int level : {1, 11, 23}) {
        SCOPED_TRACE("level " + std::to_string(level));
        test_world::TestWorld world;
        eng::Engine& engine = world.engine;
        ASSERT_TRUE(test_world::startDesignedLevel(engine, level));
        eng::SceneObject* car = engine.findWithTag("Player");
        auto* camera = engine.findObjectOfType<vehicle::ChaseCamera>();
        auto* route = engine.findObjectOfType<app::DriveRoute>();
        ASSERT_TRUE(car && camera && route);
        auto* body = car->getComponent<eng::Rigidbody>();
        const std::vector<Pose> poses = posesAlong(*route);
        ASSERT_GT(poses.size(), 8u);
        int pulledIn = 0;
        for (const Pose& pose : poses) {
            for (const float behind : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f}) {
                car->transform().setPositionAndRotation(pose.at + eng::Vec3(0, 0.45f, 0),
                                                        eng::fromEuler({0, pose.yaw, 0}));
                body->setVelocity({0, 0, 0});
                body->setAngularVelocity({0, 0, 0});
                // The camera's heading, as it would have swung round by now.
                camera->transform().setRotation(eng::fromEuler({0, pose.yaw + behind, 0}));
                for (int i = 0; i < 20; ++i) engine.runFrame(1.0f / 60);
                SCOPED_TRACE(where(pose, pose.yaw + behind));
                const eng::Vec3 eye = camera->transform().position();
                eng::QueryFilter others;
                others.ignoreBody = body;
                for (const eng::Collider* c : engine.physics().overlapBox(eye, eng::Vec3(0.05f), eng::Quat(1, 0, 0, 0)))
                    ADD_FAILURE() << "the camera stands inside " << c->gameObject().name();
                const eng::Vec3 look = car->transform().position() + eng::Vec3(0, camera->lookAtHeight, 0);
                const eng::Vec3 towards = eye - look;
                if (const auto hit = engine.physics().raycast(look, towards, glm::length(towards), others))
                    ADD_FAILURE() << "the camera looks through " << hit->collider->gameObject().name();
                if (camera->reach() < camera->distance - 0.5f) ++pulledIn;
            }
        }
        RecordProperty("level" + std::to_string(level) + "PulledIn", pulledIn);
    }
    eng::resetProgramState();
}

}  // namespace
