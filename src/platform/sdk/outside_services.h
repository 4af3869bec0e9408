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

class OutsideServices {
public:
    OutsideServices(SdkSettings settings, Log& log);
    ~OutsideServices();

    AdNetworkA& adNetworkA() { return *networkA_; }
    AdNetworkB& adNetworkB() { return *networkB_; }
    AndroidClasses& androidClasses() { return android_; }
    RemoteConfig& remoteConfig() { return *remote_; }
    std::shared_ptr<SharePluginClass> openSharePlugin() { return share_.openClass(); }
    const SdkSettings& settings() const { return settings_; }
    FrameMailbox& mailbox() { return mailbox_; }

    // The stand-ins themselves, for the window, scripts and tests.
    LocalAdNetworkA& standInA() { return *networkA_; }
    LocalAdNetworkB& standInB() { return *networkB_; }
    DesktopAndroidClasses& desktopAndroid() { return android_; }
    HttpRemoteConfig& httpRemoteConfig() { return *remote_; }
    DesktopShare& desktopShare() { return share_; }

    void deliverEvents(double now);          // the frame loop, at the start of a frame
    AdScreen screen() const;                 // what the stand-ins show now
    bool act(AdAction action);               // on the full-screen ad; false when none is shown
    void setFill(bool on);                   // both networks
    void setRaiseErrors(bool on);            // both networks

private:
    SdkSettings settings_;
    Log& log_;
    FrameMailbox mailbox_;
    FullScreenPlace place_;
    DesktopAndroidClasses android_;
    std::unique_ptr<LocalAdNetworkA> networkA_;
    std::unique_ptr<LocalAdNetworkB> networkB_;
    DesktopShare share_;
    std::unique_ptr<HttpRemoteConfig> remote_;  // last: its thread stops first
};

}  // namespace eng::sdk
