// The gear selector and its marks, the rear-camera toggle, the camera
// button and the view markers, and what the vehicle package makes of the
// gear type.
#include <gtest/gtest.h>

#include <string>

#include "controls/kato_cockpit_camera.h"
#include "controls/kato_mobile_buttons.h"
#include "controls/kato_wheel_camera.h"
#include "controls_world.h"
#include "vehicle/camera_manager.h"
#include "vehicle/control_rules.h"
#include "vehicle/shared_controls.h"

using controls_test::ControlsWorld;

namespace {

// Unlike a world that ticks in its constructor, this one runs no frame, so a test can change the
// component before its start.
struct GearWorld : ControlsWorld {
    explicit GearWorld(const std::string& fixture = "gears.json") : ControlsWorld(fixture) {}
    // Bound once, after the base class has loaded the fixture. A test that loads another scene
    // should look objects up by path again instead of using this reference.
    KatoMobileButtons& buttons = component<KatoMobileButtons>("Controls");
    // One digit per mark, in the order of gear types 1, 2 and 3, so "010" means that only hold is
    // marked.
    std::string marks() {  // drive, hold, reverse
        std::string out;
        for (const char* m : {"Controls/Drive", "Controls/Hold", "Controls/Reverse"}) out += object(m).activeSelf() ? '1' : '0';
        return out;
    }
};

}  // namespace

TEST(GearButtons, ALevelStartsInDriveWhateverTheGearWas) {
    KatoMobileButtons::LocalType = 3;
    GearWorld world;
    world.frames(1);
    EXPECT_EQ(KatoMobileButtons::LocalType, 1);
    EXPECT_EQ(world.marks(), "100");
}

TEST(GearButtons, AdjustGearStoresAnyValueAndMovesTheMarksOnlyForOneToThree) {
    struct Case {
        int type;
        const char* marks;  // drive, hold, reverse afterwards; the cases run in order from "100"
    };
    // The values outside 1 to 3 follow both a 2 and a 1, and the marks stay at "010" and then
    // "100". So an unknown gear keeps the last marks and does not fall back to a fixed set.
    const Case cases[] = {{3, "001"}, {2, "010"}, {5, "010"}, {0, "010"}, {-1, "010"}, {1, "100"}, {7, "100"}};
    // One world serves all the cases, because each expectation depends on the marks that the case
    // before it left.
    GearWorld world;
    world.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        world.buttons.AdjustGear(c.type);
        EXPECT_EQ(KatoMobileButtons::LocalType, c.type);
        EXPECT_EQ(vehicle::controls::gearType, c.type);  // the package reads this very variable
        EXPECT_EQ(world.marks(), c.marks);
    }
}

TEST(GearButtons, AnUnknownGearLeavesTheGasWithoutEffectAndTheHandbrakeReleased) {
    GearWorld world;
    world.frames(1);
    world.buttons.AdjustGear(5);
    // Full throttle goes in with no other input, so the zero throttle that comes out is the work
    // of the unknown gear.
    const vehicle::VehicleInputs in =
        vehicle::applyGearType(KatoMobileButtons::LocalType, world.engine.activeSceneName(), {1, 0, 0});
    EXPECT_FLOAT_EQ(in.throttle, 0);
    EXPECT_FLOAT_EQ(in.handbrake, 0);
}

TEST(GearButtons, MissingMarksAreSkippedAndTheGearStillChanges) {
    GearWorld world;
    // Shortened before the first frame, so the gear chosen at the start of the level meets the
    // short list as well as the later change to reverse.
    world.buttons.Tick.resize(1);
    world.frames(1);
    world.buttons.AdjustGear(3);
    EXPECT_EQ(KatoMobileButtons::LocalType, 3);
    EXPECT_EQ(world.marks(), "001");  // the one listed mark went off; the unlisted ones stay as authored
}

TEST(RearCameraButton, TogglesTheRearViewOnlyInReverse) {
    struct Case {
        int gear;
        bool afterOnePress, afterTwo;
    };
    // Only gear 3 lets a press through, and there the second press undoes the first. In gears 1
    // and 2 the view stays off, as the fixture has it.
    const Case cases[] = {{1, false, false}, {2, false, false}, {3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gear);
        GearWorld world;
        world.frames(1);
        world.buttons.setRearCamera(&world.object("RearView"));
        world.buttons.AdjustGear(c.gear);
        world.buttons.RearCameraEnable();
        EXPECT_EQ(world.object("RearView").activeSelf(), c.afterOnePress);
        world.buttons.RearCameraEnable();
        EXPECT_EQ(world.object("RearView").activeSelf(), c.afterTwo);
    }
}

