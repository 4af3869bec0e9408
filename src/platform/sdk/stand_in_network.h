// What the two stand-in ad networks share: their own thread, the frame
// mailbox their events travel through, the one full-screen place on the
// screen, the fill and error switches, and the life of a full-screen ad
// (shown, its end reached, closed by the player or a script).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sdk/ad_screen.h"
#include "platform/sdk/frame_mailbox.h"
#include "platform/sdk/stand_in_settings.h"
#include "platform/sdk/stand_in_thread.h"

namespace eng::sdk {

// The one advertisement that can cover the screen, shared by both networks.
class FullScreenPlace {
public:
    bool take();     // false when an ad already covers the screen
    void release();  // the ad left the screen: the next one may take the place
    bool taken() const { return taken_; }  // an ad covers the screen now
    // The frequency cap: when the last interstitial or plain video of either network was shown.
    void noteCappedShow(double at) { lastCappedShow_ = at; }
    bool withinCap(double now, double capSeconds) const;  // a show now would come too soon after the last one

private:
    std::atomic<bool> taken_{false};  // both networks' threads and the frame loop touch it
    std::atomic<double> lastCappedShow_{-1e300};  // network clock; none shown yet
};

// How a full-screen ad ended.
enum class AdEnd { Finished, Skipped, Failed, Closed };

// The base of both stand-ins: a network's state sits under mutex_, and its jobs run on its own thread.
class StandInNetwork {
public:
    StandInNetwork(std::string name, const StandInSettings& settings, FrameMailbox& mailbox, FullScreenPlace& place);  // name: "A" or "B"
    virtual ~StandInNetwork() = default;  // its thread stops with it; jobs not yet due are dropped

    void settle(double now) { thread_.settle(now); }      // the frame loop, at the start of a frame
    void setFill(bool on);                               // later loads fill, or fail with "No fill"
    bool fill() const;                                   // whether loads fill now
    void setCapSeconds(double seconds);                  // the frequency cap from now on; 0 turns it off
    // An interstitial or plain video asked for now would come within the cap: it answers not ready.
    bool capped() const;
    void setRaiseErrors(bool on) { raiseErrors_ = on; }  // every call raises SdkError (the game's catch-all paths)
    bool act(AdAction action);                           // a player's or script's action on this network's full-screen ad; false when it shows none
    // Every full-screen ad from now on closes in the frame after it shows, as
    // if a player tapped close at once (a rewarded video counts as skipped).
    void setCloseAtOnce(bool on) { closeAtOnce_ = on; }
    void addToScreen(AdScreen& screen) const;            // its visible banners and full-screen ad
    const StandInSettings& settings() const { return settings_; }  // as made, but for fill, which follows setFill
    int failedCalls() const { return failedCalls_; }     // calls that raised an error

protected:
    void check(const char* call) const;                  // raises SdkError while errors are switched on
    double now() const { return thread_.now(); }        // the network's game clock, as last settled
    void later(double seconds, std::function<void()> job) { thread_.at(now() + seconds, std::move(job)); }  // on the network's thread
    void post(std::function<void()> event) { mailbox_.post(std::move(event)); }                              // to the frame loop
    // Covers the screen with an ad (false when another covers it); ended runs on the network's thread.
    bool present(FullScreenAd ad, std::function<void(AdEnd, bool watched)> ended, std::function<void()> reachedEnd = {});
    virtual void addBanners(AdScreen&) const {}        // a network with banners adds its visible ones; under mutex_
    void end(std::uint64_t show, AdAction action);       // takes the ad of that show off the screen, if still there; on the thread

    mutable std::mutex mutex_;  // the network's state, shared by the frame loop and its thread
    const std::string name_;    // "A" or "B", as the screen and the error messages name it

private:
    StandInSettings settings_;  // fill changes under mutex_; the rest stays as made
    FrameMailbox& mailbox_;     // shared by both networks
    FullScreenPlace& place_;    // shared by both networks
    StandInThread thread_;      // runs this network's jobs, only while the frame loop settles it
    std::optional<FullScreenAd> showing_;  // this network's ad over the game, if any
    std::function<void(AdEnd, bool watched)> ended_;  // tells the ad's owner how it ended; run once, on the thread
    std::uint64_t shows_ = 0;   // counts presents, so the end-of-video job of an ad already closed does nothing
    std::atomic<bool> raiseErrors_{false};     // setRaiseErrors' switch, read without the mutex
    std::atomic<bool> closeAtOnce_{false};     // setCloseAtOnce's switch
    mutable std::atomic<int> failedCalls_{0};  // check() is const and counts too
};

}  // namespace eng::sdk
