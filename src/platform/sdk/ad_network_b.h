// Ad network B, as the game uses it: initialise with a game identifier,
// ask whether a named placement is ready, show the default placement, or
// show a named one and hear how it ended. Any call may raise SdkError.
//
// Implementations: LocalAdNetworkB (our stand-in; see local_ad_network_b.h).
#pragma once

#include <functional>
#include <string>

namespace eng::sdk {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;  // called once, when the ad has ended
};

class AdNetworkB {
public:
    virtual ~AdNetworkB() = default;
    virtual void initialize(const std::string& gameId) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;  // false while nothing can be shown there
    virtual void show() = 0;                                         // the default placement ("video"), no result
    virtual void show(const std::string& placementId, const ShowOptions& options) = 0;
};

}  // namespace eng::sdk
