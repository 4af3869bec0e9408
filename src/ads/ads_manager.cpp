// [SECTION] Class-level members and the accessor
// [SECTION] Creation, start-up and the per-frame mirror
// [SECTION] Banners
// [SECTION] Full-screen advertisements
// [SECTION] Rewarded videos and their outcome
// [SECTION] Making the ad objects
// [SECTION] Network A's events
// [SECTION] Remote settings
// [SECTION] Store links
#include "ads/ads_manager.h"
#include "ads/social_networks.h"

#include <chrono>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "keys/store_keys.h"
#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/device.h"
#include "platform/device/log.h"
#include "platform/sdk/outside_services.h"
#include "platform/sdk/sdk_error.h"
#include "platform/sdk/store_address.h"
#include "platform/store/progress_store.h"

using eng::sdk::AdPosition;
using eng::sdk::AdRequest;
using eng::sdk::AdSize;
using eng::sdk::DependencyStatus;
using eng::sdk::SdkError;
using eng::sdk::ShowResult;

// [SECTION] Class-level members and the accessor

HIDDEN_CLASS_FIELD(AdsManager, _instance, nullptr);
// Shared by the class rather than held per manager, and it starts as the text "false".
// FetchComplete writes it from the service's step, start() resets it on a first run, and update()
// copies it into the store, which is where showBanner reads the switch.
CLASS_FIELD(AdsManager, isPlumo_Banner_Show, "false");

namespace {
constexpr const char* kVideoPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";

// A reward amount as the network's own text gives it: 1, 2.5, no trailing zeros.
std::string amountText(double amount) { return fmt::format("{}", amount); }
}  // namespace

// Writes the trace line of an operation reached from outside the manager;
// the operations it calls on itself stay quiet.
class AdsManager::Trace {
public:
    // The depth counter decides who is the outermost operation. hideBanner_Medium raises it from 0
    // to 1 and logs its line; the InitializeBannerMedium it calls finds 1 and logs nothing.
    // Operations that return early because ads are removed do so before making a Trace, so they
    // leave no line.
    Trace(AdsManager& m, const char* operation) : m_(m) {
        if (m_.depth_++ == 0) m_.engine().log().info(std::string("AdsManager.") + operation);
    }
    // Runs on early returns and exceptions too, so a failed operation can't leave the depth raised
    // and silence the later ones.
    ~Trace() { --m_.depth_; }
    // A copy would lower the depth a second time for one raise.
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    AdsManager& m_;
};

// What the service's thread reaches of the manager: the manager itself only
// under the mutex, so its destruction waits for a step that is running.
struct AdsManager::RemoteLink {
    std::mutex mutex;                           // held while a completion step runs
    AdsManager* manager = nullptr;              // null once the manager is gone
    eng::sdk::RemoteConfig* service = nullptr;  // the engine's; outlives the manager
    eng::Log* log = nullptr;
    std::string context;                        // the manager's object name, for exception lines
};

// Finds the manager in three steps: the cached pointer, then a search of the loaded objects, then
// a newly made one. The last two also mark the object to survive scene loads, so later calls end
// at the first line.
AdsManager& AdsManager::Instance() {
    if (_instance) return *_instance;
    eng::Engine& engine = eng::Engine::current();
    if (AdsManager* found = engine.findObjectOfType<AdsManager>()) {
        // Claimed here in case the found manager's awake() has not done so yet. When awake() runs
        // later it sees itself in _instance and takes neither the claim nor the duplicate branch.
        _instance = found;
        engine.dontDestroyOnLoad(found->gameObject());
        return *found;
    }
    // The manager belongs to the main menu; a scene started on its own
    // (tests, a designer trying a level) gets one of its own instead.
    engine.log().warning("AdsManager: no ad manager in the loaded scenes; making one that survives scene loads");
    eng::SceneObject& object = engine.createObject("AdsManager");
    AdsManager& made = object.addComponent<AdsManager>();  // its creation claims the single place
    // A fallback for when adding the component did not run awake() at once; otherwise the claim
    // and the survival mark are already made.
    if (!_instance) {
        _instance = &made;
        engine.dontDestroyOnLoad(object);
    }
    return *_instance;
}

