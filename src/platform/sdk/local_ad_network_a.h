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

class LocalAdNetworkA : public AdNetworkA, public StandInNetwork {
public:
    LocalAdNetworkA(const StandInSettings& settings, AdNetworkATestIds testIds, FrameMailbox& mailbox, FullScreenPlace& place);
    ~LocalAdNetworkA() override;

    void initialize(const std::string& applicationId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;
    const AdNetworkATestIds& testIds() const override { return testIds_; }

    // For tests and the window.
    const std::string& applicationId() const { return applicationId_; }  // as initialised
    int bannersAlive() const;        // banner views made and not destroyed
    int interstitialsAlive() const;  // interstitials made and not destroyed

    class Banner;
    class Interstitial;
    class RewardedVideo;

private:
    void addBanners(AdScreen& screen) const override;

    AdNetworkATestIds testIds_;
    std::string applicationId_;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::vector<std::weak_ptr<Interstitial>> interstitials_;
    std::unique_ptr<RewardedVideo> rewarded_;
};

}  // namespace eng::sdk
