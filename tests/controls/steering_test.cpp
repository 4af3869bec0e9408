// The on-screen wheel (grab, turn, dead zone, clamp, return, drawing), the
// steering chooser and the in-level steering toggle.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "controls/change_steer_type.h"
#include "controls/steering.h"
#include "controls/steering_control_selection.h"
#include "controls_world.h"
#include "platform/ui/button.h"
#include "platform/ui/overlay.h"
#include "platform/store/progress_store.h"
#include "platform/ui/ui_input.h"
#include "play/canvas_controller.h"
#include "vehicle/shared_controls.h"

using controls_test::ControlsWorld;

namespace {

// Drives the wheel with a scripted pointer. The base class loads the scene first, then the wheel
// reference is bound, and the constructor body runs the frame last; wheelCenter, on which each
// pointer helper relies, is only laid out by that frame. Every helper runs one frame, so one call
// is one tick of the wheel.
struct WheelWorld : ControlsWorld {
    WheelWorld() : ControlsWorld("wheel.json") { frames(1); }  // the first frame lays the wheel out
    Steering& wheel = component<Steering>("Wheel");
    // Pointer coordinates have y growing upwards, unlike the overlay rectangle in wheelPosition,
    // whose y grows downwards.
    eng::Vec2 centre() const { return wheel.wheelCenter; }
    // Presses the pointer at a point given from the tracking centre.
    void grab(eng::Vec2 fromCentre) {
        input().pointerDown(0, centre() + fromCentre);
        frames(1);
    }
    void moveTo(eng::Vec2 fromCentre) {
        input().pointerMove(centre() + fromCentre);
        frames(1);
    }
    // Lets go at the pointer's present position, so the release brings no movement of its own.
    void release() {
        input().pointerUp(0, input().pointerPosition());
        frames(1);
    }
};

}  // namespace

TEST(SteeringWheel, LaysItselfOutFromTheScreenWidthOnItsFirstFrame) {
    WheelWorld world;
    const Steering& s = world.wheel;
    EXPECT_EQ(s.w, 1280);
    EXPECT_EQ(s.h, 720);
    EXPECT_FLOAT_EQ(s.wheelPosition.x, 51.2f);
    // The square's top edge lies 298.24 above the bottom of the screen, which is 421.76 down from
    // the top in overlay terms. The tracking centre uses the pointer's upward y instead: 298.24
    // less half of 256 gives 170.24.
    EXPECT_FLOAT_EQ(s.wheelPosition.y, 720 - 298.24f);
    EXPECT_FLOAT_EQ(s.wheelPosition.width, 256);
    EXPECT_FLOAT_EQ(s.wheelPosition.height, 256);
    // Tracked one fifth in from the left edge, at the square's vertical middle.
    EXPECT_FLOAT_EQ(s.wheelCenter.x, 51.2f + 51.2f);
    EXPECT_NEAR(s.wheelCenter.y, 298.24f - 128, 1e-3f);

    world.engine.setScreenSize(1920, 1080);  // not followed afterwards
    world.frames(1);
    EXPECT_FLOAT_EQ(s.wheelPosition.width, 256);
}

