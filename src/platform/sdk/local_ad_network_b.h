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

// Network B on the shared stand-in base, with its two placements.
class LocalAdNetworkB : public AdNetworkB, public StandInNetwork {
public:
    LocalAdNetworkB(const StandInSettings& settings, FrameMailbox& mailbox, FullScreenPlace& place);  // nothing loads before initialize

    void initialize(const std::string& gameId) override;  // every call counts; each loads what is neither ready nor loading
    bool isReady(const std::string& placementId) const override;  // false before initialize and for an unknown placement
    void show() override;  // the default placement; its result goes nowhere
    void show(const std::string& placementId, const ShowOptions& options) override;  // Failed comes in the next frame, as a real answer would

    // For tests and scripts.
    void setFillAndReload(bool on);             // the fill switch; on loads every placement that is not ready
    bool initialized() const;                   // initialize was called at least once
    const std::string& gameId() const { return gameId_; }  // as initialize() last gave it
    int initializeCalls() const { return initializeCalls_; }  // the game initialises again in every scene with an adInitialize, unless ads are removed

    static constexpr const char* kDefaultPlacement = "video";  // what show() with no placement shows

private:
    void load(const std::string& placement);    // under no lock
    // What both shows do; a placement that was shown loads again when its ad ends.
    void showPlacement(const std::string& placement, std::function<void(ShowResult)> result);

    std::string gameId_;                         // under mutex_, like the three below
    int initializeCalls_ = 0;                    // how often initialize was called
    std::map<std::string, bool> ready_;          // by placement
    std::map<std::string, bool> loading_;        // by placement: a load is under way, so no second one starts
};

}  // namespace eng::sdk
