// The showroom's camera switchers: KatoCarChange2's glide and timed
// drive-out, what it does with a scene that lacks a car or holds one too
// many, and KatoCarChange's overlay buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/kato_car_change.h"
#include "menus/showroom_world.h"
#include "platform/core/time.h"
#include "platform/device/input.h"
#include "platform/render/camera.h"
#include "platform/ui/recording_overlay.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"
#include "vehicle/dashboard_button.h"
#include "vehicle/orbit_camera.h"

using namespace showroom_test;

namespace {

eng::Vec3 positionOf(ShowroomWorld& w, const std::string& path) { return w.object(path).transform().position(); }

// Where the glide comes to rest: `back` behind the car along the camera's line of sight, lifted.
eng::Vec3 restingPlace(ShowroomWorld& w, const std::string& car, const std::string& camera, float back, eng::Vec3 lift) {
    // The forward direction is read at the call, so the result holds only while the camera keeps
    // its angles. The lift is in world axes.
    return positionOf(w, car) - w.object(camera).transform().forward() * back + lift;
}

// The four switches that a drive-out turns over together. The constants below fill them by
// position, so the order of the fields matters.
struct DriveState {
    bool selectScreen;
    bool controllable;
    bool managerOn;
    bool chaseOn;
};

DriveState stateOf(ShowroomWorld& w, const std::string& car) {
    eng::SceneObject& camera = w.object("ShowroomCamera");
    // selectScreen is a static member, so it is one value for the whole process, not one for each
    // world.
    return {KatoCarChange2::selectScreen, w.car(car).controllable,
            camera.getComponent<vehicle::CameraManager>()->enabled(), camera.getComponent<vehicle::ChaseCamera>()->enabled()};
}

void expectState(ShowroomWorld& w, const std::string& car, DriveState want) {
    const DriveState s = stateOf(w, car);
    EXPECT_EQ(s.selectScreen, want.selectScreen);
    EXPECT_EQ(s.controllable, want.controllable) << car;
    EXPECT_EQ(s.managerOn, want.managerOn);
    EXPECT_EQ(s.chaseOn, want.chaseOn);
}

constexpr DriveState kShowroomView{true, false, false, false};
constexpr DriveState kDrivingOut{false, true, true, true};

}  // namespace

TEST(ShowroomCamera, GlidesAShareOfTheWayEachFrameAndComesToRestBehindTheSelectedCar) {
    ShowroomWorld w;
    w.openFixture("lineup_five.json");
    eng::Transform& camera = w.object("ShowroomCamera").transform();
    const eng::Vec3 target = restingPlace(w, "Player_odi", "ShowroomCamera", 10, {0, 0.2f, 0});
    const eng::Vec3 before = camera.position();
    w.frames(1);
    // One frame covers kFrameTime * 1.5 of the distance left, so the steps shrink as the camera
    // nears its place. After 5 s about e^-7.5, or 0.0006, of the way is left, which is why the
    // later check allows a small remainder.
    EXPECT_NEAR(glm::length(camera.position() - (before + (target - before) * (test_world::kFrameTime * 1.5f))), 0, 1e-3f);
    const eng::Vec3 angles = camera.eulerAngles();
    EXPECT_NEAR(angles.x, 10, 1e-3f);
    // Euler angles may come back as 290 instead of -70; deltaAngle brings both to the same value.
    EXPECT_NEAR(eng::deltaAngle(0, angles.y), -70, 1e-3f);
    EXPECT_FLOAT_EQ(w.object("ShowroomCamera").getComponent<eng::Camera>()->fieldOfView, 50);
    w.seconds(5);
    EXPECT_LT(glm::length(camera.position() - target), 0.02f);

    w.switcher().Left();  // wraps to the last car
    w.seconds(5);
    EXPECT_LT(glm::length(camera.position() - restingPlace(w, "Player_Capris", "ShowroomCamera", 10, {0, 0.2f, 0})), 0.02f);
    EXPECT_EQ(positionOf(w, "Player_odi").x, 0) << "selecting moves no car";
}

TEST(ShowroomCamera, ADriveOutStartsTheEngineUnderTheChaseCameraAndEndsAfterItsTime) {
    ShowroomWorld w;
    w.openFixture("lineup_five.json");
    w.seconds(1);
    vehicle::VehicleController& odi = w.car("Player_odi");
    EXPECT_FALSE(odi.engineRunning);
    const eng::Vec3 from = positionOf(w, "Player_odi");
    w.switcher().CarMove();
    expectState(w, "Player_odi", kDrivingOut);
    EXPECT_TRUE(odi.engineStarting());
    EXPECT_EQ(w.object("ShowroomCamera").getComponent<vehicle::ChaseCamera>()->target, &w.object("Player_odi"));
    // The state is checked 0.05 s before the stop is due and again 0.05 s after it.
    w.seconds(KatoCarChange2::kDriveOutSeconds - 0.05f);
    expectState(w, "Player_odi", kDrivingOut);
    EXPECT_TRUE(odi.engineRunning);
    w.seconds(0.1f);
    expectState(w, "Player_odi", kShowroomView);
    EXPECT_FALSE(odi.engineRunning);
    EXPECT_FALSE(w.object("ShowroomCamera").getComponent<vehicle::OrbitCamera>()->enabled());
    const eng::Vec3 stopped = positionOf(w, "Player_odi");
    EXPECT_GT(glm::length(stopped - from), 1) << "the car drove";
    w.seconds(6);
    EXPECT_LT(glm::length(positionOf(w, "Player_odi") - stopped), 1) << "and stays near where it stopped";
    // restingPlace takes the car's present position, so this shows the camera gliding to where the
    // car stopped, not back to where it started.
    EXPECT_LT(glm::length(positionOf(w, "ShowroomCamera") -
                          restingPlace(w, "Player_odi", "ShowroomCamera", 10, {0, 0.2f, 0})), 0.05f);
}

