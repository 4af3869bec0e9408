// The package's cameras: the chase camera's heading rule, the camera
// manager's views and its reset, and the orbit camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/core/program_start.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"
#include "vehicle/orbit_camera.h"
#include "vehicle/shared_controls.h"

namespace {

namespace controls = vehicle::controls;
// Runs the cameras through whole engine frames of a fixed length and reads the outcome from
// transforms, enabled flags and the manager's view. The base fixture owns the engine and resets
// the program state around each test. One derived fixture builds a bare car and camera, the other
// loads a full scene with the three camera components on one object. Tests set a speed in the
// store, a gear type, a target or a mode counter, and then call run, because positions and
// headings are checked after the frames that act on them.
constexpr float kFrame = 1.0f / 60;

struct CameraTest : ::testing::Test {
    // The engine is a member, so it already exists when this body resets the state; the
    // destructor's reset likewise runs before the engine is destroyed.
    CameraTest() {
        eng::resetProgramState();
        engine.log().setConsole(false);
    }
    ~CameraTest() override { eng::resetProgramState(); }
    eng::Engine engine;
    // Rounds to the nearest whole frame, so float error in the division can't drop one: 0.1 s
    // gives 6 frames, 2 s gives 120.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.runFrame(kFrame);
    }
    static float heading(const eng::SceneObject& o) { return vehicle::headingOf(o); }
};

struct ChaseCameraTest : CameraTest {
    ChaseCameraTest() {
        target.transform().setPosition({10, 0, 5});
        cameraObject.transform().setPosition({10, 2.4f, -1.5f});  // behind, looking along +z
        chase.setTarget(&target);
    }
    // These initialisers run before the constructor body and in this order, which must stay: chase
    // is added to cameraObject.
    eng::SceneObject& target = engine.createObject("Car");
    eng::SceneObject& cameraObject = engine.createObject("Camera");
    vehicle::ChaseCamera& chase = cameraObject.addComponent<vehicle::ChaseCamera>();
    // The speed reaches the camera through the store as a whole number, so the car needs no
    // physics here.
    void speed(int kmh) { engine.store().setInt("carspeed", kmh); }
};

TEST_F(ChaseCameraTest, KeepsItsHeadingBelowFourKmhWhileFollowing) {
    speed(3);
    target.transform().setEulerAngles({0, 90, 0});
    run(2.0f);
    // The car has turned by 90 degrees, but 3 km/h is under the limit, so the heading stays at 0.
    // deltaAngle takes the short way round, so 359.9 counts as 0.1 off.
    EXPECT_NEAR(std::abs(eng::deltaAngle(heading(cameraObject), 0)), 0, 0.5f);
    target.transform().setPosition({10, 0, 25});  // it still follows the car, from the same side
    run(0.1f);
    const eng::Vec3 p = cameraObject.transform().position();
    EXPECT_NEAR(p.z, 25 - chase.distance, 0.01f);
    EXPECT_NEAR(p.x, 10, 0.01f);
    // Both vectors have length 1, so a dot product of 1 means the camera looks straight at the
    // point lookAtHeight above the car's origin.
    const eng::Vec3 look = glm::normalize(eng::Vec3(10, chase.lookAtHeight, 25) - p);
    EXPECT_NEAR(glm::dot(cameraObject.transform().forward(), look), 1, 1e-4f);
}

TEST_F(ChaseCameraTest, SwingsBehindFromFourKmhAndHeightFollowsSmoothly) {
    speed(4);
    target.transform().setEulerAngles({0, 90, 0});
    run(0.1f);
    // Six frames in, the bounds rule out both a camera that has not moved and one that jumped to
    // 90.
    const float early = heading(cameraObject);
    EXPECT_GT(early, 1);   // turning, smoothly
    EXPECT_LT(early, 45);
    run(3.0f);
    EXPECT_NEAR(eng::deltaAngle(heading(cameraObject), 90), 0, 1);
    const eng::Vec3 p = cameraObject.transform().position();
    EXPECT_NEAR(p.x, 10 - chase.distance, 0.1f);  // behind a car that faces +x
    EXPECT_NEAR(p.y, chase.height, 0.05f);

    target.transform().setPosition({10, 3, 5});   // up a ramp: the height lags, then arrives
    run(0.1f);
    // After six frames the camera must still be at least 0.3 short of its new height.
    EXPECT_LT(cameraObject.transform().position().y, 3 + chase.height - 0.3f);
    run(3.0f);
    EXPECT_NEAR(cameraObject.transform().position().y, 3 + chase.height, 0.05f);
}