// Runs a group of calls into the outside services and turns a std::exception into a log line under
// this object's name. The rest of the group is skipped but the caller goes on: if making the top
// banner throws in start(), the interstitial is still made. The SdkErrors thrown inside the
// operations below end here too.
template <class F>
void AdsManager::sdkCall(F&& calls) {
    try {
        calls();
    } catch (const std::exception& e) {
        engine().log().exception(e.what(), gameObject().name());
    }
}

// Wraps a handler that captures the manager, for callbacks that a network may keep longer than the
// manager lives. The wrapper holds only a weak reference to alive_, so it does not prolong that
// token, and drops the event once the token is gone. It takes no lock, so it suits events
// delivered on the thread that destroys the manager; steps from another thread go through
// remoteStep.
template <class F>
auto AdsManager::guarded(F&& handler) {
    return [alive = std::weak_ptr<int>(alive_), handler = std::forward<F>(handler)](auto&&... args) {
        if (!alive.expired()) handler(std::forward<decltype(args)>(args)...);
    };
}

eng::sdk::AdNetworkA& AdsManager::networkA() { return engine().outside().adNetworkA(); }
eng::sdk::AdNetworkB& AdsManager::networkB() { return engine().outside().adNetworkB(); }

// Any value but 0 counts as removed, while awake() keeps only 1: a stored 2 reads as removed until
// awake() rewrites it to 0.
bool AdsManager::adsRemoved() const { return engine().store().getInt(keys::Removeads) != 0; }

// [SECTION] Creation, start-up and the per-frame mirror

void AdsManager::awake() {
    // The link must be filled before any remote call, because remoteCall and CorvaneInitilization
    // use it without a null check. A duplicate manager gets one as well, since the duplicate test
    // comes last.
    remote_ = std::make_shared<RemoteLink>();
    remote_->manager = this;
    remote_->service = &engine().outside().remoteConfig();
    remote_->log = &engine().log();
    // Copied as text so that a step on the service's thread can log an exception without touching
    // the scene object.
    remote_->context = gameObject().name();
    eng::ProgressStore& store = engine().store();
    if (store.getInt(keys::Removeads) != 1) {
        store.setInt(keys::Removeads, 0);
        store.save();
    }
    // Cleared each time a manager is created, a duplicate included.
    store.setInt(keys::plumoclosed, 0);
    store.save();
    if (!_instance) {
        _instance = this;
        engine().dontDestroyOnLoad(gameObject());
    } else if (_instance != this) {
        // The main menu loaded again: the manager of the first load stays.
        engine().destroy(gameObject());
    }
}

// Network A is initialised before its ad objects are made, and the remote settings come last. Each
// group catches its own errors, so one that fails does not keep the next from running.
void AdsManager::start() {
    // A duplicate is gone at the end of its first frame and does nothing before.
    if (_instance != this) return;
    sdkCall([this] {
        // With Test_Ads on, the network's test id overwrites the configured one in the field
        // itself. The banner and interstitial operations do the same with their own ids.
        if (Test_Ads) Plumo_app_Id = networkA().testIds().application;
        networkA().initialize(Plumo_app_Id);
    });
    eng::ProgressStore& store = engine().store();
    // On the first run the store and the class field are both set to "false", so the next update()
    // finds them equal and has nothing to save.
    if (store.getInt(keys::firsttime) == 0) {
        store.setString(keys::Plumo_Banner_Show, "false");
        store.setInt(keys::firsttime, 1);
        isPlumo_Banner_Show = "false";
        store.save();
    }
    // The banners and the interstitial are made even while "Removeads" is set. The banner views
    // start hidden, and the operations that show them return early in that case; only Inilize_Vexa
    // makes the check itself.
    InitializeBanner();
    InitializePlumoInterstitial();
    InitializeBannerMedium();
    Inilize_Vexa();
    // Network A's rewarded video is not prepared here: nothing asks for it at start-up.
    try {
        CorvaneInitilization();
    } catch (const std::exception& e) {
        if (isDebugLog) engine().log().info(std::string("Exception Generated") + e.what());
    }
}

// Carries the remote switch from the class field to the store on the frame loop, so the service's
// thread need not touch the store. The field wins: if an earlier run stored "true", the field's
// initial "false" replaces it on the first tick, and "true" returns only after a successful fetch
// delivers it.
void AdsManager::update() {
    if (_instance != this) return;
    eng::ProgressStore& store = engine().store();
    // One whole copy of the switch, whatever the remote settings' thread does meanwhile.
    const std::string remote = isPlumo_Banner_Show.get();
    // Comparing first keeps this to one save per change instead of one per frame.
    if (store.getString(keys::Plumo_Banner_Show) != remote) {
        store.setString(keys::Plumo_Banner_Show, remote);
        store.save();
    }
}

