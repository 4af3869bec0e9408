/*
 * Draws the ads the outside services report and, while a full-screen ad shows, takes the frame's
 * input for it. Both entry points work on their own copy of the AdScreen snapshot, and the
 * player's choice goes back through act(). Drawing and hit testing share the rectangle functions,
 * so a control answers where it is painted. Rectangles are in pixels, with y growing downward from
 * the top left corner; sizes inside them are design units multiplied by density().
 */
#include "platform/sdl/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/sdk/outside_services.h"
#include "platform/sdl/ui_painter.h"

namespace eng::sdl {

namespace {

// Pixels per design unit: 1 at a height of 720, 1.5 at 1080, and held at 0.5 from 360 down so that
// small windows keep usable sizes.
float density(int height) { return std::max(0.5f, static_cast<float>(height) / 720.0f); }

ImVec2 at(float x, float y) { return ImVec2(x, y); }

void box(ImDrawList& list, const Rect& r, Color c, float rounding = 0) {
    list.AddRectFilled(at(r.x, r.y), at(r.x + r.width, r.y + r.height), UiPainter::packColor(c), rounding);
}

void text(UiPainter& painter, ImDrawList& list, const Rect& r, const std::string& s, int size, Color c,
          TextAlign align = TextAlign::MiddleCenter, bool bold = false) {
    TextStyle style;
    // Sizes arrive scaled and cut to whole pixels: at density 0.5 the badge's 11 units become 5,
    // which this floor raises to 8.
    style.fontSize = std::max(8, size);
    style.color = c;
    style.alignment = align;
    style.bold = bold;
    style.wordWrap = true;
    painter.textBox(list, r, s, style);
}

const char* networkName(const std::string& network) { return network == "A" ? "Plumo Ads" : "Vexa Ads"; }

// A little road scene: the picture every stand-in ad shows.
void picture(ImDrawList& list, const Rect& r) {
    // All parts are fractions of r, so one scene fits both the banner's 60-unit thumbnail and the
    // full-screen card. Later shapes cover earlier ones, so the order counts: background, car
    // body, cabin, window, wheels.
    box(list, {r.x, r.y, r.width, r.height * 0.6f}, {0.38f, 0.66f, 0.93f, 1});
    box(list, {r.x, r.y + r.height * 0.6f, r.width, r.height * 0.4f}, {0.25f, 0.27f, 0.3f, 1});
    list.AddCircleFilled(at(r.x + r.width * 0.8f, r.y + r.height * 0.22f), r.height * 0.1f,
                         UiPainter::packColor({1, 0.86f, 0.3f, 1}));
    for (int i = 0; i < 4; ++i)
        box(list, {r.x + r.width * (0.05f + 0.25f * i), r.y + r.height * 0.78f, r.width * 0.12f, r.height * 0.03f},
            {0.95f, 0.95f, 0.9f, 1});
    const float w = r.width * 0.34f, h = r.height * 0.14f, x = r.x + r.width * 0.3f, y = r.y + r.height * 0.55f;
    box(list, {x, y, w, h}, {0.86f, 0.16f, 0.18f, 1}, h * 0.3f);
    box(list, {x + w * 0.22f, y - h * 0.7f, w * 0.5f, h * 0.8f}, {0.72f, 0.1f, 0.14f, 1}, h * 0.3f);
    box(list, {x + w * 0.3f, y - h * 0.55f, w * 0.34f, h * 0.5f}, {0.75f, 0.88f, 0.98f, 1}, h * 0.15f);
    for (float wx : {x + w * 0.2f, x + w * 0.8f})
        list.AddCircleFilled(at(wx, y + h), h * 0.45f, UiPainter::packColor({0.08f, 0.08f, 0.08f, 1}));
}

void adBadge(UiPainter& painter, ImDrawList& list, float x, float y, float d) {
    box(list, {x, y, 26 * d, 16 * d}, {1, 0.76f, 0.1f, 1}, 3 * d);
    text(painter, list, {x, y, 26 * d, 16 * d}, "Ad", static_cast<int>(11 * d), {0.1f, 0.1f, 0.1f, 1}, TextAlign::MiddleCenter, true);
}

// Two fixed layouts, chosen by size. In the 320 by 50 strip the columns run from the left in
// design units: badge 4 to 30, picture 34 to 94, texts 100 to 240, button 248 to 312. Widening one
// means moving the next.
void drawBanner(UiPainter& painter, ImDrawList& list, const sdk::BannerOnScreen& b, const Rect& r, float d) {
    box(list, r, {0.97f, 0.97f, 0.98f, 1});
    list.AddRect(at(r.x, r.y), at(r.x + r.width, r.y + r.height), UiPainter::packColor({0.6f, 0.62f, 0.66f, 1}));
    adBadge(painter, list, r.x + 4 * d, r.y + 4 * d, d);
    if (b.size == sdk::AdSize::Banner) {
        picture(list, {r.x + 34 * d, r.y + 5 * d, 60 * d, r.height - 10 * d});
        text(painter, list, {r.x + 100 * d, r.y + 3 * d, 140 * d, r.height * 0.55f}, "Drive the new Roadster",
             static_cast<int>(14 * d), {0.1f, 0.12f, 0.16f, 1}, TextAlign::MiddleLeft, true);
        text(painter, list, {r.x + 100 * d, r.y + r.height * 0.55f, 140 * d, r.height * 0.4f},
             std::string(networkName(b.network)) + " · " + b.label, static_cast<int>(10 * d), {0.35f, 0.37f, 0.42f, 1},
             TextAlign::UpperLeft);
        const Rect cta{r.x + r.width - 72 * d, r.y + 11 * d, 64 * d, r.height - 22 * d};
        box(list, cta, {0.1f, 0.45f, 0.9f, 1}, 4 * d);
        text(painter, list, cta, "INSTALL", static_cast<int>(12 * d), {1, 1, 1, 1}, TextAlign::MiddleCenter, true);
        return;
    }
    text(painter, list, {r.x + 34 * d, r.y + 2 * d, r.width - 40 * d, 20 * d}, "Advertisement · 300 x 250",
         static_cast<int>(11 * d), {0.35f, 0.37f, 0.42f, 1}, TextAlign::MiddleLeft);
    picture(list, {r.x + 8 * d, r.y + 26 * d, r.width - 16 * d, 130 * d});
    text(painter, list, {r.x + 8 * d, r.y + 160 * d, r.width - 16 * d, 26 * d}, "Roadster GT: park like a pro",
         static_cast<int>(16 * d), {0.1f, 0.12f, 0.16f, 1}, TextAlign::MiddleLeft, true);
    text(painter, list, {r.x + 8 * d, r.y + 186 * d, r.width - 16 * d, 18 * d},
         std::string(networkName(b.network)) + " · " + b.label, static_cast<int>(10 * d), {0.35f, 0.37f, 0.42f, 1},
         TextAlign::MiddleLeft);
    const Rect cta{r.x + 8 * d, r.y + r.height - 40 * d, r.width - 16 * d, 32 * d};
    box(list, cta, {0.1f, 0.45f, 0.9f, 1}, 4 * d);
    text(painter, list, cta, "INSTALL NOW", static_cast<int>(14 * d), {1, 1, 1, 1}, TextAlign::MiddleCenter, true);
}

// Rounds up, so a countdown does not read 0 while time is left: 2.1 gives 3, 0.2 gives 1, and a
// negative rest gives 0.
std::string secondsText(double s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s)))); }

