// Ad network B, as the game uses it: initialise with a game identifier,
// ask whether a named placement is ready, show the default placement, or
// show a named one and hear how it ended. Any call may raise SdkError.
//
// Implementations: LocalAdNetworkB (our stand-in; see local_ad_network_b.h).
#pragma once

#include <functional>
#include <string>

namespace eng::sdk {

// How a shown placement ended; the numbers are the network's own.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// What the game hands over with a named show.
struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;  // called once, when the ad has ended
};

// The network itself: placements are named, and a named show answers through its options.
class AdNetworkB {
public:
    virtual ~AdNetworkB() = default;  // the game reaches the network through this base
    virtual void initialize(const std::string& gameId) = 0;  // names the game; nothing is ready before it
    virtual bool isReady(const std::string& placementId) const = 0;  // false while nothing can be shown there
    virtual void show() = 0;                                         // the default placement ("video"), no result
    virtual void show(const std::string& placementId, const ShowOptions& options) = 0;  // one not ready, or a covered screen, ends Failed
};

}  // namespace eng::sdk
