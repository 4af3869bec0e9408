// Our stand-in for ad network A. Loads take StandInSettings::loadSeconds
// of game time on the network's own thread and fill unless fill is off;
// their events reach the game through the frame mailbox. A shown
// interstitial or rewarded video covers the screen until the player (or a
// script) closes it; the rewarded video pays (its rewarded event) when it
// reaches its end.
#pragma once

#include <memory>
#include <vector>

#include "platform/sdk/ad_network_a.h"
#include "platform/sdk/stand_in_network.h"

namespace eng::sdk {

// Network A on the shared stand-in base; it keeps a weak hold on every ad object it made, to draw and count them.
class LocalAdNetworkA : public AdNetworkA, public StandInNetwork {
public:
    // Makes the network's one rewarded video too.
    LocalAdNetworkA(const StandInSettings& settings, AdNetworkATestIds testIds, FrameMailbox& mailbox, FullScreenPlace& place);
    ~LocalAdNetworkA() override;  // in the .cpp, where the ad classes are complete

    void initialize(const std::string& applicationId) override;  // records the identifier; ads work without it too
    // A new banner view; the holds on banners already gone are dropped here.
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;  // the same for interstitials
    RewardBasedVideoAd& rewardBasedVideo() override;  // always the same object
    const AdNetworkATestIds& testIds() const override { return testIds_; }  // as the settings file gave them

    // For tests and the window.
    const std::string& applicationId() const { return applicationId_; }  // as initialised
    int bannersAlive() const;        // banner views made and not destroyed
    int interstitialsAlive() const;  // interstitials made and not destroyed

    class Banner;         // the BannerView it hands out (in the .cpp)
    class Interstitial;   // the InterstitialAd it hands out
    class RewardedVideo;  // its one RewardBasedVideoAd

private:
    void addBanners(AdScreen& screen) const override;  // the banners visible, not destroyed and holding an ad

    AdNetworkATestIds testIds_;  // for testIds()
    std::string applicationId_;  // as initialize() last gave it
    std::vector<std::weak_ptr<Banner>> banners_;  // every banner made; expired holds go at the next create
    std::vector<std::weak_ptr<Interstitial>> interstitials_;  // the same for interstitials
    std::unique_ptr<RewardedVideo> rewarded_;  // made with the network, lives as long
};

}  // namespace eng::sdk
