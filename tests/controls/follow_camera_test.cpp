// The gameplay follow camera: where a drag may begin, what ends it, the
// first drag tick, the elevation limits, standing still between drags; and
// Helper::ClampAngle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/helper.h"
#include "controls/tp_camera_game_play.h"
#include "controls_world.h"

using controls_test::ControlsWorld;

namespace {

struct CameraWorld : ControlsWorld {
    CameraWorld() : ControlsWorld("follow_camera.json") { frames(1); }  // start, and the "Player" search
    TPCameraGamePlay& camera = component<TPCameraGamePlay>("MainCamera");
    eng::Vec3 cameraAt() { return object("MainCamera").transform().position(); }
    // A finger goes down in the middle of the screen and stays there.
    void beginDrag(eng::Vec2 at = {640, 360}) {
        touch(eng::TouchPhase::Began, at);
        frames(1);
    }
    void endDrag() {
        touch(eng::TouchPhase::Ended, {640, 360});
        frames(1);
    }
};

}  // namespace

TEST(FollowCamera, ADragBeginsOnlyInTheMiddleHalfOfTheScreen) {
    struct Case {
        float x;
        bool drags;
    };
    const Case cases[] = {{0.25f * 1280, true}, {0.75f * 1280, false}, {0.5f * 1280, true},
                          {0.25f * 1280 - 1, false}, {0.75f * 1280 - 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CameraWorld world;
        world.beginDrag({c.x, 700});
        EXPECT_EQ(world.camera.dragging(), c.drags);
    }
}

TEST(FollowCamera, AFingerLiftingOrASecondOneOutsideTheMiddleEndsTheDrag) {
    {
        CameraWorld world;
        world.beginDrag();
        ASSERT_TRUE(world.camera.dragging());
        world.touch(eng::TouchPhase::Began, {100, 100}, 1);  // a second finger, on the left
        world.frames(1);
        EXPECT_FALSE(world.camera.dragging());
    }
    CameraWorld world;
    world.beginDrag();
    world.touch(eng::TouchPhase::Began, {500, 100}, 1);  // a second finger in the middle goes on dragging
    world.frames(1);
    EXPECT_TRUE(world.camera.dragging());
    world.touch(eng::TouchPhase::Ended, {500, 100}, 1);  // any finger lifting ends it
    world.frames(1);
    EXPECT_FALSE(world.camera.dragging());
}

TEST(FollowCamera, TheTouchDownFramesJumpIsNotAppliedButLaterMotionIs) {
    CameraWorld world;
    world.input().pointerMove({900, 100});  // the pointer jumps to where the finger lands
    world.beginDrag({900, 100});
    ASSERT_TRUE(world.camera.dragging());
    EXPECT_FLOAT_EQ(world.camera.swing(), 0);
    EXPECT_FLOAT_EQ(world.camera.elevation(), 10);
    world.input().pointerMove({920, 90});  // 2 and -1 axis units
    world.frames(1);
    EXPECT_NEAR(world.camera.swing(), 10, 1e-4f);
    EXPECT_NEAR(world.camera.elevation(), 15, 1e-4f);
}

TEST(FollowCamera, ElevationStaysBetweenTenAndEightyDegrees) {
    struct Case {
        float verticalAxis;
        float limit;
    };
    const Case cases[] = {{3, 10}, {-3, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verticalAxis);
        CameraWorld world;
        world.beginDrag();
        world.input().setAxisOverride("Mouse Y", c.verticalAxis);
        for (int i = 0; i < 120; ++i) {
            world.frames(1);
            ASSERT_GE(world.camera.elevation(), 10);
            ASSERT_LE(world.camera.elevation(), 80);
        }
        EXPECT_FLOAT_EQ(world.camera.elevation(), c.limit);
        // The camera settles at that elevation above the car, at the starting distance.
        const eng::Vec3 car = world.object("Car").transform().position();
        const eng::Vec3 offset = world.cameraAt() - car;
        EXPECT_NEAR(glm::length(offset), 10, 0.01f);
        EXPECT_NEAR(glm::degrees(std::asin(offset.y / glm::length(offset))), c.limit, 0.05f);
    }
}

TEST(FollowCamera, RestsSwungRoundOneHundredAndThirtyDegreesAtTenDegreesUp) {
    CameraWorld world;
    world.beginDrag();
    world.frames(120);
    const eng::Vec3 offset = world.cameraAt() - world.object("Car").transform().position();
    const float around = glm::degrees(std::atan2(-offset.x, -offset.z));  // heading from the camera to the car
    EXPECT_NEAR(around, 130, 0.05f);
    EXPECT_NEAR(offset.y, 10 * std::sin(glm::radians(10.0f)), 1e-3f);
    // It looks at the car.
    const eng::Vec3 look = glm::normalize(-offset);
    EXPECT_NEAR(glm::dot(world.object("MainCamera").transform().forward(), look), 1, 1e-4f);
}

TEST(FollowCamera, TheFirstDragSmoothsFromTheWorldOriginTowardsTheEarlierAim) {
    CameraWorld world;
    const eng::Vec3 aim = world.camera.aim();  // from the late tick before the drag
    ASSERT_GT(glm::length(aim), 5);
    EXPECT_EQ(world.cameraAt(), eng::Vec3(3, 4, 5));  // no drag yet: where the scene put it
    world.beginDrag();
    const eng::Vec3 first = world.cameraAt();
    EXPECT_LT(glm::length(first), 0.5f * glm::length(aim));  // a small first step out of the origin
    EXPECT_NEAR(first.x / aim.x, first.z / aim.z, 1e-4f);
    world.input().setAxisOverride("Mouse X", 6);  // this tick swings the aim round 30 degrees
    world.frames(1);
    ASSERT_NEAR(world.camera.swing(), 30, 1e-4f);
    // Part of the way from the origin along the straight line to the earlier
    // aim (x and z share a smoothing time), not from where the scene put the
    // camera, and in this tick not yet towards the swung aim.
    auto towardsEarlierAim = [&] {
        const eng::Vec3 p = world.cameraAt();
        return std::abs(p.x / aim.x - p.z / aim.z) < 1e-4f;
    };
    EXPECT_TRUE(towardsEarlierAim());
    const float part = world.cameraAt().x / aim.x;
    EXPECT_GT(part, first.x / aim.x);
    EXPECT_LT(part, 1);
    world.frames(1);
    EXPECT_FALSE(towardsEarlierAim());  // now it heads for the swung aim
}

TEST(FollowCamera, StandsStillWithoutADragEvenWhenTheCarDrivesAway) {
    CameraWorld world;
    world.frames(30);
    EXPECT_EQ(world.cameraAt(), eng::Vec3(3, 4, 5));
    world.beginDrag();
    world.frames(30);
    world.endDrag();
    const eng::Vec3 left = world.cameraAt();
    const eng::Vec3 swing{world.camera.swing(), world.camera.elevation(), 0};
    world.object("Car").transform().setPosition({40, 0, 40});
    world.frames(30);
    EXPECT_EQ(world.cameraAt(), left);
    // The next drag goes on from the same angles.
    world.beginDrag();
    EXPECT_EQ(world.camera.swing(), swing.x);
    EXPECT_EQ(world.camera.elevation(), swing.y);
}

TEST(FollowCamera, WithoutATargetTheLateTickDoesNothing) {
    ControlsWorld world("follow_camera.json");
    world.object("Car").setTag("Untagged");
    world.frames(1);
    TPCameraGamePlay& camera = world.component<TPCameraGamePlay>("MainCamera");
    world.touch(eng::TouchPhase::Began, {640, 360});
    world.frames(10);
    EXPECT_TRUE(camera.dragging());
    EXPECT_EQ(world.object("MainCamera").transform().position(), eng::Vec3(3, 4, 5));
}

TEST(ClampAngle, WrapsByWholeTurnsThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {725, -1000, 1000, 5},  {-30, 10, 80, 10},        {-725, -1000, 1000, -5}, {720, -1000, 1000, 360},
        {-720, -1000, 1000, -360}, {360, -1000, 1000, 360}, {1085, -1000, 1000, 5}, {45, 10, 80, 45},
        {90, 10, 80, 80},       {370, 10, 80, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(Helper::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

TEST(ClampAngle, HugeAndInfiniteAnglesEndWithoutLooping) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FLOAT_EQ(Helper::ClampAngle(inf, 10, 80), 80);
    EXPECT_FLOAT_EQ(Helper::ClampAngle(-inf, 10, 80), 10);
    const float huge = Helper::ClampAngle(1e30f, -1000, 1000);
    EXPECT_GE(huge, -360);
    EXPECT_LE(huge, 360);
}