// The square is half open: its left and top edges belong to it, its right and bottom edges do not.
// Every press gets a fresh world, so an earlier grab cannot influence the next case.
TEST(SteeringWheel, GrabsOnlyOnPressesInsideItsSquare) {
    struct Case {
        const char* where;
        float x, y;  // overlay pixels, top-left origin
        bool grabs;
    };
    const float left = 51.2f, top = 720 - 298.24f, size = 256;
    const Case cases[] = {
        {"middle", left + 128, top + 128, true},
        {"left edge", left, top + 100, true},
        {"top edge", left + 100, top, true},
        {"right edge", left + size, top + 100, false},
        {"bottom edge", left + 100, top + size, false},
        {"above", left + 100, top - 1, false},
        {"right of it", left + size + 5, top + 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        WheelWorld world;
        world.wheel.wheelAngle = 100;  // a press outside must not stop the return to centre
        // Turns overlay y into pointer y. The top edge at 421.76 becomes 298.24, for example.
        world.input().pointerDown(0, {c.x, 720 - c.y});
        world.frames(1);
        EXPECT_EQ(world.wheel.wheelBeingHeld, c.grabs);
        // The press tick itself still turns the wheel back one step.
        EXPECT_NEAR(world.wheel.wheelAngle, 100 - 200.0f / 60, 1e-3f);
        world.frames(1);  // a held wheel stays put, a free one goes on returning
        // One return step is 200 / 60, about 3.33 degrees. A grabbed wheel therefore stays at
        // 96.67 after the second frame, while a free one has gone on to 93.33.
        EXPECT_NEAR(world.wheel.wheelAngle, 100 - (c.grabs ? 1 : 2) * 200.0f / 60, 1e-3f);
    }
}

// A clockwise drag lowers wheelAngle and a counter-clockwise one raises it. The angle from
// straight up is unsigned, so the same change means opposite turns on the two sides: on the right,
// 39.81 to 99.46 is clockwise and gives -59.65; on the left, 33.69 to 90 is counter-clockwise and
// gives +56.31.
TEST(SteeringWheel, TurnsTheWayThePointerGoesRoundTheTrackingCentre) {
    struct Case {
        const char* motion;
        eng::Vec2 from, to;  // pointer pixels from the tracking centre
        float angle;         // degrees afterwards
    };
    // Angles from straight up: (50, 60) 39.81, (60, -10) 99.46, (-40, 60) 33.69, (-45, 0) and (-60, 0) 90.
    const Case cases[] = {
        {"clockwise on the right", {50, 60}, {60, -10}, -59.65f},
        {"counter-clockwise on the right", {60, -10}, {50, 60}, 59.65f},
        {"counter-clockwise on the left", {-40, 60}, {-60, 0}, 56.31f},
        {"clockwise on the left", {-45, 0}, {-40, 60}, -56.31f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        WheelWorld world;
        // The starting points must lie inside the square or nothing is grabbed. The tracking
        // centre is only 51.2 from the left edge, so -40 and -45 are valid starts, while -60 would
        // miss. As the end of a drag -60 is fine, because a held wheel follows the pointer outside
        // too.
        world.grab(c.from);
        ASSERT_TRUE(world.wheel.wheelBeingHeld);
        world.moveTo(c.to);
        EXPECT_NEAR(world.wheel.wheelAngle, c.angle, 0.05f);
        world.moveTo(c.to);  // holding still turns nothing and does not return
        EXPECT_NEAR(world.wheel.wheelAngle, c.angle, 0.05f);
    }
}

// Inside the dead zone the wheel stays still but the reference angle keeps following the pointer.
// The final move is thus measured from 116.57, and 116.57 - 99.46 gives +17.11. Had the reference
// stayed at the grab angle of 39.81, the result would have been -59.65.
TEST(SteeringWheel, DeadZoneHoldsTheAngleAndTheNextMoveMeasuresFromInsideIt) {
    WheelWorld world;
    world.grab({50, 60});
    world.moveTo({10, -5});  // 11 pixels from the centre, 116.57 degrees from up
    EXPECT_FLOAT_EQ(world.wheel.wheelAngle, 0);
    EXPECT_NEAR(world.wheel.wheelTempAngle, 116.57f, 0.01f);
    world.moveTo({60, -10});  // 99.46: 17.11 back counter-clockwise from the angle seen inside
    EXPECT_NEAR(world.wheel.wheelAngle, 17.11f, 0.05f);
}

TEST(SteeringWheel, StopsAtFiveHundredDegreesHoweverFarTheDragGoes) {
    for (const float turn : {1.0f, -1.0f}) {  // clockwise, counter-clockwise
        SCOPED_TRACE(turn);
        WheelWorld world;
        // Sine for x and cosine for y make the bearing start at straight up and grow clockwise;
        // multiplying by turn mirrors the path for the other direction. The radius of 60 keeps the
        // pointer clear of the dead zone, and the first point is still inside the square.
        auto around = [&](int step) {  // 30-degree steps, off the vertical
            const float bearing = glm::radians(15.0f + 30.0f * static_cast<float>(step)) * turn;
            return eng::Vec2{60 * std::sin(bearing), 60 * std::cos(bearing)};
        };
        world.grab(around(0));
        // Sixty steps of 30 degrees take the pointer round five times, far beyond the stop. The
        // limit is checked after every step, so even a brief overshoot fails.
        for (int step = 1; step <= 60; ++step) {
            world.moveTo(around(step));
            ASSERT_LE(std::abs(world.wheel.wheelAngle), 500.0f);
        }
        EXPECT_FLOAT_EQ(world.wheel.wheelAngle, -500 * turn);
        world.moveTo(around(61));
        EXPECT_FLOAT_EQ(world.wheel.wheelAngle, -500 * turn);
        // Steps 60 and 61 have bearings of 15 and 45 degrees on the same side of the vertical, so
        // going back is a plain 30-degree turn: 500 - 30 = 470. Any overshoot saved up behind the
        // stop would have to be unwound first, and the angle would still read 500.
        world.moveTo(around(60));  // one step back comes off the stop at once
        EXPECT_NEAR(world.wheel.wheelAngle, -470 * turn, 0.01f);
    }
}

// The return runs at 200 degrees a second whatever the frame length. Frames of 0.02 s take off 4
// degrees, so 500 needs 125 of them; frames of 0.025 s take off 5, so 100 are enough. The last
// step is shortened to what is left.
TEST(SteeringWheel, LetGoItReturnsToCentreAtItsSpeedLandingExactlyOnZero) {
    struct Case {
        float from;
        float frameTime;
        int frames;  // until it reads exactly zero
    };
    const Case cases[] = {
        {500, 0.02f, 125},   // 2.5 s
        {500, 0.025f, 100},  // 2.5 s
        {-500, 0.02f, 125},
        {5, 0.02f, 2},       // 4 degrees, then the last 1 rather than past zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        WheelWorld world;
        world.frameTime = c.frameTime;
        world.wheel.wheelAngle = c.from;
        int frames = 0;
        // The loop waits for an exact zero, not a small value. The cap of 1000 frames turns a
        // wheel that never gets there into a failed count instead of an endless test.
        while (world.wheel.wheelAngle != 0 && frames < 1000) {
            const float before = world.wheel.wheelAngle;
            world.frames(1);
            ++frames;
            EXPECT_LE(std::abs(world.wheel.wheelAngle), std::abs(before));
            // The product with the starting angle is negative only if the wheel has changed sides,
            // so one check serves both starting signs.
            EXPECT_GE(world.wheel.wheelAngle * c.from, 0) << "crossed zero after " << frames << " frames";
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(SteeringWheel, ReleaseAnywhereFreesTheWheel) {
    WheelWorld world;
    world.grab({50, 60});
    world.moveTo({300, 300});  // far outside the square
    ASSERT_TRUE(world.wheel.wheelBeingHeld);
    // The far point lies at 45 degrees, so the wheel stands about 5.19 degrees from the centre.
    // That is more than one return step of 3.33, which the last check needs: a smaller angle would
    // land on zero instead of losing a full step.
    const float held = world.wheel.wheelAngle;
    world.release();
    EXPECT_FALSE(world.wheel.wheelBeingHeld);
    EXPECT_FLOAT_EQ(world.wheel.wheelAngle, held);  // the release tick does not return yet
    world.frames(1);
    EXPECT_NEAR(std::abs(world.wheel.wheelAngle), std::abs(held) - 200.0f / 60, 1e-3f);
}

// Hiding the level stops the drawing and nothing else: the same drag must give the same angle in
// both runs, and only the draw calls differ.
TEST(SteeringWheel, DrawnTurnedAboutTheSquaresMiddleOnlyWhileTheLevelIsOnScreen) {
    for (const bool onScreen : {true, false}) {
        SCOPED_TRACE(onScreen);
        WheelWorld world;
        // The flag is a static of CanvasController, not a setting of this wheel.
        CanvasController::GamePlayEnabled = onScreen;
        world.grab({50, 60});
        world.moveTo({60, -10});  // turned right, and it still turns while hidden
        EXPECT_NEAR(world.wheel.wheelAngle, -59.65f, 0.05f);
        const auto calls = world.drawn("steering_wheel");
        if (!onScreen) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        const eng::Rect& square = world.wheel.wheelPosition;
        EXPECT_EQ(calls[0].rect, square);
        // The pivot is the square's middle plus deltaPivot (5, -7); a wheel
        // turned right is drawn turned clockwise on the y-down screen.
        const eng::Vec2 pivot = square.center() + eng::Vec2{5, -7};
        // A rotation leaves its own pivot where it is, so mapping the pivot onto itself shows that
        // the matrix turns about that point and not about a corner of the screen.
        const eng::Vec2 fixed = eng::Overlay::apply(calls[0].matrix, pivot);
        EXPECT_NEAR(fixed.x, pivot.x, 1e-3f);
        EXPECT_NEAR(fixed.y, pivot.y, 1e-3f);
        // Follows a point 100 pixels above the pivot, which is -100 on the y-down overlay.
        // Negating y in atan2 yields a clockwise bearing from straight up, so wheelAngle -59.65
        // must appear as +59.65.
        const eng::Vec2 turned = eng::Overlay::apply(calls[0].matrix, pivot + eng::Vec2{0, -100}) - pivot;
        EXPECT_NEAR(glm::degrees(std::atan2(turned.x, -turned.y)), 59.65f, 0.05f);
        EXPECT_EQ(world.engine.overlay().matrix(), eng::Mat3(1.0f));  // put back afterwards
    }
}

// Starting the toggle already counts as one change: Type goes from 0 to 1 and the scheme becomes
// Steering. The first press therefore leads to Buttons. Each press must also reach
// vehicle::controls::steeringScheme, or the vehicle code would keep an old scheme.
TEST(SteerTypeToggle, StartsOnTheWheelAndAlternatesWithEachPress) {
    ControlsWorld world("wheel.json");
    ChangeSteerType::ControlType = "Tilt";  // whatever an earlier scene left
    ChangeSteerType& toggle = world.component<ChangeSteerType>("Toggle");
    EXPECT_EQ(toggle.Type, 0);
    world.frames(1);
    EXPECT_EQ(ChangeSteerType::ControlType, "Steering");
    EXPECT_EQ(toggle.Type, 1);
    const char* expected[] = {"Buttons", "Steering", "Buttons", "Steering"};
    for (const char* scheme : expected) {
        toggle.ChangeControls();
        EXPECT_EQ(ChangeSteerType::ControlType, scheme);
        EXPECT_EQ(vehicle::controls::steeringScheme, scheme);  // the package's own variable
    }
}

// The scheme is static, so it outlives the scene that set it: a press leaves Buttons, and loading
// a scene with no toggle changes nothing. The inner block destroys the first world before the
// second is built, so the two engines never exist together.
TEST(SteerTypeToggle, WithoutAToggleTheSchemeKeepsItsLastValue) {
    {
        ControlsWorld world("wheel.json");
        world.frames(1);
        world.component<ChangeSteerType>("Toggle").ChangeControls();
        world.engine.loadSceneFile(PARKING_TEST_DIR "/fixtures/controls/chooser.json");
        world.frames(2);
        EXPECT_EQ(ChangeSteerType::ControlType, "Buttons");
    }
    ControlsWorld fresh("chooser.json");  // a new program: unset until a toggle starts
    fresh.frames(1);
    EXPECT_EQ(ChangeSteerType::ControlType, "");
}

namespace {

// Unlike WheelWorld, this runs no frame on construction, which gives a test the chance to put a
// value in the store before the chooser starts.
struct ChooserWorld : ControlsWorld {
    ChooserWorld() : ControlsWorld("chooser.json") {}
    SteeringControlSelection& chooser = component<SteeringControlSelection>("Settings");
    // Packs the three marks into one string in the order buttons, tilt, wheel, so 010 means that
    // the tilt mark alone is showing. Comparing the whole string also catches a mark that was left
    // on.
    std::string marks() {
        std::string out;
        for (const char* m : {"Settings/ButtonOn", "Settings/TiltOn", "Settings/SteerOn"})
            out += object(m).activeSelf() ? '1' : '0';
        return out;
    }
};

}  // namespace

// The stored value is written before the first frame, so the chooser finds it when it starts and
// must overwrite it with Buttons, on screen as well as in the store.
TEST(SteeringChooser, StartingResetsTheStoredChoiceToButtons) {
    for (const char* stored : {"Tilt", "Steering"}) {
        SCOPED_TRACE(stored);
        ChooserWorld world;
        world.engine.store().setString("SteerControl", stored);
        world.frames(1);
        EXPECT_EQ(world.engine.store().getString("SteerControl"), "Buttons");
        EXPECT_EQ(world.marks(), "100");
    }
}

TEST(SteeringChooser, EachChoiceShowsItsMarkAndWritesItsName) {
    struct Case {
        void (SteeringControlSelection::*select)();
        const char* stored;
        const char* marks;  // ButtonOn, TiltOn, SteerOn
    };
    const Case cases[] = {
        {&SteeringControlSelection::SelectTilt, "Tilt", "010"},
        {&SteeringControlSelection::SelectSteering, "Steering", "001"},
        {&SteeringControlSelection::SelectButton, "Buttons", "100"},
    };
    // One world serves all three choices, so each must also clear the mark of the one before.
    // Buttons comes last because it is the starting state; chosen first, it would pass without
    // doing anything.
    ChooserWorld world;
    world.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        (world.chooser.*c.select)();
        EXPECT_EQ(world.engine.store().getString("SteerControl"), c.stored);
        EXPECT_EQ(world.marks(), c.marks);
    }
    world.chooser.back();
    EXPECT_FALSE(world.object("Settings").activeSelf());
}

// Separates the running store, which sees a choice at once, from the files behind it, which change
// on a save. The engine is built by hand here because the test needs a data directory it can open
// a second time.
TEST(SteeringChooser, WritesTheChoiceWithoutSavingIt) {
    // The process id keeps test runs going on at the same time out of each other's directory. The
    // directory is removed before use as well, in case an interrupted run with the same id left
    // files behind.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("parking_controls_chooser_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        eng::resetProgramState();
        eng::EngineConfig config;
        config.dataDir = dir;
        eng::Engine engine(config);
        engine.log().setConsole(false);
        engine.loadSceneFile(PARKING_TEST_DIR "/fixtures/controls/chooser.json");
        engine.runFrame(1.0f / 60);
        engine.findByPath("Settings")->getComponent<SteeringControlSelection>()->SelectSteering();
        EXPECT_EQ(engine.store().getString("SteerControl"), "Steering");

        // A second store on the same directory can only know what has reached the disk. Another
        // one is opened after the save, so the check does not depend on an open store noticing
        // later writes.
        eng::ProgressStore onDisk(dir, engine.log());
        EXPECT_EQ(onDisk.getString("SteerControl"), "");
        engine.store().save();  // what a save would have made durable
        eng::ProgressStore afterSave(dir, engine.log());
        EXPECT_EQ(afterSave.getString("SteerControl"), "Steering");
    }
    eng::resetProgramState();
    std::filesystem::remove_all(dir);
}

// Goes through the prefab's own button wiring instead of calling the chooser's methods, so a
// button bound to the wrong method fails here even when the chooser itself works.
TEST(SteeringChooser, TheSettingsPanelPrefabsButtonsReachTheChooser) {
    ControlsWorld world("settings_panel.json");
    world.frames(1);
    const std::string panel = "Canvas/SteeringSettings/Panel/";
    struct Case {
        const char* button;
        const char* stored;  // "" for the back button
    };
    // The back button has to come last: it switches off the object that holds the panel, and the
    // other buttons could not be pressed after that.
    const Case cases[] = {{"Tilt", "Tilt"}, {"Wheel", "Steering"}, {"Buttons", "Buttons"}, {"BackButton", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const eng::Rect r = world.component<eng::Button>(panel + c.button).screenRect();
        const eng::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        world.input().pointerDown(0, at);
        world.input().pointerUp(0, at);
        // Press and release are both queued by now, so this one dispatch handles a whole click.
        // The returned address must be the intended button; another control lying over its middle
        // would fail here.
        ASSERT_EQ(eng::dispatchPointerToButtons(world.engine), &world.component<eng::Button>(panel + c.button));
        world.frames(1);
        if (*c.stored) {
            EXPECT_EQ(world.engine.store().getString("SteerControl"), c.stored);
            EXPECT_EQ(world.object(panel + "Tilt/TiltOn").activeSelf(), std::string(c.stored) == "Tilt");
            EXPECT_EQ(world.object(panel + "Wheel/SteerOn").activeSelf(), std::string(c.stored) == "Steering");
            EXPECT_EQ(world.object(panel + "Buttons/ButtonOn").activeSelf(), std::string(c.stored) == "Buttons");
        } else {
            EXPECT_FALSE(world.object("Canvas/SteeringSettings").activeSelf());
        }
    }
}
