// The parking judge on the bare fixture level: rear and front detection by
// tag, the park-gear box, the accumulating gauge, success before failure,
// the typed warning and the pause freeze.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hazards/rotating_platform.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/canvas_controller.h"
#include "play/game_play_controller.h"
#include "play/indicator_arrow.h"
#include "play/radial_slider.h"
#include "play_world.h"

using play_test::PlayWorld;

namespace {

// Looked up afresh on each call, because loading a scene or retrying replaces the component; a
// reference kept across a retry would dangle.
GamePlayController& judge(PlayWorld& w) { return w.component<GamePlayController>("GameLogic"); }

// Slides the stand-in car along z at a steady speed and stops it at the centre given.
void slideCarTo(PlayWorld& w, float toZ, float speed) {
    // The direction is taken once, before moving. From 16 to 10 it is -1, so the car is driven at
    // a negative z speed.
    const float fromZ = w.object("Player").transform().position().z;
    const float dir = toZ < fromZ ? -1.0f : 1.0f;
    w.car().setVelocity({0, 0, dir * speed});
    // Physics moves the car one frame at a time, so enter and exit events happen on the way as in
    // play. The cap of 2000 frames ends the loop if something holds the car still.
    for (int i = 0; i < 2000; ++i) {
        w.frames(1);
        // Multiplying by the direction makes one test serve both ways. Going from 16 to 10, z =
        // 10.05 gives -0.05 and carries on, while z = 9.95 gives 0.05 and stops.
        if ((w.object("Player").transform().position().z - toZ) * dir >= 0) break;
    }
    // The loop can overshoot by up to one frame of travel, 0.05 at speed 3 and 60 frames a second.
    // Placing the car removes that, zeroes its velocity and keeps its heading; x always becomes 0.
    w.placeCar(0, toZ, w.object("Player").transform().eulerAngles().y);
    w.frames(3);  // a few physics steps with the car at rest
}

// The car enters the box from the open side and stands at its centre:
// backing in (heading 0) or front first (heading 180).
void driveIntoBox(PlayWorld& w, float heading) {
    // Starts at z = 16, outside the trigger, and lets the car rest there for two frames, so that
    // the entry is a real crossing and not a spawn inside the box.
    w.placeCar(0, 16, heading);
    w.frames(2);
    slideCarTo(w, 10, 3);
}

void reverseIntoBox(PlayWorld& w) { driveIntoBox(w, 0); }
void frontIntoBox(PlayWorld& w) { driveIntoBox(w, 180); }

}  // namespace

TEST(ParkingJudge, LevelStartResetsTheLevelStateButKeepsTheGaugeAndFrontFlags) {
    PlayWorld w;
    // Every static gets a value that differs from what a reset would give, so a field that passes
    // below was really written, or really left alone, by the level start.
    GamePlayController::Chances = -2;
    GamePlayController::isSuccess = true;
    GamePlayController::isFailed = true;
    GamePlayController::isReverse = true;
    GamePlayController::TargetsReached = 4;
    GamePlayController::IsRedialShow = true;
    GamePlayController::isFrontParking = true;
    w.startLevel(1);
    EXPECT_EQ(GamePlayController::Chances, 3);
    EXPECT_FALSE(GamePlayController::isSuccess);
    EXPECT_FALSE(GamePlayController::isFailed);
    EXPECT_FALSE(GamePlayController::isReverse);
    EXPECT_EQ(GamePlayController::TargetsReached, 0);
    // The flag survives, yet the gauge panel itself is hidden below, so at level start the flag
    // and the panel may disagree.
    EXPECT_TRUE(GamePlayController::IsRedialShow);
    EXPECT_TRUE(GamePlayController::isFrontParking);
    EXPECT_EQ(judge(w).MainPlayer, &w.object("Player"));
    EXPECT_EQ(judge(w).parkingSign, &w.object("ParkingBox/ParkingLevelComplete"));
    EXPECT_FALSE(w.shown("KatoCanvas/Gauge"));
    EXPECT_FALSE(w.shown("KatoCanvas/Warning"));
}

