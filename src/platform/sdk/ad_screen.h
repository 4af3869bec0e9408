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

// What the player (or a script) does to the full-screen ad; the network answers in the next frame.
enum class AdAction {
    Finish,  // watch it to the end and close it
    Skip,    // the skip control (a rewarded video ends without its reward)
    Fail,    // the ad breaks off while showing
    Close,   // the close control: a rewarded video closed before its end counts as skipped
};

// The advertisement over the game, with the game-clock times its controls appear.
struct FullScreenAd {
    std::string network;        // "A" or "B"
    FullScreenKind kind = FullScreenKind::Interstitial;  // which controls the window draws on it
    std::string label;          // the ad unit or placement it came from
    double shownAt = 0;         // game clock
    double closableAt = 0;      // the close control shows from here (a rewarded video: its end)
    double skippableAt = 0;     // a rewarded video's skip control shows from here
    double endsAt = 0;          // a rewarded video's end; = closableAt for the others
    bool watched = false;       // a rewarded video has reached its end
};

// One visible banner that holds an ad, for the window to draw where it was asked for.
struct BannerOnScreen {
    std::string network;                    // "A": only network A has banners
    AdSize size = AdSize::Banner;           // as created
    AdPosition position = AdPosition::Top;  // as created
    std::string label;                      // the ad unit it came from
};

// One frame's picture of the stand-ins, made by OutsideServices::screen().
struct AdScreen {
    double now = 0;                          // game clock of the last settle
    std::vector<BannerOnScreen> banners;     // visible banners that hold an ad
    std::optional<FullScreenAd> fullScreen;  // the advertisement over the game
};

}  // namespace eng::sdk