TEST(ShowroomCamera, ASecondDriveOutWithinTheTimeKillsTheEngineAndTheFirstStopStillEndsIt) {
    ShowroomWorld w;
    w.openFixture("lineup_five.json");
    vehicle::VehicleController& odi = w.car("Player_odi");
    w.switcher().CarMove();
    w.seconds(1.5f);
    ASSERT_TRUE(odi.engineRunning);
    // CarMove finds the engine running this time and turns it off; it also books a second CarStop,
    // due 1.5 s after the first.
    w.switcher().CarMove();
    EXPECT_FALSE(odi.engineRunning);
    EXPECT_FALSE(odi.engineStarting());
    // 1.5 s have passed, so this brings the time to 0.05 s past the first stop. The 1.6 s run
    // further down end 0.15 s past the second, which finds the showroom view already there and
    // leaves it so.
    w.seconds(KatoCarChange2::kDriveOutSeconds - 1.5f + 0.05f);
    expectState(w, "Player_odi", kShowroomView);
    EXPECT_TRUE(w.switcher().isInvoking("CarStop")) << "the second stop is still to come";
    w.seconds(1.6f);
    expectState(w, "Player_odi", kShowroomView);
}

TEST(ShowroomCamera, TheStopActsOnTheCarSelectedWhenItComes) {
    ShowroomWorld w;
    w.openFixture("lineup_five.json");
    w.switcher().CarMove();
    w.seconds(1);
    // The selection moves from Player_odi to Player_Sports while the stop is pending. CarStop
    // looks the car up when it runs, so Player_Sports is the one it switches off.
    w.switcher().Right();
    w.seconds(KatoCarChange2::kDriveOutSeconds);
    EXPECT_TRUE(KatoCarChange2::selectScreen);
    EXPECT_TRUE(w.car("Player_odi").controllable) << "the car that drove out is not the one taken back";
    EXPECT_FALSE(w.car("Player_Sports").controllable);
    EXPECT_FALSE(w.car("Player_Sports").engineRunning);
}