TEST(ParkingJudge, TheRearAndTheFrontAreToldApartByTag) {
    {
        SCOPED_TRACE("reversing in: the rear collider reaches the trigger, the front never does");
        PlayWorld w;
        w.startLevel(1);
        // The mark limits the log checks to lines written during the drive, so messages from
        // loading the level cannot satisfy or spoil them.
        const auto mark = w.mark();
        reverseIntoBox(w);
        EXPECT_TRUE(GamePlayController::isReverse);
        EXPECT_FALSE(GamePlayController::isFrontParking);
        EXPECT_TRUE(w.engine.log().containsSince(mark, "Inside"));
        EXPECT_FALSE(w.engine.log().containsSince(mark, "FrontParking"));
    }
    {
        SCOPED_TRACE("driving in forwards: only the front part is in the trigger");
        PlayWorld w;
        w.startLevel(1);
        const auto mark = w.mark();
        frontIntoBox(w);
        EXPECT_FALSE(GamePlayController::isReverse);
        EXPECT_TRUE(GamePlayController::isFrontParking);
        EXPECT_TRUE(w.engine.log().containsSince(mark, "FrontParking"));
        EXPECT_FALSE(w.engine.log().containsSince(mark, "Inside"));
        SCOPED_TRACE("leaving the trigger clears both flags");
        // The car goes back out the way it came, still at heading 180. The three resting frames at
        // the end of the slide give the exit event time to arrive.
        slideCarTo(w, 16, 3);
        EXPECT_FALSE(GamePlayController::isReverse);
        EXPECT_FALSE(GamePlayController::isFrontParking);
    }
}

// Each axis is tested by itself, not as a distance: the corner (1, 0, -1) lies about 1.41 from the
// centre and still counts. A component of exactly 1 is inside and 1.01 is outside.
TEST(ParkingJudge, ParkGearTakesAnInclusiveOneUnitBoxInTheGroundAxes) {
    struct Case {
        float dx, dy, dz;
        bool gauge;
    };
    const Case cases[] = {
        {0, 0, 0, true},        {1, 0, 0, true},     {-1, 0, 0, true},    {0, 0, 1, true},
        {0, 0, -1, true},       {1, 0, -1, true},    {0.5f, 7, 0.5f, true},  // height is not tested
        {1.01f, 0, 0, false},   {-1.01f, 0, 0, false}, {0, 0, 1.01f, false}, {0, 0, -1.01f, false},
    };
    PlayWorld w;
    w.startLevel(1);
    const eng::Vec3 sign = w.object("ParkingBox/ParkingLevelComplete").transform().position();
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ", " + std::to_string(c.dz));
        // All cases share one world, so the three results of the previous case are undone first;
        // otherwise an accepted case would leak into a refused one.
        GamePlayController::IsRedialShow = false;
        w.object("KatoCanvas/Gauge").setActive(false);
        w.car().isKinematic = false;
        // The 0.6 is the height at which the car's centre stands elsewhere in the fixture. The
        // case with dy = 7 therefore sits at 7.6 above the sign and must still be accepted.
        w.object("Player").transform().setPosition(sign + eng::Vec3{c.dx, c.dy + 0.6f, c.dz});
        GamePlayController::isReverse = true;
        GamePlayController::isFrontParking = false;
        // No frame runs between setting the flags and this call, nor before the checks. A frame
        // would let the trigger rewrite the flags and would end the one-tick freeze.
        judge(w).ParkingGear();
        EXPECT_EQ(GamePlayController::IsRedialShow, c.gauge);
        EXPECT_EQ(w.shown("KatoCanvas/Gauge"), c.gauge);
        EXPECT_EQ(w.car().isKinematic, c.gauge);
    }
}

// The car stands right at the box centre, so position alone would pass. With both flags false
// neither branch may act: no gauge, no warning and no freeze.
TEST(ParkingJudge, ParkGearDoesNothingWithoutTheRearInTheBox) {
    PlayWorld w;
    w.startLevel(1);
    w.placeCar(0, 10, 0);
    GamePlayController::isReverse = false;
    GamePlayController::isFrontParking = false;
    judge(w).ParkingGear();
    EXPECT_FALSE(GamePlayController::IsRedialShow);
    EXPECT_FALSE(w.shown("KatoCanvas/Gauge"));
    EXPECT_FALSE(w.shown("KatoCanvas/Warning"));
    EXPECT_FALSE(w.car().isKinematic);
}

TEST(ParkingJudge, AMissingParkingCentreMakesTheButtonDoNothing) {
    PlayWorld w;
    w.startLevel(1);
    // Cleared only after the level has started, since starting it fills the field in, as the first
    // test checks.
    judge(w).parkingSign = nullptr;
    GamePlayController::isReverse = true;
    w.placeCar(0, 10, 0);
    judge(w).ParkingGear();
    EXPECT_FALSE(GamePlayController::IsRedialShow);
    // With the sign in place, a gauge of exactly 1 wins on the next frame, as the
    // success-before-failure test shows; here the missing sign must prevent it.
    RadialSlider::angle = 1;  // even a full gauge wins nothing
    w.frames(2);
    EXPECT_FALSE(GamePlayController::isSuccess);
}