// Painted back to front: dimmed screen, card, picture, then the controls that fit the kind and the
// moment. The time tests mirror those in takeInput; change both together, or a control shows while
// taps on it do nothing.
void drawFullScreen(UiPainter& painter, ImDrawList& list, const sdk::FullScreenAd& ad, double now, int width, int height) {
    const float d = density(height);
    box(list, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.02f, 0.03f, 0.05f, 0.94f});
    const Rect card = AdOverlay::cardRect(width, height);
    box(list, card, {0.97f, 0.97f, 0.98f, 1}, 10 * d);
    adBadge(painter, list, card.x + 14 * d, card.y + 14 * d, d);
    const bool rewarded = ad.kind == sdk::FullScreenKind::RewardedVideo;
    const char* kind = rewarded ? "Rewarded video" : ad.kind == sdk::FullScreenKind::Video ? "Video" : "Interstitial";
    text(painter, list, {card.x + 48 * d, card.y + 10 * d, card.width * 0.6f, 24 * d},
         std::string("Advertisement · ") + networkName(ad.network) + " · " + kind + " · " + ad.label, static_cast<int>(14 * d),
         {0.35f, 0.37f, 0.42f, 1}, TextAlign::MiddleLeft);
    const Rect pic{card.x + 24 * d, card.y + 48 * d, card.width - 48 * d, card.height * 0.58f};
    picture(list, pic);
    text(painter, list, {card.x + 24 * d, pic.y + pic.height + 8 * d, card.width - 48 * d, 40 * d},
         "Roadster GT: the city is your parking lot", static_cast<int>(28 * d), {0.1f, 0.12f, 0.16f, 1},
         TextAlign::MiddleCenter, true);

    const Rect control = AdOverlay::controlRect(width, height);
    const Rect bottom{card.x + 24 * d, card.y + card.height - 64 * d, card.width - 48 * d, 44 * d};
    if (!rewarded) {
        if (now >= ad.closableAt) {
            list.AddCircleFilled(at(control.center().x, control.center().y), control.width * 0.5f,
                                 UiPainter::packColor({0.15f, 0.15f, 0.18f, 1}));
            text(painter, list, control, "X", static_cast<int>(20 * d), {1, 1, 1, 1}, TextAlign::MiddleCenter, true);
        } else {
            text(painter, list, {control.x - 80 * d, control.y, control.width + 80 * d, control.height},
                 "Close in " + secondsText(ad.closableAt - now), static_cast<int>(16 * d), {0.35f, 0.37f, 0.42f, 1},
                 TextAlign::MiddleRight);
        }
        box(list, bottom, {0.1f, 0.45f, 0.9f, 1}, 6 * d);
        text(painter, list, bottom, "INSTALL NOW", static_cast<int>(20 * d), {1, 1, 1, 1}, TextAlign::MiddleCenter, true);
        return;
    }
    // The rewarded video: how far it has run, and what the player gets.
    const double length = std::max(1e-3, ad.endsAt - ad.shownAt);
    // The floor under length keeps a video of zero seconds from dividing by zero. Shown at 100 and
    // ending at 110, the bar stands at 0.4 when now is 104.
    const float done = static_cast<float>(std::clamp((now - ad.shownAt) / length, 0.0, 1.0));
    const Rect bar{bottom.x, bottom.y - 16 * d, bottom.width, 8 * d};
    box(list, bar, {0.82f, 0.84f, 0.88f, 1}, 4 * d);
    box(list, {bar.x, bar.y, bar.width * (ad.watched ? 1.0f : done), bar.height}, {0.1f, 0.7f, 0.35f, 1}, 4 * d);
    // The network's own job sets watched, so that flag and not the clock decides when the reward
    // is announced.
    if (ad.watched) {
        box(list, bottom, {0.1f, 0.7f, 0.35f, 1}, 6 * d);
        text(painter, list, bottom, "Reward earned! Close the video to collect it", static_cast<int>(20 * d), {1, 1, 1, 1},
             TextAlign::MiddleCenter, true);
        list.AddCircleFilled(at(control.center().x, control.center().y), control.width * 0.5f,
                             UiPainter::packColor({0.15f, 0.15f, 0.18f, 1}));
        text(painter, list, control, "X", static_cast<int>(20 * d), {1, 1, 1, 1}, TextAlign::MiddleCenter, true);
        return;
    }
    text(painter, list, bottom, "Reward in " + secondsText(ad.endsAt - now) + " s", static_cast<int>(22 * d),
         {0.1f, 0.12f, 0.16f, 1}, TextAlign::MiddleCenter, true);
    if (now >= ad.skippableAt) {
        // Reaches 70 units further left than the close control; takeInput builds the same
        // rectangle for its hit test.
        const Rect skip{control.x - 70 * d, control.y, control.width + 70 * d, control.height};
        box(list, skip, {0.15f, 0.15f, 0.18f, 1}, 6 * d);
        text(painter, list, skip, "Skip (no reward)", static_cast<int>(14 * d), {1, 1, 1, 1}, TextAlign::MiddleCenter, true);
    }
}

}  // namespace

