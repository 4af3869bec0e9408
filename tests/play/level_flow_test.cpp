// The level flow on the bare fixture level: level start, pause and resume,
// the Back key, success and unlocking, the two kinds of continue, decline,
// the loading text, and where each exit leads, with the ad manager's calls
// in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/input.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"
#include "play/canvas_controller.h"
#include "play/game_play_controller.h"
#include "play/radial_slider.h"
#include "play_world.h"

using play_test::PlayWorld;
using Calls = std::vector<std::string>;

namespace {

CanvasController& flow(PlayWorld& w) { return w.component<CanvasController>("KatoCanvas"); }

// Runs out of chances and waits for the continue offer.
void fail(PlayWorld& w) {
    // The flow notices the lost chances in the first frame and shows the offer one second later,
    // at 60 frames a second in the 61st. Fewer frames would leave the offer hidden.
    GamePlayController::Chances = 0;
    w.frames(61);
}

}  // namespace

TEST(LevelFlow, LevelStartShowsTheDisplayAndWritesTheStartKeys) {
    PlayWorld w;
    // The static flags, the stored keys and the time scale are first set to the opposite of what a
    // level start must leave, so a value that the start forgets to write fails its check below.
    CanvasController::isPaused = true;
    CanvasController::GamePlayEnabled = false;
    CanvasController::RespawnWatchVideo = true;
    w.engine.store().setInt("watchVideo", 1);
    w.engine.time().setTimeScale(0.5f);
    w.engine.store().setInt("level", 7);
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    w.frames(1);
    ASSERT_TRUE(w.engine.loadSceneNow(3));
    // The mark is taken after the load and before the first frame, so the ad calls compared at the
    // end are those made as the level's first frame runs.
    const auto mark = w.mark();
    w.frames(1);
    EXPECT_TRUE(w.shown("KatoCanvas/GamePlayGraphics"));
    for (const char* hidden : {"KatoCanvas/PauseMenu", "KatoCanvas/GameOver", "KatoCanvas/Respawn", "KatoCanvas/LevelComplete"})
        EXPECT_FALSE(w.shown(hidden)) << hidden;
    EXPECT_FALSE(CanvasController::isPaused);
    EXPECT_TRUE(CanvasController::GamePlayEnabled);
    EXPECT_FALSE(CanvasController::RespawnWatchVideo);
    EXPECT_FALSE(flow(w).IsSuccess);
    EXPECT_EQ(flow(w).CurrentLevel, 7);
    EXPECT_EQ(w.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(w.engine.store().getInt("VehicleReset"), 1);
    EXPECT_EQ(w.engine.store().getInt("watchVideo"), 0);
    EXPECT_EQ(w.adCallsSince(mark), (Calls{"hideBanner", "showBanner", "hideBanner_Medium"}));
}

TEST(LevelFlow, PauseAndResume) {
    PlayWorld w;
    w.startLevel(2);
    auto mark = w.mark();
    // No frame runs between the call and the checks: OnPause itself must switch flags and widgets
    // and call the ad manager. The same holds for OnResume further down.
    flow(w).OnPause();
    EXPECT_TRUE(CanvasController::isPaused);
    EXPECT_FALSE(CanvasController::GamePlayEnabled);
    EXPECT_TRUE(w.shown("KatoCanvas/PauseMenu"));
    EXPECT_FALSE(w.shown("KatoCanvas/Pause"));
    EXPECT_FALSE(w.shown("KatoCanvas/GamePlayGraphics"));
    EXPECT_EQ(w.adCallsSince(mark), (Calls{"showBanner_Medium", "Game_OverAndCompleteAndPause"}));
    w.frames(10);
    // A new mark leaves out the calls made on pausing, so the last check sees the resume's own
    // call alone.
    mark = w.mark();
    flow(w).OnResume();
    EXPECT_FALSE(CanvasController::isPaused);
    EXPECT_TRUE(CanvasController::GamePlayEnabled);
    EXPECT_FALSE(w.shown("KatoCanvas/PauseMenu"));
    EXPECT_TRUE(w.shown("KatoCanvas/Pause"));
    EXPECT_TRUE(w.shown("KatoCanvas/GamePlayGraphics"));
    EXPECT_EQ(w.adCallsSince(mark), (Calls{"hideBanner_Medium"}));
}

TEST(LevelFlow, TheBackKeyPausesOnlyFromPlayingAndTheContinueOffer) {
    enum class State { Playing, ContinueOffer, Paused, GameOver, Success };
    struct Case {
        const char* what;
        State state;
        bool pauses;
    };
    const Case cases[] = {
        {"playing", State::Playing, true},
        {"continue offer", State::ContinueOffer, true},
        {"paused", State::Paused, false},
        {"game-over dialog", State::GameOver, false},
        {"success dialog", State::Success, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayWorld w;
        w.startLevel(1);
        switch (c.state) {
            case State::Playing: break;
            case State::ContinueOffer: fail(w); ASSERT_TRUE(w.shown("KatoCanvas/Respawn")); break;
            case State::Paused: flow(w).OnPause(); w.frames(1); break;
            case State::GameOver:
                fail(w);
                flow(w).OnGameOverDailog();
                // The dialog opens one frame after the decline; the Back key may be pressed only
                // once it is really on screen.
                w.frames(2);
                ASSERT_TRUE(w.shown("KatoCanvas/GameOver"));
                break;
            case State::Success:
                // An angle of 1 in this static is what the flow takes for a success. It sees it in
                // the first frame and opens the dialog in the 61st.
                RadialSlider::angle = 1;
                w.frames(61);
                ASSERT_TRUE(w.shown("KatoCanvas/LevelComplete"));
                w.frames(1);  // the dialog's ad is closed, and the manager makes the next one, before the key
                break;
        }
        // In the Paused case isPaused is already true, so the flag and the menu are expected to
        // keep their earlier state instead of being false. Example: paused gives false || true,
        // the success dialog false || false.
        const bool wasPaused = CanvasController::isPaused;
        const auto mark = w.mark();
        w.engine.input().pressBack();
        w.frames(1);
        // The ad calls tell whether a pause ran at all. When the game is already paused, flag and
        // menu look the same after a second pause, and these calls alone would give it away.
        EXPECT_EQ(!w.adCallsSince(mark).empty(), c.pauses);
        EXPECT_EQ(CanvasController::isPaused, c.pauses || wasPaused);
        EXPECT_EQ(w.shown("KatoCanvas/PauseMenu"), c.pauses || wasPaused);
    }
}

TEST(LevelFlow, SuccessUnlocksTheNextLevelAndOpensTheDialogOneSecondLater) {
    PlayWorld w;
    w.engine.store().setInt("UnlockedLevel", 4);
    w.startLevel(4);
    RadialSlider::angle = 1;
    const auto mark = w.mark();
    // The unlock is written in the frame that sees the success, not when the dialog opens, so
    // leaving during the one-second delay does not lose it.
    w.frames(1);
    EXPECT_TRUE(flow(w).IsSuccess);
    EXPECT_FALSE(CanvasController::GamePlayEnabled);
    EXPECT_EQ(w.engine.store().getInt("UnlockedLevel"), 5);
    // These bring the count to 60 frames, with neither dialog nor ad call yet; the next frame is
    // the 61st and brings both.
    w.frames(59);
    EXPECT_FALSE(w.shown("KatoCanvas/LevelComplete"));
    EXPECT_TRUE(w.adCallsSince(mark).empty());
    w.frames(1);
    EXPECT_TRUE(w.shown("KatoCanvas/LevelComplete")) << "one second after the success";
    EXPECT_FALSE(w.shown("KatoCanvas/Pause"));
    EXPECT_FALSE(w.shown("KatoCanvas/GamePlayGraphics"));
    EXPECT_EQ(w.adCallsSince(mark), (Calls{"showBanner_Medium", "Game_OverAndCompleteAndPause"}));
}

TEST(LevelFlow, TheUnlockedLevelRisesToTheNextButNeverPast24NorDown) {
    struct Case {
        int level, unlocked, after;
    };
    // The outcome is the larger of the old value and min(level + 1, 24). Level 12 with 11 unlocked
    // gives 13, so it follows the level played and not the stored value plus one; level 5 with 10
    // unlocked keeps 10.
    const Case cases[] = {
        {1, 0, 2}, {3, 3, 4}, {23, 23, 24}, {24, 24, 24}, {5, 10, 10}, {12, 11, 13},
        {24, 23, 24},  // a level beyond the unlocked one still stops at the last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", unlocked " + std::to_string(c.unlocked));
        PlayWorld w;
        w.engine.store().setInt("UnlockedLevel", c.unlocked);
        w.startLevel(c.level);
        flow(w).OnLevelComplete();
        EXPECT_EQ(w.engine.store().getInt("UnlockedLevel"), c.after);
    }
}

TEST(LevelFlow, TheFirstFailureOffersAFreeContinueAndLaterOnesAVideo) {
    PlayWorld w;
    w.startLevel(6);
    w.placeCar(3, 14, 0);
    // A copy of the position before the failure, to compare with after the continue. The car
    // stands away from the origin so that a jump would show.
    const eng::Vec3 where = w.object("Player").transform().position();

    GamePlayController::Chances = 0;
    w.frames(1);
    EXPECT_FALSE(CanvasController::GamePlayEnabled);
    EXPECT_FALSE(w.shown("KatoCanvas/Pause")) << "the pause button goes at once";
    w.frames(59);
    EXPECT_FALSE(w.shown("KatoCanvas/Respawn"));
    w.frames(1);
    EXPECT_TRUE(w.shown("KatoCanvas/Respawn")) << "the offer comes one second after the failure";
    EXPECT_FALSE(w.shown("KatoCanvas/GamePlayGraphics"));
    EXPECT_TRUE(w.shown("KatoCanvas/Respawn/Free"));
    EXPECT_FALSE(w.shown("KatoCanvas/Respawn/Video"));

    // The free button does not restore the chances itself. It writes the watchVideo signal that a
    // completed video also writes, and the next frame picks it up, clears it and lets play go on,
    // so both kinds of continue share one path.
    flow(w).RespawnButtonfun();
    EXPECT_EQ(w.engine.store().getInt("watchVideo"), 1);
    w.frames(1);
    EXPECT_EQ(w.engine.store().getInt("watchVideo"), 0) << "the signal is consumed once";
    EXPECT_EQ(GamePlayController::Chances, 3);
    EXPECT_FALSE(GamePlayController::isFailed);
    EXPECT_FALSE(w.shown("KatoCanvas/Respawn"));
    EXPECT_TRUE(w.shown("KatoCanvas/GamePlayGraphics"));
    EXPECT_TRUE(w.shown("KatoCanvas/Pause"));
    EXPECT_TRUE(CanvasController::GamePlayEnabled);
    const eng::Vec3 now = w.object("Player").transform().position();
    EXPECT_NEAR(now.x, where.x, 1e-3f) << "a continue does not move the vehicle";
    EXPECT_NEAR(now.z, where.z, 1e-3f);

    // Two more failures are run to show that the free continue is given once per level start: the
    // third failure gets the video again.
    for (int failure = 2; failure <= 3; ++failure) {
        SCOPED_TRACE("failure " + std::to_string(failure));
        fail(w);
        EXPECT_TRUE(w.shown("KatoCanvas/Respawn"));
        EXPECT_FALSE(w.shown("KatoCanvas/Respawn/Free"));
        EXPECT_TRUE(w.shown("KatoCanvas/Respawn/Video"));
        const auto mark = w.mark();
        // The press asks the ad manager for a video and starts the loading text, which keeps
        // running after the continue. Counting the press as step 1, the 5, 1 and 50 frames below
        // carry it past step 51; otherwise its end would stop the next failure's sequence.
        flow(w).WatchVideoButtonfun();
        EXPECT_EQ(w.adCallsSince(mark), (Calls{"RewardedAds_Vexa"}));
        w.frames(5);
        EXPECT_TRUE(w.shown("KatoCanvas/Respawn")) << "nothing happens until a video has been watched";
        w.engine.store().setInt("watchVideo", 1);  // what the ad manager writes when a video completes
        w.engine.store().save();
        w.frames(1);
        EXPECT_EQ(GamePlayController::Chances, 3);
        EXPECT_FALSE(w.shown("KatoCanvas/Respawn"));
        EXPECT_TRUE(w.shown("KatoCanvas/GamePlayGraphics"));
        w.frames(50);  // the loading text ends every sequence of the flow when it finishes
    }
}

TEST(LevelFlow, ARetryOffersTheFreeContinueAgain) {
    PlayWorld w;
    w.startLevel(2);
    fail(w);
    // Using the free continue first makes the next failure offer the video, so the free offer
    // after the retry must come from the new level start.
    flow(w).RespawnButtonfun();
    w.frames(1);
    fail(w);
    ASSERT_TRUE(w.shown("KatoCanvas/Respawn/Video"));
    flow(w).OnRetry();
    w.frames(2);  // the load at the end of one frame, the level start in the next
    EXPECT_EQ(w.engine.activeSceneIndex(), 3);
    EXPECT_FALSE(CanvasController::RespawnWatchVideo);
    fail(w);
    EXPECT_TRUE(w.shown("KatoCanvas/Respawn/Free"));
    EXPECT_FALSE(w.shown("KatoCanvas/Respawn/Video"));
}

TEST(LevelFlow, DecliningTheContinueShowsTheGameOverDialogOneFrameLater) {
    PlayWorld w;
    w.startLevel(2);
    fail(w);
    // Marked after the failure, so that the ad calls compared below belong to the decline.
    const auto mark = w.mark();
    flow(w).OnGameOverDailog();
    // The offer goes within the call but the dialog waits for the next frame, so for a moment
    // neither is shown.
    EXPECT_FALSE(w.shown("KatoCanvas/Respawn"));
    EXPECT_FALSE(w.shown("KatoCanvas/GameOver"));
    w.frames(1);
    EXPECT_TRUE(w.shown("KatoCanvas/GameOver"));
    EXPECT_FALSE(w.shown("KatoCanvas/GamePlayGraphics"));
    EXPECT_FALSE(CanvasController::GamePlayEnabled);
    EXPECT_EQ(w.adCallsSince(mark), (Calls{"showBanner_Medium", "Game_OverAndCompleteAndPause"}));
}

TEST(LevelFlow, AfterASuccessTheFailureEntriesShowNothing) {
    PlayWorld w;
    w.startLevel(2);
    flow(w).OnLevelComplete();
    w.frames(1);
    // The button's state is remembered rather than assumed: the check is that the two failure
    // entries leave it as the success left it.
    const bool pauseButton = w.shown("KatoCanvas/Pause");
    flow(w).OnGameOver();
    flow(w).OnGameOverDailog();
    w.frames(30);
    EXPECT_FALSE(w.shown("KatoCanvas/Respawn"));
    EXPECT_FALSE(w.shown("KatoCanvas/GameOver"));
    EXPECT_EQ(w.shown("KatoCanvas/Pause"), pauseButton);
}

TEST(LevelFlow, TheLoadingTextRunsItsFiftyOneSteps) {
    // The text after each step; step 1 runs as the button is pressed, one more each frame.
    auto expected = [](int step) -> std::string {
        std::string text;
        // All steps up to the given one are replayed and the last text written stands: step 14
        // gives "Loading" from step 13, step 40 gives "Video Not Found!" from step 37. The dots go
        // round three times in twelve steps each, and step 50 clears the text.
        for (int s = 1; s <= step; ++s) {
            if (s == 1 || s == 13 || s == 25) text = "Loading";
            if (s == 4 || s == 16 || s == 28) text = "Loading.";
            if (s == 7 || s == 19 || s == 31) text = "Loading..";
            if (s == 10 || s == 22 || s == 34) text = "Loading...";
            if (s == 37) text = "Video Not Found!";
            if (s == 50) text = "";
        }
        return text;
    };
    PlayWorld w;
    w.startLevel(2);
    fail(w);
    auto& text = w.component<eng::Text>("KatoCanvas/Respawn/Loading");
    flow(w).WatchVideoButtonfun();
    for (int step = 1; step <= 51; ++step) {
        // The check comes before the frame because step 1 has already run inside the button press;
        // the frame then runs the following step.
        EXPECT_EQ(text.text, expected(step)) << "after step " << step;
        w.frames(1);
    }
    EXPECT_FALSE(flow(w).isRoutineRunning("loadingVideo_text"));
    // With a foreign text in the widget, a sequence still running would be caught writing over it.
    text.text = "kept";
    w.frames(5);
    EXPECT_EQ(text.text, "kept");
    EXPECT_TRUE(w.shown("KatoCanvas/Respawn")) << "the offer stays when no video came";
}

TEST(LevelFlow, TheLoadingTextLeavesAHiddenWidgetAloneAndEndsEveryOtherSequence) {
    PlayWorld w;
    w.startLevel(2);
    auto& text = w.component<eng::Text>("KatoCanvas/Respawn/Loading");
    text.text = "hidden";
    GamePlayController::Chances = 0;
    w.frames(1);
    flow(w).WatchVideoButtonfun();  // while the offer is still a second away
    // 1 + 52 frames stay below the 61 that the offer needs, so the failure sequence would still be
    // waiting here if the loading text, finished after its 51 steps, had not stopped it.
    w.frames(52);
    EXPECT_EQ(text.text, "hidden");
    EXPECT_FALSE(flow(w).isRoutineRunning("Respawn")) << "the loading text stopped the failure sequence too";
    // Now 83 frames have passed since the failure was set, well beyond the 61st in which the offer
    // would have appeared.
    w.frames(30);
    EXPECT_FALSE(w.shown("KatoCanvas/Respawn"));
}

TEST(LevelFlow, RetryMainMenuAndNextLevelLeadWhereTheyShould) {
    struct Case {
        const char* what;
        void (CanvasController::*exit)();
        int level;
        int scene;
        int levelAfter;
    };
    // Scene 3 is the level itself and 0 the main menu. Going on raises the stored level and leads
    // through scene 2, except from 24, the last level: there the player returns to the menu and
    // the stored level stays 24.
    const Case cases[] = {
        {"retry", &CanvasController::OnRetry, 5, 3, 5},
        {"main menu", &CanvasController::OnMainMenu, 5, 0, 5},
        {"next level from 1", &CanvasController::OnLevelChange, 1, 2, 2},
        {"next level from 23", &CanvasController::OnLevelChange, 23, 2, 24},
        {"next level from 24", &CanvasController::OnLevelChange, 24, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayWorld w;
        w.startLevel(c.level);
        const auto mark = w.mark();
        (flow(w).*c.exit)();
        const Calls calls = w.adCallsSince(mark);
        // front() on an empty vector is undefined, so the test must stop here if no call was
        // logged. The first call alone is compared, since the exits may make different calls after
        // it.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "hideBanner_Medium");
        // The exits only request the load; the scene changes at the end of this frame.
        w.frames(1);
        EXPECT_EQ(w.engine.activeSceneIndex(), c.scene);
        EXPECT_EQ(w.engine.store().getInt("level"), c.levelAfter);
    }
}
