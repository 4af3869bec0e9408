// The one ad manager every screen talks to. It lives on an object of the
// main menu that survives scene loads; screens reach it only through
// AdsManager::Instance() and call its operations at fixed moments. Nothing
// is returned to a caller: the outcome of a rewarded video comes back
// through the progress store ("watchVideo" in gameplay, "BuyCash" in the
// vehicle showroom), by the scene loaded when the outcome arrives.
//
// Ad network A gives the top banner, the medium rectangle, the
// interstitial and a rewarded video; ad network B its plain video and the
// rewarded video the screens use. The operations marked "blocked" do
// nothing while the stored "Removeads" is not 0. Every call into a network
// runs inside one catch-all: an error is logged as an exception with the
// manager's object as context and the operation ends there.
//
// Each operation a caller reaches writes one info line naming it
// ("AdsManager.showBanner"), so tests and testers can follow which screen
// asked for what; calls the manager makes to itself write none.
//
// The networks' events are handed to the frame loop by the engine before
// any game code of a frame runs, so the handlers below run on the frame
// loop and may write the store.
//
// The remote settings are the exception: the completion steps of the
// remote-configuration service (the dependency check's, FetchComplete)
// run on the service's thread. They touch only the service, the log,
// dependencyStatus and isPlumo_Banner_Show (handed over whole), never the
// store; the per-frame tick copies the switch into the store. A step that
// finishes after the manager is gone does nothing, and the manager's
// destruction waits for a step that is running.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/shared_string.h"
#include "platform/sdk/ad_network_a.h"
#include "platform/sdk/ad_network_b.h"
#include "platform/sdk/remote_config.h"

class AdsManager : public eng::Component {
public:
    std::atomic<eng::sdk::DependencyStatus> dependencyStatus{eng::sdk::DependencyStatus::UnavailableOther};  // the last dependency check's result
    bool isDebugLog = false;                                  // two diagnostic lines (start-up error, remote dependencies)
    static AdsManager* _instance;                             // the single manager; none at program start
    std::shared_ptr<eng::sdk::BannerView> bannerView;         // standard banner, top of the screen
    std::shared_ptr<eng::sdk::BannerView> bannerViewMedium;   // medium rectangle, bottom left
    std::shared_ptr<eng::sdk::InterstitialAd> interstitial;   // network A's current interstitial
    eng::sdk::RewardBasedVideoAd* rewardBasedVideo = nullptr; // network A's single rewarded video, once taken
    std::string Plumo_app_Id;                                 // network A application identifier (designer setting)
    std::string PlumoBanner;                                  // network A ad unit of the top banner
    std::string PlumoBannerMedium;                            // network A ad unit of the medium rectangle
    std::string PlumoInterital;                               // network A ad unit of the interstitial
    std::string VexaId;                                       // network B game identifier
    bool Test_Ads = true;                                     // use network A's published test identifiers instead
    static eng::SharedString isPlumo_Banner_Show;             // latest remote banner switch; "false" at program start

    // The manager. Found in the loaded scenes when not known yet; when there
    // is none (a gameplay scene started on its own) one is made on a new
    // surviving object, so callers never meet a missing manager.
    static AdsManager& Instance();

    void showBanner();                    // blocked; the top banner, when "Plumo_Banner_Show" is exactly "true"
    void hideBanner();                    // the top banner
    void showBanner_Medium();             // blocked; the medium rectangle
    void hideBanner_Medium();             // hides and destroys it, then prepares a fresh hidden one
    void ShowInterstitial();              // blocked; network A's interstitial, if loaded
    void HidePlumoInterstitial();         // destroys network A's interstitial; no new one
    void ShowVexa_intertial();            // blocked; network B's default placement, if "video" is ready
    void GameExit();                      // blocked; one full-screen ad, network B first
    void Game_OverAndCompleteAndPause();  // blocked; one full-screen ad, network A first
    void RewardedAds_Vexa();              // network B's rewarded video, outcome to the store; never blocked
    void RewardedAds_Plumo();             // network A's rewarded video, or a failure outcome
    void Show_plumo_rewardBasedVideo();   // network A's rewarded video, or prepares it
    void RateUS();                        // opens the game's store page
    void ShareURL();                      // shares the game's name and store link
    void FetchCorvane();                  // fetches the remote settings again (nothing in the game calls it)
    void InitializeBanner();              // a new top banner, loaded and hidden
    void InitializePlumoInterstitial();   // a new interstitial of network A, loaded
    void InitializeBannerMedium();        // a new medium rectangle, loaded and hidden
    void Inilize_Vexa();                  // blocked; initialises network B
    void RequestRewardBasedVideo();       // takes network A's rewarded video and subscribes to it once
    void skipLevel_Sucessful();           // the success outcome for the loaded scene
    void skipLevel_failed();              // the failure outcome for the loaded scene

    // Network A's events.
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();              // makes and loads the next interstitial
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoClosed();  // prepares the next one and grants success
    void HandleRewardBasedVideoLeftApplication();
    // Network B's result of a rewarded video.
    void HandleShowResult(eng::sdk::ShowResult result);

    // The remote banner switch. The completion steps run on the service's thread.
    void CorvaneInitilization();                                           // starts the dependency check
    void DependencyCheckComplete(const eng::sdk::DependencyTask& task);    // available: defaults, then the fetch
    eng::sdk::PendingStep FetchDataAsync();                                // a fresh fetch; its completion step, which callers may ignore
    void FetchComplete(const eng::sdk::FetchTask& fetchTask);              // logs the outcome; a success sets isPlumo_Banner_Show

    void awake() override;      // creation: normalises the stored keys, claims or yields the single place
    void start() override;      // start-up of the surviving manager, once a run
    void update() override;     // mirrors the remote banner switch into the store
    void onDestroy() override;  // gives up the single place

private:
    class Trace;                                   // the "AdsManager.<operation>" line of an outside call
    struct RemoteLink;                             // what the service's thread may reach of this manager
    template <class F> auto remoteStep(F&& step);  // a completion step that does nothing once this manager is gone
    template <class F> void remoteCall(F&& calls); // the catch-all around the service's calls, on any thread
    std::string storeAddress();                    // the game's details page in the store
    bool adsRemoved() const;                       // "Removeads" is not 0
    template <class F> void sdkCall(F&& calls);    // the catch-all around network calls
    void replaceBanner(std::shared_ptr<eng::sdk::BannerView>& view, const std::string& adUnitId,
                       eng::sdk::AdSize size, eng::sdk::AdPosition position);  // destroys the old view; the new one loaded and hidden
    template <class F> auto guarded(F&& handler);  // a handler that does nothing once this manager is gone
    eng::sdk::AdNetworkA& networkA();
    eng::sdk::AdNetworkB& networkB();

    int depth_ = 0;                                // operations running now (for the trace)
    bool rewardedSubscribed_ = false;              // the seven rewarded-video handlers, once per manager
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<RemoteLink> remote_;
};