void AdsManager::onDestroy() {
    // A duplicate that is being destroyed must leave the surviving manager's claim in place.
    if (_instance == this) _instance = nullptr;
    // The link is null if awake() did not run.
    if (remote_) {
        // Waits for a completion step that is running now; later ones find no manager.
        std::lock_guard lock(remote_->mutex);
        // The mutex is not recursive and is held for the whole of a completion step, so such a
        // step must not destroy the manager itself: this lock would wait for its own thread.
        remote_->manager = nullptr;
    }
}

// [SECTION] Banners

void AdsManager::showBanner() {
    if (adsRemoved()) return;
    Trace trace(*this, "showBanner");
    sdkCall([this] {
        // The text must be exactly "true". Any other value, "True" included, leaves the banner
        // hidden without an error, whereas a missing view is logged as one.
        if (engine().store().getString(keys::Plumo_Banner_Show) != "true") return;
        if (!bannerView) throw SdkError("AdsManager: there is no top banner view");
        bannerView->show();
    });
}

// Does not look at "Removeads", so a banner already on the screen can still be taken down after
// ads have been removed.
void AdsManager::hideBanner() {
    Trace trace(*this, "hideBanner");
    sdkCall([this] {
        if (!bannerView) throw SdkError("AdsManager: there is no top banner view");
        bannerView->hide();
    });
}

// Unlike the top banner, this one does not depend on the remote switch.
void AdsManager::showBanner_Medium() {
    if (adsRemoved()) return;
    Trace trace(*this, "showBanner_Medium");
    sdkCall([this] {
        if (!bannerViewMedium) throw SdkError("AdsManager: there is no medium rectangle view");
        bannerViewMedium->show();
    });
}

void AdsManager::hideBanner_Medium() {
    Trace trace(*this, "hideBanner_Medium");
    sdkCall([this] {
        if (!bannerViewMedium) throw SdkError("AdsManager: there is no medium rectangle view");
        bannerViewMedium->hide();
        bannerViewMedium->destroy();
        // The hidden view is not reused: a new one is created, loaded and left hidden, ready for
        // the next showBanner_Medium. This call is nested, so it writes no trace line of its own.
        InitializeBannerMedium();
    });
}

// [SECTION] Full-screen advertisements

void AdsManager::ShowInterstitial() {
    if (adsRemoved()) return;
    Trace trace(*this, "ShowInterstitial");
    sdkCall([this] {
        if (!interstitial) throw SdkError("AdsManager: there is no interstitial");
        // An interstitial that is still loading is skipped without waiting or asking again. After
        // one has been shown, HandleOnAdClosed prepares the next.
        if (interstitial->isLoaded()) interstitial->show();
    });
}

// Destroys the advertisement but keeps the pointer, so the object stays in place until
// InitializePlumoInterstitial replaces it.
void AdsManager::HidePlumoInterstitial() {
    Trace trace(*this, "HidePlumoInterstitial");
    sdkCall([this] {
        if (!interstitial) throw SdkError("AdsManager: there is no interstitial");
        interstitial->destroy();
    });
}

void AdsManager::ShowVexa_intertial() {
    if (adsRemoved()) return;
    Trace trace(*this, "ShowVexa_intertial");
    sdkCall([this] {
        if (networkB().isReady(kVideoPlacement)) networkB().show();
    });
}

// Tries network B first and falls back to network A's interstitial. Game_OverAndCompleteAndPause
// uses the reverse order. In both, a missing interstitial just counts as not ready, while
// ShowInterstitial reports it as an error.
void AdsManager::GameExit() {
    if (adsRemoved()) return;
    Trace trace(*this, "GameExit");
    sdkCall([this] {
        if (networkB().isReady(kVideoPlacement)) {
            networkB().show();
        } else if (interstitial && interstitial->isLoaded()) {
            interstitial->show();
        }
    });
}

