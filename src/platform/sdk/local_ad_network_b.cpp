/*
 * Keeps two flags per placement, ready and loading, and moves each placement round a cycle: a load
 * sets loading, its delayed job turns that into ready when fill is on, a show clears ready, and
 * the end of the ad starts the next load. The flags sit under mutex_, which is not recursive, so
 * base calls that lock it themselves are made before the lock is taken here.
 */
#include "platform/sdk/local_ad_network_b.h"

namespace eng::sdk {

namespace {
constexpr const char* kPlacements[] = {"video", "rewardedVideo"};
}

LocalAdNetworkB::LocalAdNetworkB(const StandInSettings& settings, FrameMailbox& mailbox, FullScreenPlace& place)
    : StandInNetwork("B", settings, mailbox, place) {}

void LocalAdNetworkB::initialize(const std::string& gameId) {
    check("initialize");
    {
        std::lock_guard lock(mutex_);
        gameId_ = gameId;
        ++initializeCalls_;
    }
    for (const char* p : kPlacements) load(p);
}

bool LocalAdNetworkB::initialized() const {
    std::lock_guard lock(mutex_);
    return initializeCalls_ > 0;
}

// Does nothing for a placement already ready or loading, so repeated initialize calls cannot stack
// up jobs.
void LocalAdNetworkB::load(const std::string& placement) {
    {
        std::lock_guard lock(mutex_);
        if (ready_[placement] || loading_[placement]) return;
        loading_[placement] = true;
    }
    later(settings().loadSeconds, [this, placement] {
        // The fill switch is read when the load ends, not when it starts, so turning it on during
        // a load still fills that load. fill() locks mutex_ itself and must come before the lock.
        const bool filled = fill();
        std::lock_guard lock(mutex_);
        loading_[placement] = false;
        ready_[placement] = filled;
    });
}

void LocalAdNetworkB::setFillAndReload(bool on) {
    setFill(on);
    if (!on || !initialized()) return;
    for (const char* p : kPlacements) load(p);
}

bool LocalAdNetworkB::isReady(const std::string& placementId) const {
    check("isReady");
    if (placementId != "rewardedVideo" && capped()) return false;  // plain videos only: rewarded ones are never capped
    std::lock_guard lock(mutex_);
    const auto it = ready_.find(placementId);
    return initializeCalls_ > 0 && it != ready_.end() && it->second;
}

void LocalAdNetworkB::show() {
    check("show");
    showPlacement(kDefaultPlacement, {});
}

void LocalAdNetworkB::show(const std::string& placementId, const ShowOptions& options) {
    check("show");
    showPlacement(placementId, options.resultCallback);
}

void LocalAdNetworkB::showPlacement(const std::string& placement, std::function<void(ShowResult)> result) {
    auto report = [this, result](ShowResult r) {
        // An empty callback, as from show() with no placement, posts nothing.
        if (result) post([result, r] { result(r); });
    };
    const bool rewarded = placement == "rewardedVideo";
    bool ready = rewarded || !capped();
    {
        std::lock_guard lock(mutex_);
        // An unknown placement gets a false entry here and so takes the failure path below.
        ready = ready && initializeCalls_ > 0 && ready_[placement];
    }
    FullScreenAd ad;
    ad.kind = rewarded ? FullScreenKind::RewardedVideo : FullScreenKind::Video;
    ad.label = placement;
    auto ended = [this, placement, report](AdEnd end, bool) {
        switch (end) {
            case AdEnd::Finished: report(ShowResult::Finished); break;
            case AdEnd::Skipped: report(ShowResult::Skipped); break;
            case AdEnd::Failed: report(ShowResult::Failed); break;
            case AdEnd::Closed: report(ShowResult::Finished); break;  // a plain video closed once closable was seen
        }
        load(placement);
    };
    // present is tried only when the placement is ready, so an unready show never takes the
    // full-screen place. It locks mutex_, hence the closed scope above.
    if (!ready || !present(ad, ended)) {
        // Nothing to show (or another ad covers the screen): the network says so on its thread.
        later(0, [report] { report(ShowResult::Failed); });
        return;
    }
    std::lock_guard lock(mutex_);
    // Until this is cleared, the load that follows the ad's end would return early, taking the
    // placement for ready.
    ready_[placement] = false;
}

}  // namespace eng::sdk
