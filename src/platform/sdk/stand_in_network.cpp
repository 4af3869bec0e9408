/*
 * Runs a full-screen ad from show to end for either network. present claims the shared place,
 * records the ad and queues its end-of-video job; act queues the player's answer; end clears the
 * ad, frees the place and tells the owner. Each show has a number that queued jobs carry, so a job
 * left over from one ad cannot touch the next. Owner callbacks run with mutex_ released, because
 * they may lock it again.
 */
#include "platform/sdk/stand_in_network.h"

#include <algorithm>

#include "platform/sdk/sdk_error.h"

namespace eng::sdk {

// Test and set in one atomic step, so two callers cannot both get the place.
bool FullScreenPlace::take() {
    bool expected = false;
    return taken_.compare_exchange_strong(expected, true);
}

void FullScreenPlace::release() { taken_ = false; }

bool FullScreenPlace::withinCap(double now, double capSeconds) const {
    // With a cap of 30 and a show at 100, a request at 129 is too soon and one at 130 is not. The
    // huge negative start value keeps the first show free of the cap.
    return capSeconds > 0 && now - lastCappedShow_ < capSeconds;
}

StandInNetwork::StandInNetwork(std::string name, const StandInSettings& settings, FrameMailbox& mailbox, FullScreenPlace& place)
    : name_(std::move(name)), settings_(settings), mailbox_(mailbox), place_(place) {}

void StandInNetwork::setFill(bool on) {
    std::lock_guard lock(mutex_);
    settings_.fill = on;
}

bool StandInNetwork::fill() const {
    std::lock_guard lock(mutex_);
    return settings_.fill;
}

void StandInNetwork::setCapSeconds(double seconds) {
    std::lock_guard lock(mutex_);
    settings_.interstitialCapSeconds = std::max(0.0, seconds);
}

bool StandInNetwork::capped() const {
    std::lock_guard lock(mutex_);
    return place_.withinCap(now(), settings_.interstitialCapSeconds);
}

void StandInNetwork::check(const char* call) const {
    if (!raiseErrors_) return;
    ++failedCalls_;
    throw SdkError("ad network " + name_ + ": " + call + " failed (errors are switched on)");
}

bool StandInNetwork::present(FullScreenAd ad, std::function<void(AdEnd, bool)> ended, std::function<void()> reachedEnd) {
    if (!place_.take()) return false;
    std::lock_guard lock(mutex_);
    ad.network = name_;
    ad.shownAt = now();
    // A rewarded video shown at 10 with rewardedSeconds 15 and skipAfterSeconds 5 can be skipped
    // from 15 and ends at 25. For other kinds all three times are shownAt plus closeAfterSeconds.
    ad.closableAt = ad.shownAt + (ad.kind == FullScreenKind::RewardedVideo ? settings_.rewardedSeconds : settings_.closeAfterSeconds);
    ad.endsAt = ad.closableAt;
    ad.skippableAt = ad.kind == FullScreenKind::RewardedVideo ? ad.shownAt + settings_.skipAfterSeconds : ad.closableAt;
    if (ad.kind != FullScreenKind::RewardedVideo) place_.noteCappedShow(ad.shownAt);
    showing_ = ad;
    ended_ = std::move(ended);
    const std::uint64_t show = ++shows_;
    thread_.at(ad.endsAt, [this, show, reachedEnd = std::move(reachedEnd)] {
        {
            std::lock_guard inner(mutex_);
            // The ad was closed before its end, or a later one is showing.
            if (!showing_ || shows_ != show) return;
            showing_->watched = true;
        }
        if (reachedEnd) reachedEnd();
    });
    // A player who closes every ad at once taps close as soon as it shows.
    if (closeAtOnce_) thread_.at(ad.shownAt, [this, show] { end(show, AdAction::Close); });
    return true;
}

bool StandInNetwork::act(AdAction action) {
    std::uint64_t show = 0;
    {
        std::lock_guard lock(mutex_);
        if (!showing_) return false;
        show = shows_;
    }
    // The network answers the tap on its own thread, in the next frame's settle.
    thread_.at(now(), [this, show, action] { end(show, action); });
    // True means the action was queued; the ad is still showing until the job runs.
    return true;
}

void StandInNetwork::end(std::uint64_t show, AdAction action) {
    std::function<void(AdEnd, bool)> ended;
    bool watched = false;
    FullScreenKind kind;
    {
        std::lock_guard lock(mutex_);
        // The first action to arrive ends the ad; a second one queued for the same show stops
        // here.
        if (!showing_ || shows_ != show) return;
        watched = showing_->watched;
        kind = showing_->kind;
        showing_.reset();
        ended = std::move(ended_);
    }
    // Freed before the owner hears of the end, so whatever that sets off can show another ad.
    place_.release();
    const bool rewarded = kind == FullScreenKind::RewardedVideo;
    AdEnd end = AdEnd::Closed;
    switch (action) {
        case AdAction::Finish: end = AdEnd::Finished; break;
        case AdAction::Skip: end = AdEnd::Skipped; break;
        case AdAction::Fail: end = AdEnd::Failed; break;
        // Closing a rewarded video counts as Finished once its end was reached and as Skipped
        // before that; other kinds report Closed.
        case AdAction::Close: end = !rewarded ? AdEnd::Closed : watched ? AdEnd::Finished : AdEnd::Skipped; break;
    }
    if (ended) ended(end, watched);
}

void StandInNetwork::addToScreen(AdScreen& screen) const {
    std::lock_guard lock(mutex_);
    screen.now = std::max(screen.now, now());
    // Written only when this network shows an ad, so the other network's entry is kept.
    if (showing_) screen.fullScreen = showing_;
    addBanners(screen);
}

}  // namespace eng::sdk