void AdsManager::Game_OverAndCompleteAndPause() {
    if (adsRemoved()) return;
    Trace trace(*this, "Game_OverAndCompleteAndPause");
    sdkCall([this] {
        if (interstitial && interstitial->isLoaded()) {
            interstitial->show();
        } else if (networkB().isReady(kVideoPlacement)) {
            networkB().show();
        }
    });
}

// [SECTION] Rewarded videos and their outcome

void AdsManager::RewardedAds_Vexa() {
    // Rewarded videos stay available when ads are removed, so there is no "Removeads" check here.
    Trace trace(*this, "RewardedAds_Vexa");
    sdkCall([this] {
        if (networkB().isReady(kRewardedPlacement)) {
            eng::sdk::ShowOptions options;
            // The outcome arrives later through HandleShowResult, possibly in another scene. The
            // options have to carry the callback before show() is called.
            options.resultCallback = guarded([this](ShowResult result) { HandleShowResult(result); });
            networkB().show(kRewardedPlacement, options);
        } else {
            // With no video ready there will be no callback, so the failure is reported at once.
            skipLevel_failed();
        }
    });
}

// Turns network B's result into the stored outcome. Finished and Failed write it; Skipped writes
// nothing, so whoever watches the key sees no change.
void AdsManager::HandleShowResult(ShowResult result) {
    eng::Log& log = engine().log();
    switch (result) {
        case ShowResult::Failed:
            log.error("The ad failed to be shown.");
            skipLevel_failed();
            break;
        case ShowResult::Skipped:
            log.info("The ad was skipped before reaching the end.");
            break;
        case ShowResult::Finished:
            log.info("The ad was successfully shown.");
            skipLevel_Sucessful();
            break;
    }
}

void AdsManager::skipLevel_Sucessful() {
    // The scene loaded now decides, not the one that asked for the video.
    eng::ProgressStore& store = engine().store();
    // Scene 1 gets its answer in BuyCash (1 for success, 2 from skipLevel_failed) and scene 3 in
    // watchVideo. In other scenes no key changes and only the save happens.
    const int scene = engine().activeSceneIndex();
    if (scene == 1) store.setInt(keys::BuyCash, 1);
    else if (scene == 3) store.setInt(keys::watchVideo, 1);
    store.save();
}

void AdsManager::skipLevel_failed() {
    // Gameplay hears nothing of a failure; the showroom does.
    eng::ProgressStore& store = engine().store();
    if (engine().activeSceneIndex() == 1) store.setInt(keys::BuyCash, 2);
    store.save();
}

// Needs an earlier RequestRewardBasedVideo, which sets the pointer. Without one the error is
// logged and no outcome is stored. If the video is known but not loaded, it is requested again and
// this attempt is reported as failed.
void AdsManager::RewardedAds_Plumo() {
    Trace trace(*this, "RewardedAds_Plumo");
    sdkCall([this] {
        if (!rewardBasedVideo) throw SdkError("AdsManager: network A's rewarded video has not been requested");
        if (rewardBasedVideo->isLoaded()) {
            rewardBasedVideo->show();
        } else {
            RequestRewardBasedVideo();
            skipLevel_failed();
        }
    });
}

// Works like RewardedAds_Plumo, except that a video that is not loaded stores no failure.
void AdsManager::Show_plumo_rewardBasedVideo() {
    Trace trace(*this, "Show_plumo_rewardBasedVideo");
    sdkCall([this] {
        if (!rewardBasedVideo) throw SdkError("AdsManager: network A's rewarded video has not been requested");
        if (rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
        else RequestRewardBasedVideo();
    });
}

void AdsManager::RequestRewardBasedVideo() {
    Trace trace(*this, "RequestRewardBasedVideo");
    sdkCall([this] {
        // A plain pointer to an object the network holds, unlike the banners and interstitial,
        // which are created for the manager and held by shared pointers.
        rewardBasedVideo = &networkA().rewardBasedVideo();
        // Requests repeat, after each close for one, on the same manager. Subscribing each time
        // would run every handler once more per event, and a single close would then count as
        // several.
        if (!rewardedSubscribed_) {
            rewardedSubscribed_ = true;
            eng::sdk::RewardBasedVideoAd& v = *rewardBasedVideo;
            v.OnAdLoaded.subscribe(guarded([this] { HandleRewardBasedVideoLoaded(); }));
            v.OnAdFailedToLoad.subscribe(guarded([this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); }));
            v.OnAdOpening.subscribe(guarded([this] { HandleRewardBasedVideoOpened(); }));
            v.OnAdStarted.subscribe(guarded([this] { HandleRewardBasedVideoStarted(); }));
            v.OnAdRewarded.subscribe(guarded([this](const std::string& t, double a) { HandleRewardBasedVideoRewarded(t, a); }));
            v.OnAdClosed.subscribe(guarded([this] { HandleRewardBasedVideoClosed(); }));
            v.OnAdLeavingApplication.subscribe(guarded([this] { HandleRewardBasedVideoLeftApplication(); }));
        }
        // The request carries no options; loading the video is left to the network.
        [[maybe_unused]] const AdRequest request;
    });
}

