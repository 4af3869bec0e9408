// The driving controls as the gameplay display holds them
// (assets/scenes/gameplay/driving_controls.json inside GamePlayGraphics):
// the player taps the gear, camera and steering-toggle buttons, steers with
// the wheel or the arrows, and drags the middle of the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "controls/change_steer_type.h"
#include "controls/kato_mobile_buttons.h"
#include "controls/steering.h"
#include "controls/tp_camera_game_play.h"
#include "controls_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_input.h"
#include "play/canvas_controller.h"
#include "vehicle/camera_manager.h"
#include "vehicle/drive_input.h"
#include "vehicle/shared_controls.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/touch_control.h"
#include "vehicle/vehicle_controller.h"

using controls_test::ControlsWorld;

namespace {

// Ends in a slash so that a test can append a path relative to the controls, such as
// "GearButtons/Hold".
const std::string kControls = "KatoCanvas/GamePlayGraphics/DrivingControls/";

struct DisplayWorld : ControlsWorld {
    DisplayWorld() : ControlsWorld("display.json") {
        // Set before the first frame runs, so that frame already sees gameplay as enabled.
        CanvasController::GamePlayEnabled = true;  // the level flow would set it at level start
        frames(1);
    }
    vehicle::VehicleController& car() { return component<vehicle::VehicleController>("Player_odi"); }
    // A tap on a button's middle, as the backend hands it to the widgets.
    void tap(const std::string& button) {
        // The rectangle's middle goes to the pointer unconverted, since both are in screen pixels.
        // Down and up come before the dispatch, which therefore sees a whole tap. A failed
        // assertion leaves only this helper: its frame is skipped and the calling test goes on.
        const eng::Rect r = component<eng::Button>(kControls + button).screenRect();
        const eng::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        input().pointerDown(0, at);
        input().pointerUp(0, at);
        eng::Button* pressed = eng::dispatchPointerToButtons(engine);
        ASSERT_EQ(pressed, &component<eng::Button>(kControls + button)) << button;
        frames(1);
    }
    // False also when the object itself is on but a parent is off.
    bool shown(const std::string& path) { return object(kControls + path).activeInHierarchy(); }
};

}  // namespace

