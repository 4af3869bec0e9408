// Ad network A, as the game uses it: banner views in two sizes, an
// interstitial and the network's single rewarded-video object, each with
// the events the game subscribes to. Any call may raise SdkError.
//
// Implementations: LocalAdNetworkA (our stand-in; see local_ad_network_a.h).
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/sdk_event.h"

namespace eng::sdk {

struct AdRequest {};  // a request with no options: no keywords, test devices or targeting

enum class AdSize { Banner, MediumRectangle };  // 320 x 50 and 300 x 250
enum class AdPosition { Top, BottomLeft };  // centred along the top edge; the bottom-left corner

// The identifiers the network publishes for trying its formats out.
struct AdNetworkATestIds {
    std::string application;   // for initialize()
    std::string banner;        // serves both banner sizes
    std::string interstitial;  // the test interstitial unit
};

// One banner ad unit: visible from its creation, it shows an ad once one has loaded.
class BannerView {
public:
    virtual ~BannerView() = default;  // dropping the last hold takes the banner off the screen too
    virtual void loadAd(const AdRequest& request) = 0;  // fetches an ad; the view's visibility stays as it is
    virtual void show() = 0;                            // visible (with an ad once one has loaded)
    virtual void hide() = 0;                            // off the screen; it keeps its ad
    virtual void destroy() = 0;                         // gone for good; later calls raise SdkError (a second destroy is harmless)
};

// One full-screen ad unit, shown at most once: the next ad needs a new interstitial.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;  // one dropped while it shows raises no more events
    SdkEvent<> OnAdLoaded;                          // the load filled: it can be shown now
    SdkEvent<const std::string&> OnAdFailedToLoad;  // the network's message
    SdkEvent<> OnAdOpening;                         // it covers the screen now
    SdkEvent<> OnAdClosed;                          // it left the screen; the game goes on

    virtual void loadAd(const AdRequest& request) = 0;  // answered by OnAdLoaded or OnAdFailedToLoad; raises SdkError once destroyed
    virtual bool isLoaded() const = 0;  // false until it can be shown, once shown and once destroyed
    virtual void show() = 0;            // full screen; nothing when not loaded
    virtual void destroy() = 0;         // gone for good; a later load raises SdkError (a second destroy is harmless)
};

// The network's one rewarded video: one load, one show; the reward comes only when it is watched to its end.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;  // the network owns it
    SdkEvent<> OnAdLoaded;                              // a video is ready to show
    SdkEvent<const std::string&> OnAdFailedToLoad;      // the network's message
    SdkEvent<> OnAdOpening;                             // it covers the screen now
    SdkEvent<> OnAdStarted;                             // it starts playing, right after it opens
    SdkEvent<const std::string&, double> OnAdRewarded;  // reward type, amount
    SdkEvent<> OnAdClosed;                              // it left the screen, after OnAdRewarded when it paid
    SdkEvent<> OnAdLeavingApplication;                  // the player tapped through to another app; our stand-in never raises it

    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;  // the ad unit comes with each load, not at creation
    virtual bool isLoaded() const = 0;  // loaded and not shown yet
    virtual void show() = 0;  // full screen; nothing when not loaded
};

// The network itself: it names the application and makes the ad objects.
class AdNetworkA {
public:
    virtual ~AdNetworkA() = default;  // the game reaches the network through this base
    virtual void initialize(const std::string& applicationId) = 0;  // names the application (the test one while testing ads)
    // A new view, visible at once, with no ad until loadAd.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;  // not loaded yet
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;  // the network's single rewarded-video object
    virtual const AdNetworkATestIds& testIds() const = 0;  // for trying ads out, from the settings file
};

}  // namespace eng::sdk