TEST(RearCameraButton, LeavingReverseKeepsAShowingRearView) {
    GearWorld world;
    world.frames(1);
    world.buttons.setRearCamera(&world.object("RearView"));
    world.buttons.AdjustGear(3);
    world.buttons.RearCameraEnable();
    world.buttons.AdjustGear(1);
    // This press comes in drive and is ignored. The view therefore stays on through both the gear
    // change and the button, and it takes reverse to switch it off.
    world.buttons.RearCameraEnable();
    EXPECT_TRUE(world.object("RearView").activeSelf());
}

TEST(RearCameraButton, DoesNothingUntilARearViewIsHandedOver) {
    GearWorld world;
    world.frames(1);
    // Reverse is selected so that the gear cannot be the reason why nothing happens.
    world.buttons.AdjustGear(3);
    world.buttons.RearCameraEnable();
    EXPECT_FALSE(world.object("RearView").activeSelf());
}

TEST(CameraButton, ThreePressesStepTheCameraManagerThreeViewsOn) {
    GearWorld world;
    world.frames(1);
    vehicle::CameraManager& manager = world.component<vehicle::CameraManager>("MainCamera");
    struct Step {
        vehicle::CameraView view;
        const char* marker;  // where the view puts the camera, or null
    };
    // The game's own markers on the car offer the cockpit and wheel views.
    const Step steps[] = {{vehicle::CameraView::Cockpit, "Car/Cockpit"},
                          {vehicle::CameraView::Wheel, "Car/WheelView"},
                          {vehicle::CameraView::Top, nullptr}};
    for (const Step& step : steps) {
        world.buttons.ChangeCamera();
        // The press selects the view, and the frame lets the manager move the camera there. One
        // frame must be enough: the camera has to be within 0.0001 of the marker, with no easing.
        world.frames(1);
        EXPECT_EQ(manager.view(), step.view);
        if (step.marker) {
            const eng::Vec3 at = world.object(step.marker).transform().position();
            const eng::Vec3 camera = world.object("MainCamera").transform().position();
            EXPECT_NEAR(glm::distance(at, camera), 0, 1e-4f) << step.marker;
        }
    }
    // The mode started at 0 and went up by one with each press.
    EXPECT_EQ(manager.cameraMode, 3);
}

TEST(CameraButton, DoesNothingWithoutAnActiveCameraManager) {
    GearWorld world;
    world.frames(1);
    vehicle::CameraManager& manager = world.component<vehicle::CameraManager>("MainCamera");
    // Switched off only after the manager has been found and has ticked. The reference still reads
    // its mode, which must stay at 0 because the button passes over an inactive manager.
    world.object("MainCamera").setActive(false);
    world.buttons.ChangeCamera();
    EXPECT_EQ(manager.cameraMode, 0);
}

TEST(GearButtons, TheShowroomKeepsTheGearTypeAndTheNextLevelStartsInDrive) {
    GearWorld level;
    level.frames(1);
    level.buttons.AdjustGear(2);  // the level is left in hold
    // The same engine goes on, with no reset of the program state in between, so the gear type is
    // carried from scene to scene.
    level.engine.loadSceneFile(PARKING_TEST_DIR "/fixtures/controls/showroom.json");
    // A start that chose drive would show within these frames, so a gear still at 2 means that the
    // showroom left it alone.
    level.frames(2);
    EXPECT_EQ(KatoMobileButtons::LocalType, 2);
    EXPECT_TRUE(level.object("Controls/Hold").activeSelf());  // marks untouched as authored
    EXPECT_FALSE(level.object("Controls/Drive").activeSelf());
    level.engine.loadSceneFile(PARKING_TEST_DIR "/fixtures/controls/gears.json");
    level.frames(1);
    // The 2 was still stored when this level was loaded, so the 1 comes from the level's own
    // start.
    EXPECT_EQ(KatoMobileButtons::LocalType, 1);
}
