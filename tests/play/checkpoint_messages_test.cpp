// Checkpoints and the save-me reset, the hearts, floating captions, the
// typing component and the continue offer's countdown ring, on the ring
// course.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "play/reset_player.h"
#include "hazards/ring_world.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/recording_overlay.h"
#include "platform/ui/text.h"
#include "play/autotest.h"
#include "play/canvas_controller.h"
#include "play/caption_script.h"
#include "play/fade_out.h"
#include "play/game_play_controller.h"

using rings_test::RingWorld;

namespace {

ResetPlayer& reset(RingWorld& w) { return w.component<ResetPlayer>("KatoCanvas"); }
std::string nameOf(const eng::SceneObject* o) { return o ? o->name() : "none"; }

// Out of chances: runs frames until the level flow shows the continue offer,
// ending with the frame that shows it. False when it never comes.
bool loseAndWaitForTheOffer(RingWorld& w) {
    // OnGameOver is called directly, without touching Chances here. The loop looks at the offer
    // before it runs each frame, so it stops right after the frame that shows it. If none comes,
    // it gives up after 200 frames and the callers' ASSERT_TRUE fails instead of the test hanging.
    w.component<CanvasController>("KatoCanvas").OnGameOver();
    eng::SceneObject& offer = w.object("KatoCanvas/Respawn");
    for (int i = 0; i < 200 && !offer.activeSelf(); ++i) w.frames(1);
    return offer.activeSelf();
}

}  // namespace

TEST(CheckPoints, OnlyTheVehiclesRootCounts) {
    const std::pair<const char*, bool> cases[] = {{"Player", true}, {"PlayerCollider", false}, {"Untagged", false}};
    for (const auto& [tag, counts] : cases) {
        SCOPED_TRACE(tag);
        // Each tag gets a fresh world, so a ResetPoint set by an earlier row cannot pass for this
        // row's result.
        RingWorld w;
        w.object("Probe").setTag(tag);
        w.put("Probe", {0, 0.6f, -20});
        EXPECT_EQ(reset(w).ResetPoint, counts ? &w.object("CheckPointA") : nullptr);
    }
    // The car's front alone in the checkpoint does nothing either.
    RingWorld w;
    w.put("Player", {0, 0.6f, -21});
    EXPECT_EQ(reset(w).ResetPoint, nullptr);
}

TEST(CheckPoints, TheLookAtPointDependsOnTheLevel) {
    // The rows stand on both sides of the switch: level 3 still looks at Ahead and level 4 already
    // at Right. Running without a level gives the same point as the low levels.
    const std::pair<int, const char*> cases[] = {
        {rings_test::kNoLevel, "Ahead"}, {1, "Ahead"}, {3, "Ahead"}, {4, "Right"}, {24, "Right"}};
    for (const auto& [level, lookAt] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        RingWorld w(level);
        w.backOver("CheckPointA");
        EXPECT_EQ(reset(w).ResetPoint, &w.object("CheckPointA"));
        EXPECT_EQ(nameOf(reset(w).LookAt), lookAt);
        // The name alone does not tell which checkpoint the point belongs to, so its parent is
        // checked as well.
        EXPECT_TRUE(reset(w).LookAt->isChildOf(w.object("CheckPointA")));
    }
}

