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
    void release();
    bool taken() const { return taken_; }

private:
    std::atomic<bool> taken_{false};
};

// How a full-screen ad ended.
enum class AdEnd { Finished, Skipped, Failed, Closed };

class StandInNetwork {
public:
    StandInNetwork(std::string name, const StandInSettings& settings, FrameMailbox& mailbox, FullScreenPlace& place);
    virtual ~StandInNetwork() = default;

    void settle(double now) { thread_.settle(now); }      // the frame loop, at the start of a frame
    void setFill(bool on);                               // later loads fill, or fail with "No fill"
    bool fill() const;
    void setRaiseErrors(bool on) { raiseErrors_ = on; }  // every call raises SdkError (the game's catch-all paths)
    bool act(AdAction action);                           // a player's or script's action on this network's full-screen ad; false when it shows none
    void addToScreen(AdScreen& screen) const;            // its visible banners and full-screen ad
    const StandInSettings& settings() const { return settings_; }
    int failedCalls() const { return failedCalls_; }     // calls that raised an error

protected:
    void check(const char* call) const;                  // raises SdkError while errors are switched on
    double now() const { return thread_.now(); }
    void later(double seconds, std::function<void()> job) { thread_.at(now() + seconds, std::move(job)); }  // on the network's thread
    void post(std::function<void()> event) { mailbox_.post(std::move(event)); }                              // to the frame loop
    // Covers the screen with an ad (false when another covers it); ended runs on the network's thread.
    bool present(FullScreenAd ad, std::function<void(AdEnd, bool watched)> ended, std::function<void()> reachedEnd = {});
    virtual void addBanners(AdScreen&) const {}

    mutable std::mutex mutex_;  // the network's state, shared by the frame loop and its thread
    const std::string name_;

private:
    StandInSettings settings_;
    FrameMailbox& mailbox_;
    FullScreenPlace& place_;
    StandInThread thread_;
    std::optional<FullScreenAd> showing_;
    std::function<void(AdEnd, bool watched)> ended_;
    std::uint64_t shows_ = 0;
    std::atomic<bool> raiseErrors_{false};
    mutable std::atomic<int> failedCalls_{0};
};

}  // namespace eng::sdk