// [SECTION] Making the ad objects

void AdsManager::InitializeBanner() {
    Trace trace(*this, "InitializeBanner");
    sdkCall([this] {
        if (Test_Ads) PlumoBanner = networkA().testIds().banner;
        replaceBanner(bannerView, PlumoBanner, AdSize::Banner, AdPosition::Top);
    });
}

void AdsManager::InitializeBannerMedium() {
    Trace trace(*this, "InitializeBannerMedium");
    sdkCall([this] {
        // The medium rectangle has no test id of its own in use here; it takes the same one as the
        // top banner and differs by size and position.
        if (Test_Ads) PlumoBannerMedium = networkA().testIds().banner;
        replaceBanner(bannerViewMedium, PlumoBannerMedium, AdSize::MediumRectangle, AdPosition::BottomLeft);
    });
}

// Shared by both banners. The new view is loaded and then hidden, so making one puts nothing on
// the screen until a show operation asks for it.
void AdsManager::replaceBanner(std::shared_ptr<eng::sdk::BannerView>& view, const std::string& adUnitId,
                               AdSize size, AdPosition position) {
    // A replaced view is destroyed first, so no forgotten banner stays on the screen.
    if (auto old = std::exchange(view, nullptr)) old->destroy();
    // The exchange above has already emptied the caller's pointer. If destroying the old view or
    // creating this one throws, later operations find null and report it instead of using a
    // destroyed view.
    view = networkA().createBanner(adUnitId, size, position);
    view->loadAd(AdRequest{});
    view->hide();
}

void AdsManager::InitializePlumoInterstitial() {
    Trace trace(*this, "InitializePlumoInterstitial");
    sdkCall([this] {
        if (Test_Ads) PlumoInterital = networkA().testIds().interstitial;
        // Emptied before the destroy call, for the same reason as in replaceBanner.
        if (auto old = std::exchange(interstitial, nullptr)) old->destroy();
        interstitial = networkA().createInterstitial(PlumoInterital);
        // Each interstitial is a new object and needs its own subscriptions. They are made before
        // loadAd so that an event raised during the load finds its handler.
        interstitial->OnAdLoaded.subscribe(guarded([this] { HandleOnAdLoaded(); }));
        interstitial->OnAdFailedToLoad.subscribe(guarded([this](const std::string& m) { HandleOnAdFailedToLoad(m); }));
        interstitial->OnAdOpening.subscribe(guarded([this] { HandleOnAdOpened(); }));
        interstitial->OnAdClosed.subscribe(guarded([this] { HandleOnAdClosed(); }));
        interstitial->loadAd(AdRequest{});
    });
}

void AdsManager::Inilize_Vexa() {
    if (adsRemoved()) return;
    Trace trace(*this, "Inilize_Vexa");
    sdkCall([this] { networkB().initialize(VexaId); });
}

// [SECTION] Network A's events

void AdsManager::HandleOnAdLoaded() { engine().log().info("HandleAdLoaded event received"); }

// Only logs; the load is not tried again from here. The next attempt comes with the next
// InitializePlumoInterstitial.
void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
    engine().log().info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManager::HandleOnAdOpened() { engine().log().info("HandleAdOpened event received"); }

void AdsManager::HandleOnAdClosed() {
    engine().log().info("HandleAdClosed event received");
    // Replaces the interstitial that was just closed with a fresh one that starts loading at once,
    // so the next full-screen break can find it ready.
    InitializePlumoInterstitial();
}

void AdsManager::HandleRewardBasedVideoLoaded() { engine().log().info("HandleRewardBasedVideoLoaded event received"); }

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine().log().info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() { engine().log().info("HandleRewardBasedVideoOpened event received"); }