TEST(ShowroomCamera, AMissingOrAnExtraCarIsReportedAndTheLineUpKeepsFivePlaces) {
    struct Case {
        const char* fixture;
        std::vector<std::string> errors;
        int emptyPlace;  // -1: none
    };
    const std::vector<Case> cases = {
        {"lineup_missing_car.json", {"expects 5 vehicle controllers, the scene holds 4", "no active vehicle named \"Player_Camaro\""}, 3},
        {"lineup_extra_car.json", {"expects 5 vehicle controllers, the scene holds 6"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ShowroomWorld w;
        const auto mark = w.engine.log().nextSerial();
        w.openFixture(c.fixture);
        const auto errors = w.errorsSince(mark);
        ASSERT_EQ(errors.size(), c.errors.size());
        for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << errors[i];
        KatoCarChange2& change = w.switcher();
        ASSERT_EQ(change.objects.size(), 5u);
        // The missing car leaves a null in its own place, 3, and the car after it does not move
        // up.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(change.objects[i] == nullptr, i == c.emptyPlace) << i;
        // From place 0 Left goes to 4, also when place 3 is empty or the scene holds a sixth car.
        change.Left();
        EXPECT_EQ(change.activeObjectIdx, 4) << "wraps at five, in step with the shop";
        change.Right();
        EXPECT_EQ(change.activeObjectIdx, 0);
        if (c.emptyPlace >= 0) {
            // Set directly, so that the empty place is the selected one without stepping through
            // the others.
            change.activeObjectIdx = c.emptyPlace;
            const eng::Vec3 camera = positionOf(w, "ShowroomCamera");
            change.CarMove();
            w.seconds(1);
            EXPECT_TRUE(KatoCarChange2::selectScreen) << "an empty place cannot drive out";
            EXPECT_EQ(positionOf(w, "ShowroomCamera"), camera) << "nor draw the camera anywhere";
        } else {
            w.seconds(2);
            EXPECT_FALSE(w.car("Player_Spare").controllable);
            EXPECT_FALSE(w.car("Player_Spare").engineRunning) << "the extra car is held like the others";
        }
    }
}

// [SECTION] The overlay variant

namespace {

// Plays the overlay buttons as a user would: it looks a button up by its text among the recorded
// calls and clicks the middle of it. A button can be found only while it is drawn, so a frame has
// to run before a changed set of buttons shows up.
struct OverlayDriver {
    ShowroomWorld& w;
    eng::RecordingOverlay& overlay() { return dynamic_cast<eng::RecordingOverlay&>(w.engine.overlay()); }
    std::vector<std::string> buttons() {
        std::vector<std::string> out;
        for (const eng::OverlayCall& c : overlay().lastFrame())
            if (c.kind == eng::OverlayCall::Button) out.push_back(c.text);
        return out;
    }
    eng::Rect rectOf(const std::string& text) {
        const eng::OverlayCall* c = overlay().findText(text);
        if (!c) throw std::runtime_error("no overlay button " + text);
        return c->rect;
    }
    void click(const std::string& text) {
        const eng::Rect r = rectOf(text);
        // Overlay rectangles count y from the top, the pointer from the bottom, so y is turned
        // over. "Next" on 1280 by 720 has its middle at 86.4 + 63 = 149.4 from the top, so the
        // pointer goes to (1072, 570.6).
        const eng::Vec2 at{r.x + r.width / 2, static_cast<float>(w.engine.screenHeight()) - (r.y + r.height / 2)};
        // Down and up come in separate frames, so the overlay sees the button held before it is
        // let go.
        w.engine.input().pointerDown(0, at);
        w.frames(1);
        w.engine.input().pointerUp(0, at);
        w.frames(2);  // the frame that sees the release, then one drawn after it
    }
};

}  // namespace

TEST(ShowroomOverlay, ThreeButtonsInOneRowStepAndSelectThenSelectScreenTakesTheCarBack) {
    ShowroomWorld w;
    w.openFixture("car_change.json");
    OverlayDriver gui{w};
    KatoCarChange& change = *w.engine.findObjectOfType<KatoCarChange>();
    // In the order they are drawn, which is not their order on the screen: row below lists them
    // from left to right.
    EXPECT_EQ(gui.buttons(), (std::vector<std::string>{"Next", "Previous", "Select"}));
    const float sw = 1280, sh = 720;
    const std::vector<std::pair<std::string, float>> row = {{"Previous", 0.12f}, {"Select", 0.4f}, {"Next", 0.75f}};
    // On 1280 by 720 each button is 224 wide and 126 high, and the row takes 153.6 to 377.6, 512
    // to 736 and 960 to 1184, so none overlap.
    for (const auto& [text, x] : row) {
        const eng::Rect r = gui.rectOf(text);
        EXPECT_FLOAT_EQ(r.x, x * sw) << text;
        EXPECT_FLOAT_EQ(r.y, 0.12f * sh) << text;
        EXPECT_FLOAT_EQ(r.width, 0.175f * sw) << text;
        EXPECT_FLOAT_EQ(r.height, 0.175f * sh) << text;
    }
    EXPECT_EQ(gui.overlay().findText("Next")->style.alignment, eng::TextAlign::MiddleCenter);

    ASSERT_EQ(change.objects.size(), 5u);
    EXPECT_EQ(change.objects[0]->name(), "Player_Ferrari");
    // Previous from place 0 wraps to 4; two clicks on Next then lead by way of 0 to 1, the place
    // of Player_odi.
    gui.click("Previous");
    EXPECT_EQ(change.activeObjectIdx, 4);
    gui.click("Next");
    gui.click("Next");
    EXPECT_EQ(change.activeObjectIdx, 1);
    vehicle::VehicleController& odi = w.car("Player_odi");

    gui.click("Select");
    EXPECT_FALSE(change.selectScreen);
    EXPECT_TRUE(odi.controllable);
    EXPECT_EQ(gui.buttons(), (std::vector<std::string>{"Select Screen"}));
    EXPECT_EQ(vehicle::DashboardButton::all(w.engine)[0]->vehicle(), &odi) << "the dashboard binds to the car handed over";
    w.seconds(2);
    EXPECT_TRUE(odi.engineRunning);

    gui.click("Select Screen");
    EXPECT_TRUE(change.selectScreen);
    EXPECT_FALSE(odi.controllable);
    EXPECT_FALSE(odi.engineRunning);
    EXPECT_FALSE(w.object("SelectCamera").getComponent<vehicle::CameraManager>()->enabled());
    EXPECT_EQ(gui.buttons(), (std::vector<std::string>{"Next", "Previous", "Select"}));
    w.seconds(3);
    // This variant rests nearer than KatoCarChange2 does: 6 behind the car instead of 10, lifted
    // by 0.5 and shifted by 1 along z.
    const eng::Vec3 rest = positionOf(w, "Player_odi") - w.object("SelectCamera").transform().forward() * 6.0f + eng::Vec3(0, 0.5f, 1);
    EXPECT_LT(glm::length(positionOf(w, "SelectCamera") - rest), 0.02f);
}
