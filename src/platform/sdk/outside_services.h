// The outside services the game talks to, owned by the engine: ad
// networks A and B, the remote configuration, the share plugin, the
// Android system classes (the API level), and the settings they were made
// from. The ad networks, the share plugin and the system classes are our
// local stand-ins; the remote configuration really asks over HTTP.
//
// Their events come from their own threads; deliverEvents(), at the start
// of every frame before any game code, settles the stand-in networks up to
// the frame's time and runs every event they posted, in order, on the
// frame loop. So the game's event handlers always run on the frame loop,
// before that frame's first-frame calls and updates.
#pragma once

#include <memory>

#include "platform/sdk/ad_screen.h"
#include "platform/sdk/desktop_api_level.h"
#include "platform/sdk/desktop_share.h"
#include "platform/sdk/frame_mailbox.h"
#include "platform/sdk/http_remote_config.h"
#include "platform/sdk/local_ad_network_a.h"
#include "platform/sdk/local_ad_network_b.h"
#include "platform/sdk/sdk_settings.h"

namespace eng {
class Log;
}

namespace eng::sdk {

// Made by the engine on first use, from settings.json; lives as long as the engine.
class OutsideServices {
public:
    OutsideServices(SdkSettings settings, Log& log);  // the API level rules and both networks are set up from the settings
    ~OutsideServices();  // the remote configuration's thread stops first, then the networks'

    AdNetworkA& adNetworkA() { return *networkA_; }  // network A as the game uses it
    AdNetworkB& adNetworkB() { return *networkB_; }  // network B as the game uses it
    AndroidClasses& androidClasses() { return android_; }  // where the game reads the API level
    RemoteConfig& remoteConfig() { return *remote_; }  // the remote configuration as the game uses it
    std::shared_ptr<SharePluginClass> openSharePlugin() { return share_.openClass(); }  // a fresh handle on every call
    const SdkSettings& settings() const { return settings_; }  // as read from settings.json
    FrameMailbox& mailbox() { return mailbox_; }  // where the stand-ins' events wait for the frame loop

    // The stand-ins themselves, for the window, scripts and tests.
    LocalAdNetworkA& standInA() { return *networkA_; }  // network A's stand-in: banners alive, the identifier given
    LocalAdNetworkB& standInB() { return *networkB_; }  // network B's stand-in: initialise count, fill and reload
    DesktopAndroidClasses& desktopAndroid() { return android_; }  // the API level rules' inputs (quality, renderer)
    HttpRemoteConfig& httpRemoteConfig() { return *remote_; }  // the address from the command line, waitIdle for tests
    DesktopShare& desktopShare() { return share_; }  // the clipboard hook and the texts shared

    void deliverEvents(double now);          // the frame loop, at the start of a frame
    AdScreen screen() const;                 // what the stand-ins show now
    bool act(AdAction action);               // on the full-screen ad; false when none is shown
    void setFill(bool on);                   // both networks; network B also loads what is not ready
    void setRaiseErrors(bool on);            // both networks: every call raises SdkError
    void setCapSeconds(double seconds);      // both networks' frequency cap; 0 turns it off
    void setCloseAtOnce(bool on);            // both networks: each full-screen ad closes in the frame after it shows
    bool fullScreenShown() const { return place_.taken(); }  // a full-screen ad covers the game now

private:
    SdkSettings settings_;           // as read, kept for settings()
    Log& log_;                       // an event handler that throws is logged here
    FrameMailbox mailbox_;           // both networks post into it
    FullScreenPlace place_;          // the one full-screen place both networks share
    DesktopAndroidClasses android_;  // the API level rules
    std::unique_ptr<LocalAdNetworkA> networkA_;  // made after the mailbox and the place it points at
    std::unique_ptr<LocalAdNetworkB> networkB_;  // the same
    DesktopShare share_;             // the share plugin's stand-in
    std::unique_ptr<HttpRemoteConfig> remote_;  // last: its thread stops first
};

}  // namespace eng::sdk