TEST(ParkingJudge, TheGaugeFillsByAccumulatingSequences) {
    struct Case {
        float fps;
        int framesToFull;
    };
    for (const Case c : {Case{60, 89}, Case{30, 63}}) {
        SCOPED_TRACE(std::to_string(c.fps) + " frames a second");
        PlayWorld w;
        w.frameTime = 1.0f / c.fps;
        w.startLevel(1);
        reverseIntoBox(w);
        ASSERT_TRUE(GamePlayController::isReverse);
        judge(w).ParkingGear();
        ASSERT_TRUE(w.car().isKinematic);
        w.frames(1);
        EXPECT_FALSE(w.car().isKinematic) << "the park-gear freeze lasts one tick only";
        // One frame has already run above, so this stops exactly one frame short of full: 1 + 87 =
        // 88 at 60 frames a second.
        w.frames(c.framesToFull - 2);
        EXPECT_LT(RadialSlider::angle, 1.0f);
        EXPECT_FALSE(GamePlayController::isSuccess);
        w.frames(1);
        EXPECT_GT(RadialSlider::angle, 1.0f) << "full after " << c.framesToFull << " frames";
        EXPECT_EQ(w.component<eng::Text>("KatoCanvas/Gauge/Fill/Percent").text, "100%");
        int more = 0;
        // Passing 1 is not yet the win, so the loop waits for the judge to see it. The limit of 10
        // keeps a gauge that never settles from hanging the test.
        while (!GamePlayController::isSuccess && more < 10) {
            w.frames(1);
            ++more;
        }
        EXPECT_LE(more, 3) << "an exact 1 comes within a couple of frames";
        EXPECT_TRUE(GamePlayController::isSuccess);
        EXPECT_FALSE(w.shown("KatoCanvas/Gauge"));
        EXPECT_TRUE(w.component<CanvasController>("KatoCanvas").IsSuccess);
    }
}

// The percentage is cut, not rounded: 0.25875 shows as 25%, although 25.875 would round to 26. The
// colour blends linearly from (1, 235/255, 4/255) when empty to pure green when full, so here it
// is about (0.741, 0.942, 0.012).
TEST(ParkingJudge, TheGaugeShowsItsFillAsPercentAndColour) {
    PlayWorld w;
    w.startLevel(1);
    reverseIntoBox(w);
    judge(w).ParkingGear();
    w.frames(45);  // 0.015 / 60 x 45 x 46 / 2 = 0.25875
    EXPECT_NEAR(RadialSlider::angle, 0.25875f, 1e-4f);
    EXPECT_EQ(w.component<eng::Text>("KatoCanvas/Gauge/Fill/Percent").text, "25%");
    EXPECT_FLOAT_EQ(w.component<RadialSlider>("KatoCanvas/Gauge/Fill").angleInt, 25);
    const auto& image = w.component<eng::Image>("KatoCanvas/Gauge/Fill");
    EXPECT_NEAR(image.fillAmount(), RadialSlider::angle, 1e-6f);
    const float t = RadialSlider::angle;
    EXPECT_NEAR(image.color.r, 1 - t, 1e-5f);
    EXPECT_NEAR(image.color.g, 235 / 255.0f + (1 - 235 / 255.0f) * t, 1e-5f);
    EXPECT_NEAR(image.color.b, 4 / 255.0f * (1 - t), 1e-5f);
}

TEST(ParkingJudge, TheGaugeNeedsARaycasterAndAnInputModule) {
    PlayWorld w;
    w.startLevel(1);
    w.engine.destroy(w.object("EventSystem"));
    w.frames(1);
    reverseIntoBox(w);
    // Taken after the drive, so the message has to come from opening the gauge or from the frames
    // after it.
    const auto mark = w.mark();
    judge(w).ParkingGear();
    // More than twice the 89 frames a working gauge needs, so an angle still at 0 means it never
    // began to fill.
    w.frames(200);
    EXPECT_TRUE(w.engine.log().containsSince(mark, "Could not find GraphicRaycaster and/or StandaloneInputModule"));
    EXPECT_EQ(RadialSlider::angle, 0.0f);
    EXPECT_FALSE(GamePlayController::isSuccess);
}