TEST(DrivingDisplay, GearButtonsSelectTheGearTheMarksAndWhatTheVehicleDoes) {
    DisplayWorld world;
    EXPECT_EQ(KatoMobileButtons::LocalType, 1);
    struct Case {
        const char* button;
        int gear;
        float handbrake, brakeLight;  // the vehicle's, a few physics steps later
    };
    // One world serves all three cases, so each tap starts from the gear before it. Drive comes
    // last because gear 1 is also the starting gear: tapped first, it would change nothing. Coming
    // after Hold and Reverse, it also has to clear the brake light they left at 1.
    const Case cases[] = {{"GearButtons/Hold", 2, 1, 1}, {"GearButtons/Reverse", 3, 0, 1}, {"GearButtons/Drive", 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        world.tap(c.button);
        world.frames(5);
        EXPECT_EQ(KatoMobileButtons::LocalType, c.gear);
        // Each case's gear is 1, 2 or 3, so these three checks together demand exactly one visible
        // tick.
        EXPECT_EQ(world.shown("GearButtons/Drive/Tick"), c.gear == 1);
        EXPECT_EQ(world.shown("GearButtons/Hold/Tick"), c.gear == 2);
        EXPECT_EQ(world.shown("GearButtons/Reverse/Tick"), c.gear == 3);
        EXPECT_FLOAT_EQ(world.car().handbrakeInput(), c.handbrake);
        EXPECT_FLOAT_EQ(world.car().brakeLight(), c.brakeLight);
    }
}

TEST(DrivingDisplay, TheCameraButtonStepsTheViewAndTheRearButtonWaitsForARearView) {
    DisplayWorld world;
    vehicle::CameraManager& manager = world.component<vehicle::CameraManager>("MainCamera");
    world.tap("CameraButton");
    EXPECT_EQ(manager.view(), vehicle::CameraView::Cockpit);
    // Reverse moves the gear off its starting value of 1, so the check below can tell an untouched
    // gear from a reset one. The tap helper itself asserts that the rear button took the press.
    world.tap("GearButtons/Reverse");
    world.tap("RearCameraButton");  // bound, but no rear view was handed over
    EXPECT_EQ(KatoMobileButtons::LocalType, 3);
}

TEST(DrivingDisplay, TheToggleSwitchesTheVehicleBetweenWheelAndArrows) {
    DisplayWorld world;
    const std::string dash = "Dashboard/";
    auto& wheelWidget = world.component<vehicle::SteeringWheel>(kControls + dash + "Wheel");
    auto& right = world.component<vehicle::TouchControl>(kControls + dash + "Right");
    EXPECT_EQ(ChangeSteerType::ControlType, "Steering");
    EXPECT_TRUE(world.car().useSteeringWheel);
    EXPECT_TRUE(wheelWidget.visible);
    EXPECT_FALSE(right.visible);

    world.tap("SteerTypeButton");
    EXPECT_EQ(ChangeSteerType::ControlType, "Buttons");
    // The type has changed by the end of the tap's own frame; the vehicle and the widgets get one
    // more frame to follow it.
    world.frames(1);
    EXPECT_FALSE(world.car().useSteeringWheel);
    EXPECT_FALSE(wheelWidget.visible);
    EXPECT_TRUE(right.visible);

    // Holding the right arrow steers right.
    const eng::Rect r = right.rect;
    // The widget's rectangle is in fractions of the screen with y measured down from the top,
    // while the pointer counts pixels up from the bottom. With y 0.8 and height 0.15, for example,
    // the middle is at (1 - 0.8 - 0.075) * 720 = 90 pixels.
    world.input().pointerDown(0, {(r.x + r.width / 2) * 1280, (1 - r.y - r.height / 2) * 720});
    world.frames(30);
    EXPECT_GT(world.car().steerInput(), 0.3f);
    // Lifts the finger where it is, and the frame after lets the release be seen before the next
    // tap reuses pointer 0.
    world.input().pointerUp(0, world.input().pointerPosition());
    world.frames(1);

    world.tap("SteerTypeButton");
    EXPECT_EQ(ChangeSteerType::ControlType, "Steering");
    world.frames(1);
    EXPECT_TRUE(world.car().useSteeringWheel);
}

TEST(DrivingDisplay, OneWheelIsDrawnWhereItsInputIsAndTurnsWithTheDrag) {
    DisplayWorld world;
    Steering& seen = world.component<Steering>(kControls + "Steering");
    auto& steers = world.component<vehicle::SteeringWheel>(kControls + "Dashboard/Wheel");
    const auto drawn = world.drawn("steering_wheel");
    ASSERT_EQ(drawn.size(), 1u);  // the dashboard's wheel alone
    EXPECT_NEAR(drawn[0].rect.x, seen.wheelPosition.x, 0.5f);
    EXPECT_NEAR(drawn[0].rect.y, seen.wheelPosition.y, 0.5f);
    EXPECT_NEAR(drawn[0].rect.width, seen.wheelPosition.width, 0.5f);
    // From the top of the square's middle round to its right: clockwise for both.
    const eng::Vec2 middle = seen.wheelCenter + eng::Vec2{0.3f * seen.wheelPosition.width, 0};
    // About `middle` the finger makes a quarter turn, 90 degrees clockwise. Seen from wheelCenter,
    // 0.3 of a width further left, the same drag sweeps a smaller angle, which is why the two
    // limits below differ.
    world.input().pointerDown(0, middle + eng::Vec2{0, 80});
    // The press needs a frame of its own: moved at once, the pointer would show only the end of
    // the drag.
    world.frames(1);
    world.input().pointerMove(middle + eng::Vec2{80, 0});
    world.frames(20);
    // Clockwise is negative for both angles, while steering right is positive for the vehicle.
    EXPECT_LT(seen.wheelAngle, -40);
    EXPECT_LT(steers.angle(), -80);
    EXPECT_FLOAT_EQ(steers.drawnAngle(), steers.angle());  // held: drawn at the finger's angle
    EXPECT_GT(world.car().steerInput(), 0.1f);  // turned right
}

TEST(DrivingDisplay, TheDrawnWheelTurnsWithEverySteeringSource) {
    struct Case {
        const char* source;
        // Applied once and not released, so the input stays held through the frames that follow.
        std::function<void(DisplayWorld&)> steerRight;
    };
    const Case cases[] = {
        {"keyboard", [](DisplayWorld& w) { w.input().keyDown("right"); }},
        {"gamepad stick", [](DisplayWorld& w) { w.input().setControlValue("pad left stick right", 1); }},
        {"held drive input (script)", [](DisplayWorld& w) { vehicle::holdDrive(w.engine, {0, 0, 0, 0.5f}); }},
        {"tilt", [](DisplayWorld& w) {
             // This setting lives outside the world, so it is put back after the loop.
             vehicle::controls::steeringScheme = "Tilt";
             // A vector of unit length (0.36 + 0.64 = 1), leaning about 37 degrees to the side.
             w.input().setAcceleration({0.6f, 0, -0.8f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A fresh world for each source keeps one case's held input out of the next.
        DisplayWorld world;
        auto& wheel = world.component<vehicle::SteeringWheel>(kControls + "Dashboard/Wheel");
        c.steerRight(world);
        world.frames(10);
        const auto drawn = world.drawn("steering_wheel");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_FALSE(wheel.held());
        EXPECT_FLOAT_EQ(wheel.angle(), 0);              // nothing turned the widget's own input
        EXPECT_LT(wheel.drawnAngle(), -100);            // drawn turned right (clockwise)
        // The angle must also reach the draw call: an identity matrix would mean an upright
        // picture whatever the widget reports.
        EXPECT_NE(drawn[0].matrix, eng::Mat3{1.0f});
        EXPECT_GT(world.car().steerInput(), 0.3f);
    }
    vehicle::controls::steeringScheme = "Steering";
}

TEST(DrivingDisplay, DraggingTheMiddleOfTheScreenOrbitsTheFollowCamera) {
    DisplayWorld world;
    TPCameraGamePlay& camera = world.component<TPCameraGamePlay>("MainCamera");
    world.touch(eng::TouchPhase::Began, {640, 360});
    // The pointer starts at the touch's own position, so the later move to 660 is a drag of
    // exactly 20 pixels.
    world.input().pointerMove({640, 360});
    world.frames(1);
    ASSERT_TRUE(camera.dragging());
    world.input().pointerMove({660, 360});
    world.frames(1);
    // 20 pixels give a swing of 10, half a unit per pixel.
    EXPECT_NEAR(camera.swing(), 10, 1e-4f);
    // Nothing else took the finger: no gear, no steering.
    EXPECT_EQ(KatoMobileButtons::LocalType, 1);
    EXPECT_FALSE(world.component<Steering>(kControls + "Steering").wheelBeingHeld);
}
