/*
 * Takes the menu scene from a frame-driven loading bar to its buttons. awake forces the sound on,
 * start sets the opening panels and schedules three advertisement calls, and update then fills the
 * bar, acts on its two thresholds and answers the Back key. The button handlers mostly pass
 * straight on to the advertisement manager, the device or the scene loader; Sound instead flips a
 * stored flag, which awake sets back to 1 on the next visit.
 */
#include "menus/main_menu_canvas_script.h"

#include "ads/ads_manager.h"
#include "keys/store_keys.h"
#include "menus/rebind_menu.h"
#include "platform/audio/audio.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/device.h"
#include "platform/device/input.h"
#include "platform/store/progress_store.h"
#include "platform/ui/slider.h"

namespace {

// Counted in frames, not seconds: an empty bar needs about 250 updates to fill, about 200 to pass
// 0.8 and 245 to pass 0.98, so a lower frame rate makes loading last longer.
constexpr float kLoadingStep = 0.004f;       // of the bar, per frame
constexpr float kHideInterstitialAt = 0.8f;  // the bar value past which the interstitial goes
constexpr float kShowMenuAt = 0.98f;         // and past which the menu panel comes

// A designer may leave a widget unassigned; the menu then goes on without it.
void show(eng::SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

void MainMenuCanvasScript::awake() {
    // Not saved here: the next save (or the sound button) makes it durable.
    engine().store().setInt(keys::sound, 1);
    setSoundShown(true);
    engine().audio().setPaused(false);
}

void MainMenuCanvasScript::start() {
    show(LoadingPanel, true);
    show(Exit_box, false);
    engine().time().setTimeScale(1);
    // These strings must match the operation names registered at the end of the file; the compiler
    // does not check them.
    invoke("AdsMedium", 2);
    invoke("ShowIntertial", 4);
    invoke("Ads", 5);
}

void MainMenuCanvasScript::update() {
    // With no bar assigned the menu counts as loaded at once.
    float value = 1;
    if (loadingSlider) {
        if (loadingSlider->value() < 1) loadingSlider->setValue(loadingSlider->value() + kLoadingStep);
        // Read back after the step, so a threshold is acted on in the very frame that crosses it.
        value = loadingSlider->value();
    }
    // The bar stays above the threshold once past it, so without the flag the call would repeat in
    // every later frame.
    if (!AdsHideOnce && value > kHideInterstitialAt) {
        AdsHideOnce = true;
        AdsManager::Instance().HidePlumoInterstitial();
    }
    if (!LoadingLevelOnce && value > kShowMenuAt) {
        LoadingLevelOnce = true;
        show(MainMenuPanel, true);  // drawn above the loading panel, which stays
    }
    // The Back key opens and closes the exit box over the settings panel
    // too; only a key binding waiting for its key keeps the press.
    if (engine().input().backReleased() && !RebindMenu::takesBackKey(engine().time().frameCount())) {
        // With no box assigned the else branch runs at every press, so GameExit is still called.
        if (Exit_box && Exit_box->activeSelf()) {
            show(Exit_box, false);
        } else {
            show(Exit_box, true);
            AdsManager::Instance().GameExit();
        }
    }
}

void MainMenuCanvasScript::MainMenuShow() {
    show(LoadingPanel, false);
    show(MainMenuPanel, true);
}

void MainMenuCanvasScript::Ads() { AdsManager::Instance().showBanner(); }

void MainMenuCanvasScript::AdsMedium() { AdsManager::Instance().showBanner_Medium(); }

void MainMenuCanvasScript::ShowIntertial() { AdsManager::Instance().ShowInterstitial(); }

// Relative to the running scene, so the order of the scene list decides where play leads.
void MainMenuCanvasScript::LoadLevel() { engine().loadScene(engine().activeSceneIndex() + 1); }

void MainMenuCanvasScript::Sound() {
    eng::ProgressStore& store = engine().store();
    // Only a stored 1 counts as on; with 0 or any other value the press switches the sound on.
    // wasOn doubles as the new paused state: from 1, audio pauses, the soundOn object appears and
    // 0 is saved.
    const bool wasOn = store.getInt(keys::sound) == 1;
    engine().audio().setPaused(wasOn);
    setSoundShown(!wasOn);
    store.setInt(keys::sound, wasOn ? 0 : 1);
    store.save();
}

void MainMenuCanvasScript::Share() { AdsManager::Instance().ShareURL(); }

void MainMenuCanvasScript::RateUs() { AdsManager::Instance().RateUS(); }

void MainMenuCanvasScript::More() { engine().device().openURL(MoreGamesUrl); }

void MainMenuCanvasScript::Policy() { engine().device().openURL(PrivacyPolicyUrl); }

void MainMenuCanvasScript::ExitYes() {
    AdsManager::Instance().hideBanner_Medium();
    engine().device().quit();
}

// Activates the menu panel as well, so closing a box opened with Back during loading brings the
// menu up before the bar reaches its threshold.
void MainMenuCanvasScript::ExitNo() {
    show(Exit_box, false);
    show(MainMenuPanel, true);
}

void MainMenuCanvasScript::setSoundShown(bool on) {
    show(soundOff, on);
    show(soundOn, !on);
}

// The once-flags are registered as fields too: one that is already true when update first runs
// makes its threshold do nothing.
EXPORT_COMPONENT(MainMenuCanvasScript, [](eng::TypeBuilder<MainMenuCanvasScript>& t) {
    t.field("MainMenuPanel", &MainMenuCanvasScript::MainMenuPanel);
    t.field("LoadingPanel", &MainMenuCanvasScript::LoadingPanel);
    t.field("Exit_box", &MainMenuCanvasScript::Exit_box);
    t.field("soundOn", &MainMenuCanvasScript::soundOn);
    t.field("soundOff", &MainMenuCanvasScript::soundOff);
    t.field("loadingSlider", &MainMenuCanvasScript::loadingSlider);
    t.field("AdsHideOnce", &MainMenuCanvasScript::AdsHideOnce);
    t.field("LoadingLevelOnce", &MainMenuCanvasScript::LoadingLevelOnce);
    t.field("MoreGamesUrl", &MainMenuCanvasScript::MoreGamesUrl);
    t.field("PrivacyPolicyUrl", &MainMenuCanvasScript::PrivacyPolicyUrl);
    t.operation("LoadLevel", &MainMenuCanvasScript::LoadLevel);
    t.operation("Sound", &MainMenuCanvasScript::Sound);
    t.operation("Share", &MainMenuCanvasScript::Share);
    t.operation("RateUs", &MainMenuCanvasScript::RateUs);
    t.operation("More", &MainMenuCanvasScript::More);
    t.operation("Policy", &MainMenuCanvasScript::Policy);
    t.operation("ExitYes", &MainMenuCanvasScript::ExitYes);
    t.operation("ExitNo", &MainMenuCanvasScript::ExitNo);
    t.operation("MainMenuShow", &MainMenuCanvasScript::MainMenuShow);
    t.operation("Ads", &MainMenuCanvasScript::Ads);
    t.operation("AdsMedium", &MainMenuCanvasScript::AdsMedium);
    t.operation("ShowIntertial", &MainMenuCanvasScript::ShowIntertial);
});