void AdsManager::HandleRewardBasedVideoStarted() { engine().log().info("HandleRewardBasedVideoStarted event received"); }

// The reward's type and amount go to the log only. The outcome is stored when the video closes.
void AdsManager::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
    engine().log().info("HandleRewardBasedVideoRewarded event received for " + amountText(amount) + " " + type);
}

void AdsManager::HandleRewardBasedVideoClosed() {
    engine().log().info("HandleRewardBasedVideoClosed event received");
    // By now the handlers are subscribed, so this only refreshes the pointer.
    RequestRewardBasedVideo();
    skipLevel_Sucessful();  // whether or not the reward event came
}

void AdsManager::HandleRewardBasedVideoLeftApplication() {
    engine().log().info("HandleRewardBasedVideoLeftApplication event received");
}

// [SECTION] Remote settings


template <class F>
auto AdsManager::remoteStep(F&& step) {
    // Makes a completion step for the service's thread. The closure shares ownership of the link,
    // so the mutex and the manager pointer can still be read after the manager is gone. The step
    // is handed the manager as a parameter instead of capturing it, which keeps it from being used
    // without the lock.
    return [link = remote_, step = std::forward<F>(step)](const auto& task) {
        std::lock_guard lock(link->mutex);
        // Checked and used under one lock: onDestroy can't clear the pointer between the two, and
        // waits until the step returns.
        if (link->manager) step(*link->manager, task);
    };
}

// The counterpart of sdkCall for code that may run on the service's thread. It logs through the
// link instead of the engine and the scene object, and keeps a std::exception from escaping into
// the service.
template <class F>
void AdsManager::remoteCall(F&& calls) {
    try {
        calls();
    } catch (const std::exception& e) {
        remote_->log->exception(e.what(), remote_->context);
    }
}

void AdsManager::CorvaneInitilization() {
    // Errors here go to the caller (start-up logs them only with isDebugLog).
    remote_->service->checkAndFixDependenciesAsync(
        remoteStep([](AdsManager& m, const eng::sdk::DependencyTask& task) { m.DependencyCheckComplete(task); }));
}

// First link in the chain to the banner switch: a successful check starts a fetch, FetchComplete
// sets the class field, and update() stores it. It runs with the link's mutex held. If the
// dependencies are not available nothing is fetched and the switch keeps its value.
void AdsManager::DependencyCheckComplete(const eng::sdk::DependencyTask& task) {
    remoteCall([&] {
        dependencyStatus = task.result;
        if (task.result == DependencyStatus::Available) {
            // Set before the fetch so that the key has a value even if the service supplies none.
            remote_->service->setDefaults({{"Plumo_Banner_Show", "false"}});
            remote_->log->info("Remote config ready!");
            FetchDataAsync();
        } else if (isDebugLog) {
            remote_->log->error(std::string("Could not resolve all Corvane dependencies: ") +
                                eng::sdk::dependencyStatusName(task.result));
        }
    });
}

// Repeats the fetch on request, without checking the dependencies or setting the defaults again.
void AdsManager::FetchCorvane() {
    Trace trace(*this, "FetchCorvane");
    remoteCall([this] { FetchDataAsync(); });
}

// Also called from DependencyCheckComplete, which holds the link's mutex. The service must
// therefore not run the completion on the same thread before fetchAsync returns, because the step
// would lock that mutex again.
eng::sdk::PendingStep AdsManager::FetchDataAsync() {
    remote_->log->info("Fetching data...");
    // A cache expiration of zero: every fetch asks the service afresh.
    return remote_->service->fetchAsync(
        std::chrono::seconds(0), remoteStep([](AdsManager& m, const eng::sdk::FetchTask& task) { m.FetchComplete(task); }));
}