// The strip goes to the bottom left for any position but Top, the larger box to the top centre for
// any but BottomLeft. At 1280 by 720 the strip sits at x 480 on top, or at y 670 below.
Rect AdOverlay::bannerRect(const sdk::BannerOnScreen& banner, int width, int height) {
    const float d = density(height);
    if (banner.size == sdk::AdSize::Banner) {
        const float w = 320 * d, h = 50 * d;
        const float x = (static_cast<float>(width) - w) * 0.5f;
        return banner.position == sdk::AdPosition::Top ? Rect{x, 0, w, h} : Rect{0, static_cast<float>(height) - h, w, h};
    }
    const float w = 300 * d, h = 250 * d;
    return banner.position == sdk::AdPosition::BottomLeft ? Rect{0, static_cast<float>(height) - h, w, h}
                                                          : Rect{(static_cast<float>(width) - w) * 0.5f, 0, w, h};
}

// Centred, with margins of 7 percent at the sides and 6 percent above and below: 1280 by 720 gives
// about 1101 by 634 at (90, 43).
Rect AdOverlay::cardRect(int width, int height) {
    const float w = static_cast<float>(width) * 0.86f, h = static_cast<float>(height) * 0.88f;
    return {(static_cast<float>(width) - w) * 0.5f, (static_cast<float>(height) - h) * 0.5f, w, h};
}

