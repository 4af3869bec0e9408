// How a stand-in ad network behaves, from the settings file: how long a
// load takes, whether ads fill, how long a full-screen ad stays before it
// can be closed, how long a rewarded video runs, and how often an
// interstitial may come.
#pragma once

namespace eng::sdk {

// One per network; fill may change while the game runs, the rest stays as read.
struct StandInSettings {
    double loadSeconds = 0.5;        // from a load call to its loaded or failed event (game clock)
    bool fill = true;                // false: every load fails with "No fill"
    double closeAfterSeconds = 3;    // an interstitial's close control appears after this
    double rewardedSeconds = 10;     // a rewarded video's length; the reward comes at its end
    double skipAfterSeconds = 2;     // a rewarded video's skip control appears after this
    // At most one interstitial or plain video in this many seconds, counted
    // from the last one either network showed; 0 turns the cap off. Rewarded
    // videos are never capped and do not count.
    double interstitialCapSeconds = 60;
};

}  // namespace eng::sdk
