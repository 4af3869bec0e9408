// The stand-in ad networks as a player sees them in the window: the top
// banner (320 x 50, top centre), the medium rectangle (300 x 250, bottom
// left) and a full-screen advertisement over the game, with its close
// control after a few seconds, or a rewarded video with its countdown, its
// skip control and, at the end, the reward and a close control. Sizes are
// in the networks' density-independent pixels: 720 window pixels high is 1.
//
// While a full-screen advertisement shows, the game gets no pointer,
// touch or Back key: a press on the ad's controls acts on the ad (through
// the network, which answers in the next frame); the Back key closes it
// once the close control shows.
#pragma once

#include <imgui.h>

#include "platform/core/math.h"
#include "platform/sdk/ad_screen.h"

namespace eng {
class Engine;
}

namespace eng::sdl {

class UiPainter;

// Holds nothing between frames: each call reads the networks' screen afresh.
class AdOverlay {
public:
    // Before the frame's buttons: handles presses on the ads and keeps them from the game.
    void takeInput(Engine& engine, int width, int height);
    // After the game's overlay: draws what the networks show.
    void draw(Engine& engine, UiPainter& painter, ImDrawList& list, int width, int height);

    // Where things are, in overlay pixels (top left, y down), for the drawing and the tests.
    static Rect bannerRect(const sdk::BannerOnScreen& banner, int width, int height);
    static Rect cardRect(int width, int height);        // the full-screen ad's card
    static Rect controlRect(int width, int height);     // its close or skip control, top right of the card
};

}  // namespace eng::sdl