TEST(ParkingJudge, SuccessIsJudgedBeforeFailureInTheSameTick) {
    PlayWorld w;
    w.startLevel(1);
    // Both end conditions are made true before a single frame runs, so the judge meets them in the
    // same tick. Both flags end up set; the order shows in which panel appears two seconds later.
    RadialSlider::angle = 1;
    GamePlayController::Chances = 0;
    w.frames(1);
    EXPECT_TRUE(GamePlayController::isSuccess);
    EXPECT_TRUE(GamePlayController::isFailed);
    w.frames(120);
    EXPECT_TRUE(w.shown("KatoCanvas/LevelComplete"));
    EXPECT_FALSE(w.shown("KatoCanvas/Respawn")) << "the failure flow knows of the success and shows nothing";
}

TEST(ParkingJudge, FailureIsReportedOnceWhileTheChancesStayGone) {
    PlayWorld w;
    w.startLevel(1);
    GamePlayController::Chances = 0;
    w.frames(1);
    EXPECT_TRUE(GamePlayController::isFailed);
    // The count changes but still means no chances left. The judge has to hold back because the
    // failure is already reported, not because the number stayed the same.
    GamePlayController::Chances = -1;
    w.frames(70);
    // A second game-over flow would have turned the offer into the video.
    EXPECT_TRUE(w.shown("KatoCanvas/Respawn"));
    EXPECT_TRUE(w.shown("KatoCanvas/Respawn/Free"));
    EXPECT_FALSE(w.shown("KatoCanvas/Respawn/Video"));
}

TEST(ParkingJudge, FrontParkingTypesTheWarningOneCharacterATenthOfASecond) {
    PlayWorld w;
    w.startLevel(1);
    // A front-first entry sets only the front flag, which sends the park-gear button to the
    // warning and not to the gauge.
    frontIntoBox(w);
    ASSERT_TRUE(GamePlayController::isFrontParking);
    auto& text = w.component<eng::Text>("KatoCanvas/Warning/Text");
    text.text = ">";  // the sequence types onto what is there
    judge(w).ParkingGear();
    EXPECT_TRUE(w.shown("KatoCanvas/Warning"));
    EXPECT_FALSE(GamePlayController::IsRedialShow);
    const std::string& abc = GamePlayController::abc;
    // The frame counts below rest on this length; a change to the message means working them out
    // again.
    ASSERT_EQ(abc.size(), 84u);
    // The first character is typed inside the call itself, before any frame has run.
    EXPECT_EQ(text.text, ">" + abc.substr(0, 1));
    for (int k = 1; k <= 10; ++k) {
        // A tenth of a second is 6 frames at 60 a second. After 5 frames the text must not have
        // moved, and the sixth adds one character, so after k = 10 there are 11.
        w.frames(5);
        EXPECT_EQ(text.text, ">" + abc.substr(0, k)) << "before " << k / 10.0 << " s";
        w.frames(1);
        EXPECT_EQ(text.text, ">" + abc.substr(0, k + 1)) << "at " << k / 10.0 << " s";
    }
    // 84 characters less the 11 already typed leaves 73, at 6 frames each.
    w.frames(6 * 73);
    EXPECT_EQ(text.text, ">" + abc) << "the last character comes 8.3 s after the first";
    // The routine also waits after its last character, so it is still running now and ends 6
    // frames later.
    EXPECT_TRUE(judge(w).isRoutineRunning("autostringfn"));
    w.frames(6);
    EXPECT_FALSE(judge(w).isRoutineRunning("autostringfn")) << "it ends 8.4 s after it began";
    EXPECT_EQ(text.text, ">" + abc);
}

TEST(ParkingJudge, ClosingTheWarningStopsTheTypingAndEmptiesTheText) {
    PlayWorld w;
    w.startLevel(1);
    GamePlayController::isReverse = false;
    GamePlayController::isFrontParking = true;
    judge(w).ParkingGear();
    w.frames(30);
    auto& text = w.component<eng::Text>("KatoCanvas/Warning/Text");
    // 30 frames are five steps of 0.1 s, plus the character typed at once: 6.
    EXPECT_EQ(text.text, GamePlayController::abc.substr(0, 6));
    judge(w).WarningDisable();
    EXPECT_FALSE(w.shown("KatoCanvas/Warning"));
    EXPECT_EQ(text.text, "");
    // One second would add ten characters if the routine were still alive, so hiding the panel or
    // clearing the text alone would not pass.
    w.frames(60);
    EXPECT_EQ(text.text, "");
}

