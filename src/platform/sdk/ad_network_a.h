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
enum class AdPosition { Top, BottomLeft };

// The identifiers the network publishes for trying its formats out.
struct AdNetworkATestIds {
    std::string application;
    std::string banner;        // serves both banner sizes
    std::string interstitial;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;  // fetches an ad; the view's visibility stays as it is
    virtual void show() = 0;                            // visible (with an ad once one has loaded)
    virtual void hide() = 0;
    virtual void destroy() = 0;                         // gone for good; later calls raise SdkError
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    SdkEvent<> OnAdLoaded;
    SdkEvent<const std::string&> OnAdFailedToLoad;  // the network's message
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;  // false until it can be shown, once shown and once destroyed
    virtual void show() = 0;            // full screen; nothing when not loaded
    virtual void destroy() = 0;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    SdkEvent<> OnAdLoaded;
    SdkEvent<const std::string&> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdStarted;
    SdkEvent<const std::string&, double> OnAdRewarded;  // reward type, amount
    SdkEvent<> OnAdClosed;
    SdkEvent<> OnAdLeavingApplication;

    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;  // full screen; nothing when not loaded
};

class AdNetworkA {
public:
    virtual ~AdNetworkA() = default;
    virtual void initialize(const std::string& applicationId) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;  // the network's single rewarded-video object
    virtual const AdNetworkATestIds& testIds() const = 0;
};

}  // namespace eng::sdk
