// A first-time hint: a floating caption (the CaptionScript on `Caption`)
// that rides above the player's car at the moments it is meant for, until
// the player has won the level it teaches. The moment is when the car is
// within `showWithin` of one of `Places` (anywhere when there are none)
// and is, or is not, reversing as `Reverse` asks. Riding on the car keeps
// it in view whichever way the chase camera looks. In a frame where the
// caption's text would cover one of the `Avoid` widgets (the level's
// timer), it stays hidden.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class SceneObject;
}

class FirstTimeHint : public eng::Component {
public:
    eng::SceneObject* Caption = nullptr;      // designer setting: the object with the CaptionScript, shown and hidden here
    std::vector<eng::SceneObject*> Places;    // designer setting: where the hint is wanted
    float showWithin = 8;                     // designer setting: ground distance from a place, units
    int Reverse = 0;                          // designer setting: 1 only while the car reverses, -1 only while it does not, 0 either
    int Level = 1;                            // designer setting: learnt once "UnlockedLevel" is above this level
    std::vector<eng::SceneObject*> Avoid;     // designer setting: HUD widgets the caption must never cover
    eng::SceneObject* Player = nullptr;       // looked up each frame until found: tagged "Player"

    bool learnt = false;     // the level was won before this start: the hint never shows
    bool showing = false;    // the caption is up this frame

    // The screen box (top-left origin pixels) the text of a caption takes,
    // centred on the box the caption is drawn in: an estimate from the
    // text's length, as the overlay does not measure text.
    static eng::Rect textBox(const eng::Rect& captionBox, int characters, int fontSize);

    void start() override;       // reads the stored progress, caption hidden
    void lateUpdate() override;  // follows the car and decides

private:
    bool momentHolds() const;          // the car's place and gear
    bool coversAvoided() const;        // the caption's text over a HUD widget
    void show(bool on);
};