TEST_F(ChaseCameraTest, InReverseGearTypeItGoesInFrontAndLooksBack) {
    speed(10);
    controls::gearType = controls::kGearReverse;
    // No frame has run since the gear change, so wantedHeading works from the current gear type,
    // not from a value stored by a tick.
    EXPECT_NEAR(chase.wantedHeading(), 180, 1e-3f);
    run(4.0f);
    EXPECT_NEAR(std::abs(eng::deltaAngle(heading(cameraObject), 180)), 0, 1);
    EXPECT_GT(cameraObject.transform().position().z, 5 + chase.distance - 0.1f);  // in front of the car
    // Hold no longer asks for the front, so the wanted heading is back to 0 at once. The speed
    // drops to 0 before the next frame, so the camera gets no chance to swing back.
    controls::gearType = controls::kGearHold;
    EXPECT_NEAR(chase.wantedHeading(), 0, 1e-3f);
    speed(0);
    run(1.0f);
    EXPECT_NEAR(std::abs(eng::deltaAngle(heading(cameraObject), 180)), 0, 1);  // standing: stays in front
}

TEST_F(ChaseCameraTest, WithoutATargetItStaysPut) {
    chase.setTarget(nullptr);
    speed(50);
    const eng::Vec3 before = cameraObject.transform().position();
    run(0.5f);
    // Compared exactly, without a tolerance: a camera with no target must not drift at all.
    EXPECT_EQ(cameraObject.transform().position(), before);
}

struct CameraManagerTest : CameraTest {
    // The scene must hold MainCamera with all three camera components, and Player_odi. The half
    // second of frames lets the manager take its vehicle from the chase camera before a test
    // looks.
    CameraManagerTest() {
        engine.loadSceneFile(std::string(PARKING_TEST_DIR) + "/fixtures/vehicle/drive.json");
        camera = engine.find("MainCamera");
        manager = camera->getComponent<vehicle::CameraManager>();
        chase = camera->getComponent<vehicle::ChaseCamera>();
        orbit = camera->getComponent<vehicle::OrbitCamera>();
        car = engine.find("Player_odi");
        run(0.5f);
    }
    // Borrowed from the loaded scene, which the engine owns; a test that destroys one must not use
    // its pointer afterwards.
    eng::SceneObject* camera;
    eng::SceneObject* car;
    vehicle::CameraManager* manager;
    vehicle::ChaseCamera* chase;
    vehicle::OrbitCamera* orbit;
};

TEST_F(CameraManagerTest, CyclesThroughTheViewsOnePerCall) {
    using vehicle::CameraView;
    EXPECT_EQ(manager->view(), CameraView::Chase);
    EXPECT_TRUE(chase->enabled());
    EXPECT_FALSE(orbit->enabled());
    EXPECT_EQ(manager->vehicle(), car);  // taken from the chase camera

    manager->ChangeCamera();
    EXPECT_EQ(manager->view(), CameraView::Cockpit);
    EXPECT_FALSE(chase->enabled());
    // The view and the enabled flags change inside ChangeCamera, but the position is checked only
    // after frames have run.
    run(0.1f);
    const eng::SceneObject* cockpit = engine.findByPath("Player_odi/CockpitView");
    EXPECT_NEAR(glm::length(camera->transform().position() - cockpit->transform().position()), 0, 1e-4f);

    manager->ChangeCamera();
    EXPECT_EQ(manager->view(), CameraView::Wheel);
    run(0.1f);
    const eng::SceneObject* wheelView = engine.findByPath("Player_odi/WheelView");
    EXPECT_NEAR(glm::length(camera->transform().position() - wheelView->transform().position()), 0, 1e-4f);

    manager->ChangeCamera();
    EXPECT_EQ(manager->view(), CameraView::Top);
    run(0.1f);
    EXPECT_NEAR(camera->transform().position().y, car->transform().position().y + manager->topHeight, 1e-3f);
    // A forward y of -1 means looking straight down.
    EXPECT_NEAR(camera->transform().forward().y, -1, 1e-4f);

    manager->ChangeCamera();
    EXPECT_EQ(manager->view(), CameraView::Orbit);
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(orbit->target, car);
    EXPECT_FALSE(chase->enabled());

    manager->ChangeCamera();
    EXPECT_EQ(manager->view(), CameraView::Chase);
    EXPECT_TRUE(chase->enabled());
    EXPECT_FALSE(orbit->enabled());
    // The fifth call brings the counter back to 0 rather than leaving it at 5.
    EXPECT_EQ(manager->cameraMode, 0);
}

