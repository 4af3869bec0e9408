// The level flow of the gameplay scene, on the object "KatoCanvas": it
// starts each level, pauses and resumes (also on the Back key), retries,
// goes back to the main menu or on to the next level, unlocks the next
// level on success, offers a continue after a failure (free the first time
// in a level, through a rewarded video afterwards) and tells the ad
// manager when to show banners and full-screen ads.
//
// The parking judge reports success and failure here; other components
// read the class-level flags.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

class CanvasController : public eng::Component {
public:
    // Designer fields, in the order the designers see them.
    eng::SceneObject* pauseMenu = nullptr;              // the pause menu
    eng::SceneObject* GameOverDialogue = nullptr;       // no continue left, or the continue declined
    eng::SceneObject* LevelCompleteDialogue = nullptr;  // the success dialog (stars and coins)
    eng::SceneObject* RespawnDialogue = nullptr;        // the continue offer
    eng::SceneObject* RespawnButton = nullptr;          // its free-continue button
    eng::SceneObject* watchvideobutton = nullptr;       // its watch-a-video button
    eng::SceneObject* GamePlayGraphics = nullptr;       // the in-level display
    eng::SceneObject* pause_btn = nullptr;              // the pause button
    static bool isPaused;                               // the pause menu is open
    static bool GamePlayEnabled;                        // the level is being played on screen
    bool IsSuccess = false;                             // this level has been won
    int CurrentLevel = 0;                               // the level being played ("level" at level start)
    static bool RespawnWatchVideo;                      // the free continue was offered in this level
    eng::Text* loading_text = nullptr;                  // the loading animation of a video request
    std::vector<eng::Text*> FailReasonTexts;            // where the failure dialogs say why the level ended
    std::string FailReason;                             // why the last failure came; empty when nobody said

    void OnPause();                // pause button, Back key, pause key, the window losing the focus
    void OnResume();               // resume button of the pause menu
    void OnRetry();                // retry buttons: the gameplay scene again
    void OnMainMenu();             // main-menu buttons: scene 0
    void OnLevelChange();          // next-level button: "level" + 1 and the level selection, or scene 0 after 24
    void OnLevelComplete();        // the parking judge: the gauge is full
    void OnGameOver();             // the chances ran out, or a contact that ends the level
    void failBecause(const std::string& reason);  // OnGameOver with the reason the dialogs show
    void OnGameOverDailog();       // continue declined, or its countdown ran out
    void RespawnButtonfun();       // the free continue
    void WatchVideoButtonfun();    // a rewarded video for a continue

    void start() override;   // level start
    void update() override;  // Back key, pause key, focus loss and the "watchVideo" continue signal

private:
    eng::Routine Respawn();
    eng::Routine GameOver();
    eng::Routine ShowSuccessDialog();
    eng::Routine loadingVideo_text();
    void set_loading_text(eng::Text* text, const std::string& value);  // only while its object is shown
    void showFailReason();  // writes FailReason into FailReasonTexts
};