// A 36-unit square, 12 units in from the card's right edge and 10 below its top.
Rect AdOverlay::controlRect(int width, int height) {
    const float d = density(height);
    const Rect card = cardRect(width, height);
    return {card.x + card.width - 48 * d, card.y + 10 * d, 36 * d, 36 * d};
}

// Call it before the game reads the frame's input, or a tap on the ad reaches the game too.
// Without a full-screen ad it returns at once and leaves the input alone, so banners take no taps
// here.
void AdOverlay::takeInput(Engine& engine, int width, int height) {
    const sdk::AdScreen screen = engine.outside().screen();
    if (!screen.fullScreen) return;
    const sdk::FullScreenAd& ad = *screen.fullScreen;
    Input& in = engine.input();
    const Vec2 p = in.pointerPosition();
    // The pointer's y counts up from the bottom, the rectangles down from the top: 650 in a window
    // 720 high becomes 70.
    const Vec2 topDown{p.x, static_cast<float>(height) - p.y};
    const Rect control = controlRect(width, height);
    const float d = density(height);
    const bool rewarded = ad.kind == sdk::FullScreenKind::RewardedVideo;
    if (in.pointerReleased(0)) {
        // Tested before Close because the skip area contains the close control: a tap there on an
        // unwatched rewarded video means Skip.
        if (rewarded && !ad.watched && screen.now >= ad.skippableAt &&
            Rect{control.x - 70 * d, control.y, control.width + 70 * d, control.height}.contains(topDown))
            engine.outside().act(sdk::AdAction::Skip);
        else if (screen.now >= ad.closableAt && control.contains(topDown))
            engine.outside().act(sdk::AdAction::Close);
    }
    // Back does not skip a rewarded video; before closableAt it has no effect on the ad.
    if (in.backReleased() && screen.now >= ad.closableAt) engine.outside().act(sdk::AdAction::Close);
    // The ad covers the game: nothing of this frame's pointer, touches or keys reaches it.
    in.setTouches({});
    in.endFrame();
}

void AdOverlay::draw(Engine& engine, UiPainter& painter, ImDrawList& list, int width, int height) {
    const sdk::AdScreen screen = engine.outside().screen();
    // Banners go first so that a full-screen ad covers them.
    for (const sdk::BannerOnScreen& b : screen.banners) drawBanner(painter, list, b, bannerRect(b, width, height), density(height));
    if (screen.fullScreen) drawFullScreen(painter, list, *screen.fullScreen, screen.now, width, height);
}

}  // namespace eng::sdl
