// The main menu (scene 0): every entry switches the sound on, a loading bar
// fills by frames, then the menu panel offers play (on to the showroom),
// sound on and off, share, rate, more games, the privacy policy and the
// exit box, which the Back key also opens and closes. The first
// advertisements of the game are scheduled from here.
//
// The two once-flags make each loading threshold act a single time per
// visit: the interstitial is dismissed when the bar first passes 0.8, the
// menu panel shown when it first passes 0.98.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
class Slider;
}  // namespace eng

class MainMenuCanvasScript : public eng::Component {
public:
    // Designer fields, in the order the designers see them.
    eng::SceneObject* MainMenuPanel = nullptr;  // the panel with the buttons; inactive at load
    eng::SceneObject* LoadingPanel = nullptr;   // the panel holding the loading bar
    eng::SceneObject* Exit_box = nullptr;       // the exit confirmation box
    eng::SceneObject* soundOn = nullptr;        // shown while all audio is paused (press to switch the sound on)
    eng::SceneObject* soundOff = nullptr;       // shown while sound plays (press to switch it off)
    eng::Slider* loadingSlider = nullptr;       // the loading bar, 0 to 1
    bool AdsHideOnce = false;                   // the bar has dismissed the interstitial
    bool LoadingLevelOnce = false;              // the bar has shown the menu panel
    // Settings: where "More games" and "Privacy policy" lead.
    std::string MoreGamesUrl = "https://play.google.com/store/apps/developer?id=Kato+Games";
    std::string PrivacyPolicyUrl = "https://www.example.com/car-parking/privacy-policy";

    void LoadLevel();  // play: on to the vehicle showroom (this index + 1)
    void Sound();      // switches all audio off or on; stored as "sound" and saved
    void Share();      // shares the game's store link
    void RateUs();     // opens the game's store page
    void More();       // opens MoreGamesUrl
    void Policy();     // opens PrivacyPolicyUrl
    void ExitYes();    // hides the medium rectangle and quits
    void ExitNo();     // closes the exit box

    // Scheduled by name, or left for an animation to call.
    void MainMenuShow();   // the loading panel gives way to the menu panel
    void Ads();            // the top banner (5 s after the first frame)
    void AdsMedium();      // the medium rectangle (2 s)
    void ShowIntertial();  // the interstitial (4 s)

    void awake() override;   // sound on, whatever was stored
    void start() override;   // loading panel, exit box closed, normal time, the first advertisements
    void update() override;  // the loading bar, its thresholds and the Back key

private:
    void setSoundShown(bool on);  // soundOff while sound plays, soundOn while it is paused
};