TEST(ParkingJudge, TheParkGearButtonPulsesOnlyWhileTheRearIsIn) {
    PlayWorld w;
    w.startLevel(1);
    auto& button = w.object("KatoCanvas/GamePlayGraphics/ParkGear");
    auto& pulse = w.component<eng::Animator>("KatoCanvas/GamePlayGraphics/ParkGear");
    reverseIntoBox(w);
    w.frames(15);
    EXPECT_TRUE(pulse.enabled());
    EXPECT_GT(button.transform().localScale().x, 1.01f);
    slideCarTo(w, 16, 3);
    EXPECT_FALSE(pulse.enabled());
    // Compared exactly: switching the animator off must also put the scale back, or the button
    // would stay frozen at whatever size the pulse had reached.
    EXPECT_EQ(button.transform().localScale(), eng::Vec3(1, 1, 1));
}

// Resuming frees the car only when nothing else holds it. A failed level or a turntable keeps it
// kinematic even though the pause is over.
TEST(ParkingJudge, PauseFreezesTheVehicleAndResumeFreesIt) {
    struct Case {
        const char* what;
        bool failed;
        bool turntable;
        bool freeAfterResume;
    };
    const Case cases[] = {
        {"playing", false, false, true},
        {"failed level", true, false, false},
        {"held by a turntable", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayWorld w;
        w.startLevel(1);
        auto& flow = w.component<CanvasController>("KatoCanvas");
        // The car is moving when the pause comes; a car at rest would keep its position even
        // without a freeze.
        w.car().setVelocity({0, 0, -2});
        flow.OnPause();
        w.frames(1);
        EXPECT_TRUE(w.car().isKinematic);
        // Read after the first paused frame, once the freeze is in place, so the next 60 frames
        // can be compared exactly.
        const eng::Vec3 held = w.object("Player").transform().position();
        w.frames(60);
        EXPECT_TRUE(w.car().isKinematic);
        EXPECT_EQ(w.object("Player").transform().position(), held);
        EXPECT_EQ(w.engine.time().timeScale(), 1.0f) << "pausing leaves the time scale alone";
        // The other reasons to hold the car are set while still paused, so the first frame after
        // the resume already has to respect them.
        GamePlayController::isFailed = c.failed;
        GamePlayController::Chances = c.failed ? 0 : 3;
        RotatingPlatform::IsRotatingPlatform = c.turntable;
        flow.OnResume();
        w.frames(1);
        EXPECT_EQ(!w.car().isKinematic, c.freeAfterResume);
    }
}

TEST(ParkingJudge, TheArrowPointsAtTheParkingSign) {
    PlayWorld w;
    w.startLevel(1);
    auto& arrow = w.object("Arrow");
    // The arrow aims at ParkingSign, while the judge's parkingSign field holds a different object,
    // ParkingLevelComplete. Moving one of them in the scene does not move the other.
    EXPECT_EQ(w.component<IndicatorArrow>("Arrow").Target, &w.object("ParkingBox/ParkingSign"));
    // Forward is a unit vector, so the offset from arrow to sign is normalised before the
    // components are compared.
    const eng::Vec3 want = glm::normalize(w.object("ParkingBox/ParkingSign").transform().position() - arrow.transform().position());
    const eng::Vec3 forward = arrow.transform().forward();
    EXPECT_NEAR(forward.x, want.x, 1e-4f);
    EXPECT_NEAR(forward.y, want.y, 1e-4f);
    EXPECT_NEAR(forward.z, want.z, 1e-4f);
}

TEST(ParkingJudge, AWinIsNotCarriedIntoTheNextLevel) {
    PlayWorld w;
    w.startLevel(3);
    reverseIntoBox(w);
    judge(w).ParkingGear();
    // Filling takes 89 frames and the win at most 3 more, so 100 are enough.
    w.frames(100);
    ASSERT_TRUE(GamePlayController::isSuccess);
    w.component<CanvasController>("KatoCanvas").OnRetry();
    // A gauge angle left at 1 would win again within a frame of the new level, without any
    // parking. Long after the reload there must be neither a win nor a panel.
    w.frames(200);
    EXPECT_FALSE(GamePlayController::isSuccess) << "the gauge of the new level starts empty";
    EXPECT_EQ(RadialSlider::angle, 0.0f);
    EXPECT_FALSE(w.shown("KatoCanvas/LevelComplete"));
}

// The first test sets the flag by hand before a level starts; here the trigger sets it and a retry
// carries it over.
TEST(ParkingJudge, AFrontFlagStillSetAtTheEndOfALevelSurvivesIntoTheNext) {
    PlayWorld w;
    w.startLevel(1);
    frontIntoBox(w);
    ASSERT_TRUE(GamePlayController::isFrontParking);
    w.component<CanvasController>("KatoCanvas").OnRetry();
    w.frames(1);
    EXPECT_TRUE(GamePlayController::isFrontParking);
}
