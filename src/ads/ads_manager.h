// The one ad manager every screen talks to. It lives on an object of the
// main menu that survives scene loads; screens reach it only through
// AdsManager::Instance() and call its operations at fixed moments. Nothing
// is returned to a caller: the outcome of a rewarded video comes back
// through the progress store ("watchVideo", "BuyCash").
//
// The operations marked "blocked" do nothing while the stored "Removeads"
// is not 0. Each operation that runs writes one info line naming itself
// ("AdsManager.showBanner"); the ad networks behind them come later.
#pragma once

#include <string>

#include "platform/core/component.h"

class AdsManager : public eng::Component {
public:
    static AdsManager* _instance;             // the single manager; none at program start
    static std::string isPlumo_Banner_Show;   // latest remote banner switch; "false" at program start

    // The manager. Found in the loaded scenes when not known yet; when there
    // is none (a gameplay scene started on its own) one is made on a new
    // surviving object, so callers never meet a missing manager.
    static AdsManager& Instance();

    void showBanner();                    // blocked; the top banner, when "Plumo_Banner_Show" is "true"
    void hideBanner();                    // the top banner
    void showBanner_Medium();             // blocked; the medium rectangle
    void hideBanner_Medium();             // hides it and prepares a fresh hidden one
    void ShowInterstitial();              // blocked; network A's interstitial, if loaded
    void HidePlumoInterstitial();         // discards network A's interstitial
    void GameExit();                      // blocked; one full-screen ad, network B first
    void Game_OverAndCompleteAndPause();  // blocked; one full-screen ad, network A first
    void RewardedAds_Vexa();              // a rewarded video of network B; never blocked
    void RateUS();                        // opens the game's store page
    void ShareURL();                      // shares the game's name and store link
    void InitializeBanner();              // a new top banner, loaded and hidden
    void InitializePlumoInterstitial();   // a new interstitial of network A
    void InitializeBannerMedium();        // a new medium rectangle, loaded and hidden
    void Inilize_Vexa();                  // blocked; initialises network B

    void awake() override;      // creation: normalises the stored keys, claims or yields the single place
    void start() override;      // start-up of the surviving manager: first-run keys, ad objects
    void update() override;     // mirrors the remote banner switch into the store
    void onDestroy() override;  // gives up the single place

private:
    bool adsRemoved() const;               // "Removeads" is not 0
    void say(const char* operation) const; // the info line of an operation that ran
};