TEST(SaveMe, PutsTheCarBackAtTheLastCheckpointFacingItsLookAtPoint) {
    struct Case {
        int level;
        eng::Vec3 facing;
    };
    // Level 2 takes the Ahead point and level 5 the Right one, so the car must end up facing +z in
    // the first case and +x in the second.
    for (const Case& c : {Case{2, {0, 0, 1}}, Case{5, {1, 0, 0}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        RingWorld w(c.level);
        eng::SceneObject& button = w.object("KatoCanvas/GamePlayGraphics/SaveMe");
        EXPECT_FALSE(button.activeSelf()) << "hidden until a checkpoint is passed";
        reset(w).ResetPlayerNow();
        EXPECT_NEAR(w.object("Player").transform().position().z, -60, 0.01) << "nowhere to go back to yet";

        w.backOver("CheckPointB");
        w.backOver("CheckPointA");  // the later one replaces the earlier
        w.frames(1);
        EXPECT_TRUE(button.activeSelf());

        // The car is put off the checkpoint in place, turned by 135 degrees and given a speed, so
        // the reset has to change position, facing and velocity; one left alone would fail a check
        // below.
        w.put("Player", {7, 0.6f, 25}, 135);
        w.component<eng::Rigidbody>("Player").setVelocity({4, 0, -3});
        reset(w).ResetPlayerNow();
        const eng::Transform& car = w.object("Player").transform();
        // These are copies taken straight after the reset, before a frame runs, so the checks see
        // what ResetPlayerNow itself wrote and not what physics made of it.
        const eng::Vec3 at = car.position(), forward = car.forward();
        EXPECT_NEAR(at.x, 0, 1e-3);
        EXPECT_NEAR(at.y, 0.5f, 1e-3);
        EXPECT_NEAR(at.z, -20, 1e-3);
        EXPECT_NEAR(forward.x, c.facing.x, 1e-3);
        EXPECT_NEAR(forward.y, 0, 1e-3);
        EXPECT_NEAR(forward.z, c.facing.z, 1e-3);
        const eng::Rigidbody& body = w.component<eng::Rigidbody>("Player");
        // The body must still be dynamic after the reset; left kinematic, it would no longer
        // answer to forces and the car could not drive on.
        EXPECT_FALSE(body.isKinematic);
        EXPECT_NEAR(glm::length(body.velocity()), 0, 1e-4) << "the car arrives at rest";

        // Half a second of physics follows, in which leftover speed would carry the car away from
        // z = -20.
        w.frames(30);
        EXPECT_TRUE(button.activeSelf()) << "once shown, the button stays";
        EXPECT_NEAR(w.object("Player").transform().position().z, -20, 0.01);
    }
}

TEST(Hearts, OneHeartPerChanceLeft) {
    // The count is clamped at both ends: 5 chances still light three hearts and -1 lights none.
    // With 2 chances, i < shown holds for i = 0 and 1, so Heart1 and Heart2 are on and Heart3 is
    // off.
    const std::pair<int, int> cases[] = {{5, 3}, {3, 3}, {2, 2}, {1, 1}, {0, 0}, {-1, 0}};
    RingWorld w;
    for (const auto& [chances, shown] : cases) {
        SCOPED_TRACE(std::to_string(chances) + " chances");
        GamePlayController::Chances = chances;
        w.frames(1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.object("KatoCanvas/GamePlayGraphics/Hearts/Heart" + std::to_string(i + 1)).activeSelf(), i < shown);
    }
}

TEST(Captions, DrawnOverTheObjectOnlyWhilePlayingAndOnScreen) {
    struct Case {
        const char* what;
        std::function<void(RingWorld&)> setUp;
        bool drawn;
    };
    const Case cases[] = {
        {"playing, in view", [](RingWorld&) {}, true},
        {"paused or the level over", [](RingWorld&) { CanvasController::GamePlayEnabled = false; }, false},
        {"behind the camera", [](RingWorld& w) { w.object("Sign").transform().setPosition({0, 1, -15}); }, false},
        {"renderer off", [](RingWorld& w) { w.component<eng::Renderer>("Sign").setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RingWorld w;
        // The state is changed before the one frame that runs, since the overlay calls examined
        // below are those recorded while that frame was drawn.
        c.setUp(w);
        w.frames(1);
        const eng::OverlayCall* label = static_cast<eng::RecordingOverlay&>(w.engine.overlay()).findText("HELLO");
        ASSERT_EQ(label != nullptr, c.drawn);
        if (!label) continue;
        // Straight ahead of the camera: the middle of the 1280 x 720 screen.
        EXPECT_NEAR(label->rect.x, 640, 0.5);
        // The overlay counts y from the top, so the camera's middle is 720 - 360, and the label is
        // lifted by 6 % of the screen height: 360 - 43.2 = 316.8.
        EXPECT_NEAR(label->rect.y, 720 - 360 - 0.06 * 720, 0.5);
        EXPECT_NEAR(label->rect.width, 0.05 * 1280, 1e-3);
        // The height is a share of the screen's width too, not of its height: 0.007 * 1280 = 8.96,
        // beside a width of 64.
        EXPECT_NEAR(label->rect.height, 0.007 * 1280, 1e-3);
        EXPECT_EQ(label->style.fontSize, 12);
        EXPECT_EQ(label->style.color, (eng::Color{0, 1, 0, 1}));
        EXPECT_EQ(label->style.font, CaptionScript::kFontPath);
        EXPECT_EQ(label->style.alignment, eng::TextAlign::MiddleCenter) << "the designer's alignment stays";
        EXPECT_NE(w.component<CaptionScript>("Sign").Myfont, nullptr);
    }
}

TEST(Typing, TypesTheSharedTextOneCharacterATenthOfASecond) {
    for (const std::string text : {"", "Go!"}) {
        SCOPED_TRACE("\"" + text + "\"");
        RingWorld w;
        // The text to type is static, shared by all instances of the component, so it is set
        // before the component exists and runs its first frame.
        autotest::abc = text;
        eng::SceneObject& box = w.engine.createObject("Typed");
        auto& shown = box.addComponent<eng::Text>();
        // Typing appends to what the widget already holds. The prefix must survive, and with an
        // empty shared text it must stay exactly as it is.
        shown.text = "> ";
        box.addComponent<autotest>().AutoText = &shown;
        // The first character comes with the first frame, without a delay; the next needs 0.1 s,
        // which is six frames at 1/60 s.
        w.frames(1);
        EXPECT_EQ(shown.text, text.empty() ? "> " : "> G");
        w.frames(6);  // 0.1 s
        EXPECT_EQ(shown.text, text.empty() ? "> " : "> Go");
        // One more second is far longer than the last character needs, so this also shows that
        // typing stops at the end of the text.
        w.frames(60);
        EXPECT_EQ(shown.text, "> " + text);
    }
}

TEST(CountdownRing, DeclinesTheContinueOnThe335thFrameWhateverTheFrameTime) {
    // The ring shrinks by a fixed step per frame, not by time. The same 335 frames last about 5.6
    // s at 1/60 s a frame and 167.5 s at 0.5 s, and the count must not change. The limit of 1000
    // below ends the loop if the offer never closes.
    for (const float frameTime : {1.0f / 60, 1.0f / 30, 0.1f, 0.5f}) {
        SCOPED_TRACE("frame time " + std::to_string(frameTime));
        RingWorld w;
        w.frameTime = frameTime;
        eng::SceneObject& offer = w.object("KatoCanvas/Respawn");
        const fade_out& ring = w.component<fade_out>("KatoCanvas/Respawn/Countdown");
        ASSERT_TRUE(loseAndWaitForTheOffer(w));

        int shownFrames = 1;  // the frame that showed it
        while (offer.activeSelf() && shownFrames < 1000) {
            w.frames(1);
            ++shownFrames;
        }
        EXPECT_EQ(shownFrames, 335);
        EXPECT_LT(ring.fill_amount, 0);
        // The decline hides the offer first and the dialog opens a frame later, so the check needs
        // this extra frame.
        w.frames(1);
        EXPECT_TRUE(w.object("KatoCanvas/GameOver").activeSelf()) << "declined: the game-over dialog follows";
    }
}

TEST(CountdownRing, EveryShowingStartsFromFull) {
    RingWorld w;
    CanvasController& flow = w.component<CanvasController>("KatoCanvas");
    eng::SceneObject& offer = w.object("KatoCanvas/Respawn");
    const fade_out& ring = w.component<fade_out>("KatoCanvas/Respawn/Countdown");
    const eng::Image& image = w.component<eng::Image>("KatoCanvas/Respawn/Countdown");
    ASSERT_TRUE(loseAndWaitForTheOffer(w));
    // The ring already took one step in the frame that showed the offer, so 199 more make the 200
    // steps in the next check.
    w.frames(199);
    EXPECT_NEAR(ring.fill_amount, 1 - 200 * fade_out::kStep, 1e-3);
    EXPECT_NEAR(image.fillAmount(), ring.fill_amount, 1e-6);

    flow.RespawnButtonfun();  // the free continue hides the offer, which stops the ring
    w.frames(1);
    ASSERT_FALSE(offer.activeSelf());
    // The value is compared with itself ten frames later: while the offer is hidden the ring must
    // not go on counting, or it could decline an offer that is no longer there.
    const float stoppedAt = ring.fill_amount;
    w.frames(10);
    EXPECT_EQ(ring.fill_amount, stoppedAt);

    ASSERT_TRUE(loseAndWaitForTheOffer(w));
    EXPECT_NEAR(ring.fill_amount, 1 - fade_out::kStep, 1e-6) << "the first step of a fresh countdown";
    // The showing frame plus these 333 make 334, with the offer still up; the next frame is the
    // 335th and closes it.
    w.frames(333);
    EXPECT_TRUE(offer.activeSelf());
    w.frames(1);
    EXPECT_FALSE(offer.activeSelf());
}
