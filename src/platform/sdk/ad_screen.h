// What the stand-in ad networks have on screen, for the window to draw and
// for scripts and tests to check: the visible banners and the one
// full-screen advertisement, if any. Also what a player (or a script) can
// do to a full-screen advertisement.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ad_network_a.h"

namespace eng::sdk {

enum class FullScreenKind { Interstitial, Video, RewardedVideo };  // network A's interstitial, network B's video, a rewarded video

enum class AdAction {
    Finish,  // watch it to the end and close it
    Skip,    // the skip control (a rewarded video ends without its reward)
    Fail,    // the ad breaks off while showing
    Close,   // the close control: a rewarded video closed before its end counts as skipped
};

struct FullScreenAd {
    std::string network;        // "A" or "B"
    FullScreenKind kind = FullScreenKind::Interstitial;
    std::string label;          // the ad unit or placement it came from
    double shownAt = 0;         // game clock
    double closableAt = 0;      // the close control shows from here (a rewarded video: its end)
    double skippableAt = 0;     // a rewarded video's skip control shows from here
    double endsAt = 0;          // a rewarded video's end; = closableAt for the others
    bool watched = false;       // a rewarded video has reached its end
};

struct BannerOnScreen {
    std::string network;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    std::string label;
};

struct AdScreen {
    double now = 0;                          // game clock of the last settle
    std::vector<BannerOnScreen> banners;     // visible banners that hold an ad
    std::optional<FullScreenAd> fullScreen;  // the advertisement over the game
};

}  // namespace eng::sdk
