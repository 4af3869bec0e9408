// A first-time hint: a line of advice (`Text`) shown at the moments it is
// meant for, until the player has won the level it teaches. The moment is
// when the car is within `showWithin` of one of `Places` (anywhere when
// there are none) and is, or is not, reversing as `Reverse` asks.
//
// Hints have a style of their own, apart from the level's captions: a
// larger light line on a dark band, at least kMinFontSize pixels high,
// placed on the screen where it covers neither the car, nor a caption,
// nor the parking marker, nor a widget of the display, nor one of the
// `Avoid` widgets; with no
// such place in a frame, it waits. `Caption` is an object of the scene
// shown while the hint is up (scripts and tests look at it).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class SceneObject;
}

class FirstTimeHint : public eng::Component {
public:
    std::string Text;                         // designer setting: the advice, one short line
    eng::SceneObject* Caption = nullptr;      // designer setting: shown while the hint is up, hidden otherwise
    std::vector<eng::SceneObject*> Places;    // designer setting: where the hint is wanted
    float showWithin = 8;                     // designer setting: ground distance from a place, units
    int Reverse = 0;                          // designer setting: 1 only while the car reverses, -1 only while it does not, 0 either
    int Level = 1;                            // designer setting: learnt once "UnlockedLevel" is above this level
    std::vector<eng::SceneObject*> Avoid;     // designer setting: HUD widgets the caption must never cover
    eng::SceneObject* Player = nullptr;       // looked up each frame until found: tagged "Player"

    bool learnt = false;     // the level was won before this start: the hint never shows
    bool showing = false;    // the caption is up this frame
    eng::Rect box;           // where the hint is drawn this frame, top-left origin pixels

    static constexpr int kMinFontSize = 16;  // pixels, whatever the screen
    static int fontSize(int screenWidth, int screenHeight);  // the hint's text size on this screen
    // The places a hint may take on this screen, best first (top-left origin pixels).
    static std::vector<eng::Rect> candidateBoxes(int screenWidth, int screenHeight, int characters);

    // The screen box (top-left origin pixels) the text of a caption takes,
    // centred on the box the caption is drawn in: an estimate from the
    // text's length, as the overlay does not measure text.
    static eng::Rect textBox(const eng::Rect& captionBox, int characters, int fontSize);

    void start() override;       // reads the stored progress, caption hidden
    void lateUpdate() override;  // decides and finds a clear place
    void onGUI() override;       // the hint, while it shows

private:
    bool momentHolds() const;          // the car's place and gear
    bool clearAt(const eng::Rect& candidate) const;  // covers neither car, caption nor widget
    bool carBox(eng::Rect& out) const;               // the car's box on the screen, top-left origin
    void show(bool on);
};
