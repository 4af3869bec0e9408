/*
 * Runs a level as a set of dialogs switched on and off around a few shared flags. Reports of
 * success or failure clear GamePlayEnabled at once and start a routine that opens the matching
 * dialog later. A continue travels through the progress store: a button sets the watchVideo key,
 * and the next update() consumes it and puts the level back in play. Leaving the scene goes
 * through loadScene, and start() sets the flags and dialogs afresh for each level.
 */
#include "play/canvas_controller.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "keys/store_keys.h"
#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/device/input.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "play/game_play_controller.h"

// These flags belong to the class and outlive a scene load, so start() has to set all three again
// for every level.
CLASS_FIELD(CanvasController, isPaused, false);
CLASS_FIELD(CanvasController, GamePlayEnabled, false);
CLASS_FIELD(CanvasController, RespawnWatchVideo, false);

namespace {

constexpr int kMainMenuScene = 0;
constexpr int kLevelSelectionScene = 2;
// Both the unlocking of levels and the move to the next one stop at this number.
constexpr int kLastLevel = 24;

// A designer may leave a widget unassigned; the flow then goes on without it.
void show(eng::SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

bool shown(const eng::SceneObject* object) { return object && object->activeSelf(); }

// What the loading animation shows at each step; other steps keep the text.
const char* loadingTextAt(int step) {
    // Three rounds of 12 steps, with the text changing every third step: 1, 4, 7 and 10, then the
    // same again from 13 and from 25. A null result means that the step leaves the widget alone.
    switch (step) {
        case 1: case 13: case 25: return "Loading";
        case 4: case 16: case 28: return "Loading.";
        case 7: case 19: case 31: return "Loading..";
        case 10: case 22: case 34: return "Loading...";
        case 37: return "Video Not Found!";
        case 50: return "";
        default: return nullptr;
    }
}

}  // namespace

// Also clears what an earlier level may have left behind: the class flags, the time scale and a
// pending continue.
void CanvasController::start() {
    show(GamePlayGraphics, true);
    IsSuccess = false;
    GamePlayEnabled = true;
    isPaused = false;
    RespawnWatchVideo = false;
    FailReason.clear();
    show(pauseMenu, false);
    show(GameOverDialogue, false);
    show(RespawnDialogue, false);
    show(LevelCompleteDialogue, false);
    engine().time().setTimeScale(1);
    eng::ProgressStore& store = engine().store();
    CurrentLevel = store.getInt(keys::level);
    store.setInt(keys::VehicleReset, 1);
    // A continue request still stored from before would otherwise be taken by the first update()
    // as one for this level.
    store.setInt(keys::watchVideo, 0);
    store.save();
    AdsManager::Instance().hideBanner();
    AdsManager::Instance().showBanner();
    AdsManager::Instance().hideBanner_Medium();
}

void CanvasController::update() {
    // The Back key, the pause key (on its release, as Back) and a window
    // that loses the focus while the level is played all pause the level.
    const eng::Input& in = engine().input();
    // Focus loss counts only during play, so switching windows while a dialog is open does not
    // bring up the pause menu over it.
    const bool pauseAsked = in.backReleased() || in.actionReleased(eng::actions::kPause) || (in.focusLost() && GamePlayEnabled);
    if (pauseAsked && !isPaused && !shown(GameOverDialogue) && !shown(LevelCompleteDialogue)) OnPause();

    eng::ProgressStore& store = engine().store();
    // RespawnButtonfun raises this signal. It is cleared and saved before the level goes on, so
    // one request gives one continue.
    if (store.getInt(keys::watchVideo) == 1) {
        store.setInt(keys::watchVideo, 0);
        store.save();
        // The vehicle stays where it is: the player goes on from the spot of the failure.
        GamePlayController::Chances = 3;
        GamePlayController::isFailed = false;
        show(RespawnDialogue, false);
        show(GamePlayGraphics, true);
        show(pause_btn, true);
        GamePlayEnabled = true;
    }
}

void CanvasController::OnPause() {
    // The world keeps running at full speed: the judge freezes the vehicle instead.
    isPaused = true;
    show(pause_btn, false);
    show(GamePlayGraphics, false);
    show(pauseMenu, true);
    GamePlayEnabled = false;
    AdsManager::Instance().showBanner_Medium();
    AdsManager::Instance().Game_OverAndCompleteAndPause();
}

void CanvasController::OnResume() {
    show(pause_btn, true);
    isPaused = false;
    engine().time().setTimeScale(1);
    show(pauseMenu, false);
    show(GamePlayGraphics, true);
    GamePlayEnabled = true;
    AdsManager::Instance().hideBanner_Medium();
}

// Reloading the active scene runs start() again, which also makes the free continue available once
// more.
void CanvasController::OnRetry() {
    AdsManager::Instance().hideBanner_Medium();
    engine().loadScene(engine().activeSceneIndex());
}

void CanvasController::OnMainMenu() {
    AdsManager::Instance().hideBanner_Medium();
    engine().loadScene(kMainMenuScene);
}

void CanvasController::OnLevelChange() {
    AdsManager::Instance().hideBanner_Medium();
    // Level 23 still moves on to 24. From 24 upwards the stored level stays as it is, and the
    // early return also keeps a huge stored value away from the increment below.
    if (CurrentLevel > kLastLevel - 1) {
        engine().loadScene(kMainMenuScene);  // there is no level after the last
        return;
    }
    CurrentLevel = CurrentLevel + 1;
    eng::ProgressStore& store = engine().store();
    // The level has to be stored before the scene changes, because start() takes CurrentLevel from
    // the store.
    store.setInt(keys::level, CurrentLevel);
    store.save();
    engine().loadScene(kLevelSelectionScene);
}

void CanvasController::OnLevelComplete() {
    GamePlayEnabled = false;
    eng::ProgressStore& store = engine().store();
    store.save();
    const int unlocked = store.getInt(keys::UnlockedLevel);
    const int next = eng::saturatingAdd(CurrentLevel, 1);  // a stored "level" may be anything
    // Winning level 5 with 5 unlocked stores 6. Replaying level 3 with 8 unlocked changes nothing,
    // as 8 is not below 4. Winning level 24 with 23 unlocked passes the test with next at 25, and
    // the cap stores 24.
    if (unlocked < next && unlocked <= kLastLevel - 1) {
        // Never past the last level, even for a "level" beyond the unlocked one.
        store.setInt(keys::UnlockedLevel, std::min(next, kLastLevel));
        store.save();
    }
    // Respawn() and GameOver() look at this flag as they begin, so a failure reported after the
    // win opens no dialog.
    IsSuccess = true;
    startRoutine("ShowSuccessDialog", ShowSuccessDialog());
}

void CanvasController::OnGameOver() {
    // A failure reported without a reason must not show the one from an earlier failure.
    FailReason.clear();
    GamePlayEnabled = false;
    engine().store().save();
    startRoutine("Respawn", Respawn());
}

void CanvasController::failBecause(const std::string& reason) {
    // OnGameOver has to come first because it clears FailReason; in the other order the new reason
    // would be lost.
    OnGameOver();
    FailReason = reason;  // the dialogs read it when they open, a moment later
}

void CanvasController::showFailReason() {
    for (eng::Text* text : FailReasonTexts)
        if (text) text->text = FailReason;
}

// FailReason is deliberately not cleared on this path: the game-over dialog shows the same reason
// as the continue offer it replaces.
void CanvasController::OnGameOverDailog() {
    show(RespawnDialogue, false);
    GamePlayEnabled = false;
    engine().store().save();
    startRoutine("GameOver", GameOver());
}

void CanvasController::RespawnButtonfun() {
    eng::ProgressStore& store = engine().store();
    store.setInt(keys::watchVideo, 1);  // the next tick continues the level
    store.save();
}

// The text animation and the ad request start side by side, and neither waits for the other.
void CanvasController::WatchVideoButtonfun() {
    startRoutine("loadingVideo_text", loadingVideo_text());
    AdsManager::Instance().RewardedAds_Vexa();
}

eng::Routine CanvasController::Respawn() {
    if (IsSuccess) co_return;
    show(pause_btn, false);
    // During this second the in-level display stays up with only the pause button gone, and
    // failBecause has long stored its reason by the time it is read.
    co_await eng::WaitForSeconds{1};
    showFailReason();
    show(GamePlayGraphics, false);
    show(RespawnDialogue, true);
    // The flag is set when the free continue is offered, not when it is taken, so each further
    // failure in the same level offers the video button instead.
    if (RespawnWatchVideo) {
        show(RespawnButton, false);
        show(watchvideobutton, true);
    } else {
        RespawnWatchVideo = true;
        show(RespawnButton, true);
        show(watchvideobutton, false);
    }
}

eng::Routine CanvasController::GameOver() {
    if (IsSuccess) co_return;
    show(pause_btn, false);
    // Even a wait of zero seconds suspends the routine, so the dialog opens on a later step than
    // the call that asked for it.
    co_await eng::WaitForSeconds{0};
    showFailReason();
    show(GamePlayGraphics, false);
    show(GameOverDialogue, true);
    AdsManager::Instance().showBanner_Medium();
    AdsManager::Instance().Game_OverAndCompleteAndPause();
}

eng::Routine CanvasController::ShowSuccessDialog() {
    co_await eng::WaitForSeconds{1};
    // Cleared a second time because pausing and resuming during the wait sets it back to true.
    GamePlayEnabled = false;
    show(pause_btn, false);
    show(GamePlayGraphics, false);
    show(LevelCompleteDialogue, true);  // its own components award the stars and coins
    AdsManager::Instance().showBanner_Medium();
    AdsManager::Instance().Game_OverAndCompleteAndPause();
}

eng::Routine CanvasController::loadingVideo_text() {
    // One step a frame; it does not wait for the video, and after its last
    // step it ends every sequence of this component, itself included.
    int counter = 0;
    for (;;) {
        // The check comes before the increment, so steps 1 to 51 run and the following pass ends
        // the routine.
        if (counter > 50) {
            stopAllRoutines();
            co_return;
        }
        ++counter;
        if (const char* value = loadingTextAt(counter)) set_loading_text(loading_text, value);
        co_await eng::WaitForSeconds{0};
    }
}

void CanvasController::set_loading_text(eng::Text* text, const std::string& value) {
    if (text && text->gameObject().activeInHierarchy()) text->text = value;
}

// The operations listed take no arguments; failBecause needs a reason and is left to callers in
// C++.
EXPORT_COMPONENT(CanvasController, [](eng::TypeBuilder<CanvasController>& t) {
    t.field("pauseMenu", &CanvasController::pauseMenu);
    t.field("GameOverDialogue", &CanvasController::GameOverDialogue);
    t.field("LevelCompleteDialogue", &CanvasController::LevelCompleteDialogue);
    t.field("RespawnDialogue", &CanvasController::RespawnDialogue);
    t.field("RespawnButton", &CanvasController::RespawnButton);
    t.field("watchvideobutton", &CanvasController::watchvideobutton);
    t.field("GamePlayGraphics", &CanvasController::GamePlayGraphics);
    t.field("pause_btn", &CanvasController::pause_btn);
    t.field("IsSuccess", &CanvasController::IsSuccess);
    t.field("CurrentLevel", &CanvasController::CurrentLevel);
    t.field("loading_text", &CanvasController::loading_text);
    t.field("FailReasonTexts", &CanvasController::FailReasonTexts);
    t.field("FailReason", &CanvasController::FailReason);
    t.operation("OnPause", &CanvasController::OnPause);
    t.operation("OnResume", &CanvasController::OnResume);
    t.operation("OnRetry", &CanvasController::OnRetry);
    t.operation("OnMainMenu", &CanvasController::OnMainMenu);
    t.operation("OnLevelChange", &CanvasController::OnLevelChange);
    t.operation("OnLevelComplete", &CanvasController::OnLevelComplete);
    t.operation("OnGameOver", &CanvasController::OnGameOver);
    t.operation("OnGameOverDailog", &CanvasController::OnGameOverDailog);
    t.operation("RespawnButtonfun", &CanvasController::RespawnButtonfun);
    t.operation("WatchVideoButtonfun", &CanvasController::WatchVideoButtonfun);
});