// ChangeCamera steps the counter first and then picks the view: 4 becomes 5, 5 becomes 6, 10
// becomes 11 and -3 becomes -2, and each lands on chase. It is no remainder by five, which would
// turn 6 into 1, the cockpit.
TEST_F(CameraManagerTest, ACounterOfFiveOrTenLandsOnTheChaseView) {
    for (int counter : {5, 10, 4, -3}) {
        manager->ChangeCamera();  // somewhere other than the chase view
        ASSERT_NE(manager->view(), vehicle::CameraView::Chase);
        manager->SetCameraMode(counter);
        manager->ChangeCamera();
        EXPECT_EQ(manager->view(), vehicle::CameraView::Chase) << counter;
        EXPECT_TRUE(chase->enabled());
    }
    // One step from 2 gives 3, the top view.
    manager->SetCameraMode(2);
    manager->ChangeCamera();
    EXPECT_EQ(manager->view(), vehicle::CameraView::Top);
}

// From chase, one call skips the two missing views and reaches top; the next skips the missing
// orbit camera and returns to chase.
TEST_F(CameraManagerTest, ViewsTheVehicleLacksArePassedOver) {
    engine.destroy(*engine.findByPath("Player_odi/CockpitView"));
    engine.destroy(*engine.findByPath("Player_odi/WheelView"));
    engine.destroy(*orbit);
    run(0.1f);
    manager->ChangeCamera();
    EXPECT_EQ(manager->view(), vehicle::CameraView::Top);
    manager->ChangeCamera();
    EXPECT_EQ(manager->view(), vehicle::CameraView::Chase);
    // With no vehicle at all only the chase view is left.
    chase->setTarget(nullptr);
    manager->ChangeCamera();
    EXPECT_EQ(manager->view(), vehicle::CameraView::Chase);
    // Frames must also run through with neither a target nor an orbit camera.
    run(0.1f);
}

TEST_F(CameraManagerTest, OrbitCameraCirclesItsTargetByMouseDragAndTouch) {
    // One step from 3 gives 4, the orbit view.
    manager->SetCameraMode(3);
    manager->ChangeCamera();
    ASSERT_TRUE(orbit->enabled());
    run(0.1f);
    const eng::Vec3 focus = car->transform().position() + eng::Vec3(0, orbit->focusHeight, 0);
    EXPECT_NEAR(glm::length(camera->transform().position() - focus), orbit->distance, 1e-3f);
    eng::Input& in = engine.input();
    // Placing the pointer and pressing each get their own frame, so the yaw read below already
    // includes any jump to the starting point and only the 100 pixels count.
    in.pointerMove({600, 300});
    engine.runFrame(kFrame);
    in.pointerDown(0, {600, 300});
    engine.runFrame(kFrame);
    const float yaw = orbit->yaw();
    in.pointerMove({700, 300});  // 100 pixels right
    engine.runFrame(kFrame);
    EXPECT_NEAR(eng::deltaAngle(yaw, orbit->yaw()), 100 * eng::Input::kPointerAxisScale * orbit->xSpeed, 0.01f);
    in.pointerUp(0, {700, 300});
    in.pointerMove({800, 300});  // moving without the button turns nothing
    engine.runFrame(kFrame);
    EXPECT_NEAR(eng::deltaAngle(yaw, orbit->yaw()), 100 * eng::Input::kPointerAxisScale * orbit->xSpeed, 0.01f);

    const float pitch = orbit->pitch();
    // Touch y grows upwards, so a delta of -40 is a downward drag and raises the pitch, up to
    // maxPitch.
    in.setTouches({{0, eng::TouchPhase::Moved, {500, 300}, {0, -40}}});  // a finger drags down
    engine.runFrame(kFrame);
    EXPECT_NEAR(orbit->pitch(), std::min(orbit->maxPitch, pitch + 40 * orbit->touchSpeed), 0.01f);
    // Fifty more drags push far into the limit, so the pitch must sit exactly on it.
    for (int i = 0; i < 50; ++i) {
        in.setTouches({{0, eng::TouchPhase::Moved, {500, 300}, {0, -100}}});
        engine.runFrame(kFrame);
    }
    EXPECT_FLOAT_EQ(orbit->pitch(), orbit->maxPitch);
    // The touches are cleared first so that only the scroll acts; 100 is far more than needed and
    // the distance stops at minDistance.
    in.setTouches({});
    in.scroll(100);
    engine.runFrame(kFrame);
    EXPECT_FLOAT_EQ(orbit->distance, orbit->minDistance);
}

}  // namespace
