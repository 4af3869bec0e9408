// The small cameras: the minimap above the car, the circling display
// camera, the copied field of view and the orbit camera's bookkeeping.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/the_camera.h"
#include "controls_world.h"
#include "platform/render/camera.h"

using controls_test::ControlsWorld;

namespace {

// The constructor runs one frame, so the cameras have ticked once before a test reads a position.
// `at` gives world positions, which can be compared between objects whatever their parents are.
struct DisplayWorld : ControlsWorld {
    DisplayWorld() : ControlsWorld("display_cameras.json") { frames(1); }
    eng::Vec3 at(const std::string& path) { return object(path).transform().position(); }
};

}  // namespace

TEST(DisplayCameras, TheMinimapStaysFiftyUnitsStraightAboveTheCarWithoutLag) {
    DisplayWorld world;
    const eng::Quat facing = world.object("MiniMap").transform().rotation();
    // The car jumps between far-apart stops with a single frame after each, so a camera that eased
    // towards its place would still be on the way. For the second stop the camera must be at (40,
    // 53, 17).
    const eng::Vec3 stops[] = {{2, 0, -1}, {40, 3, 17}, {-5.5f, 0.25f, 100}};
    for (const eng::Vec3& car : stops) {
        world.object("Car").transform().setPosition(car);
        world.frames(1);
        const eng::Vec3 camera = world.at("MiniMap");
        EXPECT_FLOAT_EQ(camera.x, car.x);
        EXPECT_FLOAT_EQ(camera.y, car.y + 50);
        EXPECT_FLOAT_EQ(camera.z, car.z);
    }
    const eng::Quat after = world.object("MiniMap").transform().rotation();
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(facing, after)), 1.0f, 1e-6f);  // still looking straight down
}

TEST(DisplayCameras, TheDisplayCameraCirclesOnceIn18SecondsAndStopsAtTimeScaleZero) {
    DisplayWorld world;
    const eng::Vec3 car = world.at("Car");
    const eng::Vec3 start = world.at("Display");
    // 540 frames of 1/60 s are 9 s, half of the 18 s circle at 20 degrees a second. The opposite
    // point is the start mirrored through the car, 2 * car - start in x and z, while height and
    // radius stay as they were.
    world.frames(9 * 60);  // half a turn: to the other side of the car
    eng::Vec3 half = world.at("Display");
    EXPECT_NEAR(half.x, 2 * car.x - start.x, 0.05f);
    EXPECT_NEAR(half.z, 2 * car.z - start.z, 0.05f);
    EXPECT_NEAR(half.y, start.y, 1e-4f);
    EXPECT_NEAR(glm::length(half - car), glm::length(start - car), 1e-3f);

    world.engine.time().setTimeScale(0);
    // Two seconds of unscaled time: a camera that ignored the time scale would move on by 40
    // degrees here.
    world.frames(120);
    EXPECT_NEAR(glm::length(world.at("Display") - half), 0.0f, 1e-5f);

    world.engine.time().setTimeScale(1);
    world.frames(9 * 60);  // the other half
    EXPECT_NEAR(glm::length(world.at("Display") - start), 0.0f, 0.05f);
}

TEST(DisplayCameras, TheCopyTakesTheMainCamerasFieldOfView) {
    DisplayWorld world;
    EXPECT_FLOAT_EQ(world.component<eng::Camera>("Copy").fieldOfView, 60);
    world.component<eng::Camera>("MainCamera").fieldOfView = 42;
    world.frames(2);  // the same frame or the next, as the ticks fall
    EXPECT_FLOAT_EQ(world.component<eng::Camera>("Copy").fieldOfView, 42);
}

TEST(DisplayCameras, TheOrbitCameraFollowsTheWheelOutsideItsDeadZoneAndNeverMoves) {
    struct Case {
        float wheel;
        float desired;
    };
    // From Distance 5 in [3, 10]: 5 - wheel * 5, clamped.
    const Case cases[] = {{0.05f, 5}, {-0.1f, 5}, {1.0f, 3}, {-0.5f, 7.5f}, {-3.0f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheel);
        // Each case gets a new world, because the wanted distance carries over from frame to frame
        // and the expected values all count from 5.
        DisplayWorld world;
        const eng::Vec3 before = world.at("Orbit");
        world.input().setAxisOverride("Mouse ScrollWheel", c.wheel);
        world.frames(1);
        TheCamera& orbit = world.component<TheCamera>("Orbit");
        // A wheel of 1 gives 0, raised to 3, and -3 gives 20, cut to 10. At -0.1 the formula would
        // give 5.5, so an answer of 5 shows that the dead zone includes its edge.
        EXPECT_FLOAT_EQ(orbit.wantedDistance(), c.desired);
        EXPECT_FLOAT_EQ(orbit.Distance, 5);
        EXPECT_EQ(world.at("Orbit"), before);
    }
}

TEST(DisplayCameras, TheOrbitCameraTurnsOnlyWithTheSecondaryButtonAndKeepsItsElevationLimits) {
    DisplayWorld world;
    TheCamera& orbit = world.component<TheCamera>("Orbit");
    EXPECT_FLOAT_EQ(orbit.swing(), 0);
    EXPECT_FLOAT_EQ(orbit.elevation(), 10);

    world.input().setAxisOverride("Mouse X", 2);
    world.input().setAxisOverride("Mouse Y", -1);
    world.frames(1);  // no button held: nothing turns
    EXPECT_FLOAT_EQ(orbit.swing(), 0);
    EXPECT_FLOAT_EQ(orbit.elevation(), 10);

    world.input().pointerDown(1, {640, 360});
    world.frames(1);
    // Five degrees per axis unit: 2 across swings by 10, and -1 vertically raises the elevation
    // from 10 to 15. The overrides stay in force, so every later frame adds the same again.
    EXPECT_FLOAT_EQ(orbit.swing(), 10);
    EXPECT_FLOAT_EQ(orbit.elevation(), 15);
    world.frames(20);  // elevation would pass 80
    EXPECT_FLOAT_EQ(orbit.elevation(), 80);
    world.input().setAxisOverride("Mouse Y", 30);  // down, far past -40
    // One frame takes 30 * 5 = 150 degrees off 80, which gives -70 and is clamped to -40.
    world.frames(1);
    EXPECT_FLOAT_EQ(orbit.elevation(), -40);
}
