// Our stand-in for ad network B. Once initialised it loads its two
// placements, "video" and "rewardedVideo", each taking loadSeconds of game
// time on the network's own thread; a placement that was shown loads
// again. With fill off nothing becomes ready; switching fill back on loads
// what is missing. A shown placement covers the screen until it ends; the
// result reaches the callback through the frame mailbox.
#pragma once

#include <map>
#include <string>

#include "platform/sdk/ad_network_b.h"
#include "platform/sdk/stand_in_network.h"

namespace eng::sdk {

class LocalAdNetworkB : public AdNetworkB, public StandInNetwork {
public:
    LocalAdNetworkB(const StandInSettings& settings, FrameMailbox& mailbox, FullScreenPlace& place);

    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placementId) const override;
    void show() override;
    void show(const std::string& placementId, const ShowOptions& options) override;

    // For tests and scripts.
    void setFillAndReload(bool on);             // the fill switch; on loads every placement that is not ready
    bool initialized() const;
    const std::string& gameId() const { return gameId_; }
    int initializeCalls() const { return initializeCalls_; }

    static constexpr const char* kDefaultPlacement = "video";

private:
    void load(const std::string& placement);    // under no lock
    void showPlacement(const std::string& placement, std::function<void(ShowResult)> result);

    std::string gameId_;
    int initializeCalls_ = 0;
    std::map<std::string, bool> ready_;          // by placement
    std::map<std::string, bool> loading_;
};

}  // namespace eng::sdk
