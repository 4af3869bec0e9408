#include "ads/ads_manager.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/program_start.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"

AdsManager* AdsManager::_instance = nullptr;
std::string AdsManager::isPlumo_Banner_Show = "false";
PROGRAM_START(AdsManager::_instance = nullptr);
PROGRAM_START(AdsManager::isPlumo_Banner_Show = "false");

AdsManager& AdsManager::Instance() {
    if (_instance) return *_instance;
    eng::Engine& engine = eng::Engine::current();
    if (AdsManager* found = engine.findObjectOfType<AdsManager>()) {
        _instance = found;
        engine.dontDestroyOnLoad(found->gameObject());
        return *found;
    }
    // The manager belongs to the main menu; a scene started on its own
    // (tests, a designer trying a level) gets one of its own instead.
    engine.log().warning("AdsManager: no ad manager in the loaded scenes; making one that survives scene loads");
    eng::SceneObject& object = engine.createObject("AdsManager");
    AdsManager& made = object.addComponent<AdsManager>();  // its creation claims the single place
    if (!_instance) {
        _instance = &made;
        engine.dontDestroyOnLoad(object);
    }
    return *_instance;
}

void AdsManager::awake() {
    eng::ProgressStore& store = engine().store();
    if (store.getInt("Removeads") != 1) {
        store.setInt("Removeads", 0);
        store.save();
    }
    store.setInt("plumoclosed", 0);
    store.save();
    if (!_instance) {
        _instance = this;
        engine().dontDestroyOnLoad(gameObject());
    } else if (_instance != this) {
        // The main menu loaded again: the manager of the first load stays.
        engine().destroy(gameObject());
    }
}

void AdsManager::start() {
    // A duplicate is gone at the end of its first frame and does nothing before.
    if (_instance != this) return;
    eng::ProgressStore& store = engine().store();
    if (store.getInt("firsttime") == 0) {
        store.setString("Plumo_Banner_Show", "false");
        store.setInt("firsttime", 1);
        isPlumo_Banner_Show = "false";
        store.save();
    }
    InitializeBanner();
    InitializePlumoInterstitial();
    InitializeBannerMedium();
    Inilize_Vexa();
}

void AdsManager::update() {
    if (_instance != this) return;
    eng::ProgressStore& store = engine().store();
    if (store.getString("Plumo_Banner_Show") != isPlumo_Banner_Show) {
        store.setString("Plumo_Banner_Show", isPlumo_Banner_Show);
        store.save();
    }
}

void AdsManager::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

bool AdsManager::adsRemoved() const { return engine().store().getInt("Removeads") != 0; }

void AdsManager::say(const char* operation) const { engine().log().info(std::string("AdsManager.") + operation); }

void AdsManager::showBanner() {
    if (adsRemoved()) return;
    say("showBanner");
}

void AdsManager::hideBanner() { say("hideBanner"); }

void AdsManager::showBanner_Medium() {
    if (adsRemoved()) return;
    say("showBanner_Medium");
}

void AdsManager::hideBanner_Medium() { say("hideBanner_Medium"); }

void AdsManager::ShowInterstitial() {
    if (adsRemoved()) return;
    say("ShowInterstitial");
}

void AdsManager::HidePlumoInterstitial() { say("HidePlumoInterstitial"); }

void AdsManager::GameExit() {
    if (adsRemoved()) return;
    say("GameExit");
}

void AdsManager::Game_OverAndCompleteAndPause() {
    if (adsRemoved()) return;
    say("Game_OverAndCompleteAndPause");
}

void AdsManager::RewardedAds_Vexa() { say("RewardedAds_Vexa"); }
void AdsManager::RateUS() { say("RateUS"); }
void AdsManager::ShareURL() { say("ShareURL"); }
void AdsManager::InitializeBanner() { say("InitializeBanner"); }
void AdsManager::InitializePlumoInterstitial() { say("InitializePlumoInterstitial"); }
void AdsManager::InitializeBannerMedium() { say("InitializeBannerMedium"); }

void AdsManager::Inilize_Vexa() {
    if (adsRemoved()) return;
    say("Inilize_Vexa");
}

EXPORT_COMPONENT(AdsManager, [](eng::TypeBuilder<AdsManager>& t) {
    t.staticField("isPlumo_Banner_Show", &AdsManager::isPlumo_Banner_Show);
    t.operation("showBanner", &AdsManager::showBanner);
    t.operation("hideBanner", &AdsManager::hideBanner);
    t.operation("showBanner_Medium", &AdsManager::showBanner_Medium);
    t.operation("hideBanner_Medium", &AdsManager::hideBanner_Medium);
    t.operation("ShowInterstitial", &AdsManager::ShowInterstitial);
    t.operation("HidePlumoInterstitial", &AdsManager::HidePlumoInterstitial);
    t.operation("GameExit", &AdsManager::GameExit);
    t.operation("Game_OverAndCompleteAndPause", &AdsManager::Game_OverAndCompleteAndPause);
    t.operation("RewardedAds_Vexa", &AdsManager::RewardedAds_Vexa);
    t.operation("RateUS", &AdsManager::RateUS);
    t.operation("ShareURL", &AdsManager::ShareURL);
    t.operation("InitializeBanner", &AdsManager::InitializeBanner);
    t.operation("InitializePlumoInterstitial", &AdsManager::InitializePlumoInterstitial);
    t.operation("InitializeBannerMedium", &AdsManager::InitializeBannerMedium);
    t.operation("Inilize_Vexa", &AdsManager::Inilize_Vexa);
});