// The task's flags choose only the first log line. What happens to the switch depends on the
// service's own last fetch status: Success alone changes it, and the other cases leave the
// previous value in force.
void AdsManager::FetchComplete(const eng::sdk::FetchTask& fetchTask) {
    using eng::sdk::FetchFailureReason;
    using eng::sdk::LastFetchStatus;
    remoteCall([&] {
        eng::Log& log = *remote_->log;
        eng::sdk::RemoteConfig& service = *remote_->service;
        if (fetchTask.isCanceled) log.info("Fetch canceled.");
        else if (fetchTask.isFaulted) log.info("Fetch encountered an error.");
        else if (fetchTask.isCompleted) log.info("Fetch completed successfully!");
        const eng::sdk::ConfigInfo info = service.info();
        switch (info.lastFetchStatus) {
            case LastFetchStatus::Success:
                // Must come before the reads below, so that they return the fetched value and not
                // the one that was active earlier.
                service.activateFetched();
                log.info("Fetch data Plumo_Banner: " + service.getString("Plumo_Banner_Show"));
                // Only this string crosses to the frame loop; the per-frame tick stores it.
                isPlumo_Banner_Show = service.getString("Plumo_Banner_Show");
                break;
            case LastFetchStatus::Failure:
                // Only these two failure reasons have a message; another one passes without a
                // line.
                if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                    log.info("Fetch throttled until " + eng::sdk::dateTimeText(info.throttledEndTime));
                else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                    log.info("Fetch failed for unknown reason ");
                break;
            case LastFetchStatus::Pending:
                log.info("Latest Fetch call still pending.");
                break;
        }
    });
}

// [SECTION] Store links

std::string AdsManager::storeAddress() {
    // Put together on each call from the configured store host and the running application's
    // identifier. RateUS opens the result and ShareURL passes it on with the product name.
    return eng::sdk::storeDetailsAddress(engine().outside().settings().storeHost, engine().device().applicationIdentifier());
}

void AdsManager::RateUS() {
    Trace trace(*this, "RateUS");
    sdkCall([this] { engine().device().openURL(storeAddress()); });
}

void AdsManager::ShareURL() {
    Trace trace(*this, "ShareURL");
    sdkCall([this] { SocialNetworks::ShareURL(engine().device().productName(), storeAddress()); });
}

// The quoted names are registered apart from the C++ ones, so renaming a member does not change
// the name it is reached by here. The event handlers and the skipLevel outcomes are left out and
// are called only from code.
EXPORT_COMPONENT(AdsManager, [](eng::TypeBuilder<AdsManager>& t) {
    t.field("isDebugLog", &AdsManager::isDebugLog);
    t.field("Plumo_app_Id", &AdsManager::Plumo_app_Id);
    t.field("PlumoBanner", &AdsManager::PlumoBanner);
    t.field("PlumoBannerMedium", &AdsManager::PlumoBannerMedium);
    t.field("PlumoInterital", &AdsManager::PlumoInterital);
    t.field("VexaId", &AdsManager::VexaId);
    // When on, it replaces the four network A ids above as they are used. VexaId is left as
    // configured.
    t.field("Test_Ads", &AdsManager::Test_Ads);
    t.operation("showBanner", &AdsManager::showBanner);
    t.operation("hideBanner", &AdsManager::hideBanner);
    t.operation("showBanner_Medium", &AdsManager::showBanner_Medium);
    t.operation("hideBanner_Medium", &AdsManager::hideBanner_Medium);
    t.operation("ShowInterstitial", &AdsManager::ShowInterstitial);
    t.operation("HidePlumoInterstitial", &AdsManager::HidePlumoInterstitial);
    t.operation("ShowVexa_intertial", &AdsManager::ShowVexa_intertial);
    t.operation("GameExit", &AdsManager::GameExit);
    t.operation("Game_OverAndCompleteAndPause", &AdsManager::Game_OverAndCompleteAndPause);
    t.operation("RewardedAds_Vexa", &AdsManager::RewardedAds_Vexa);
    t.operation("RewardedAds_Plumo", &AdsManager::RewardedAds_Plumo);
    t.operation("Show_plumo_rewardBasedVideo", &AdsManager::Show_plumo_rewardBasedVideo);
    t.operation("RateUS", &AdsManager::RateUS);
    t.operation("ShareURL", &AdsManager::ShareURL);
    t.operation("FetchCorvane", &AdsManager::FetchCorvane);
    t.operation("InitializeBanner", &AdsManager::InitializeBanner);
    t.operation("InitializePlumoInterstitial", &AdsManager::InitializePlumoInterstitial);
    t.operation("InitializeBannerMedium", &AdsManager::InitializeBannerMedium);
    t.operation("Inilize_Vexa", &AdsManager::Inilize_Vexa);
    t.operation("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo);
});
