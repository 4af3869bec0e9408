// Layout of widget objects. A widget's rectangle is placed inside its
// parent's: anchors are fractions of the parent rectangle (origin bottom
// left), offsets are canvas pixels added to the anchored corners.
//
//   rect.min = parent.min + anchorMin * parent.size + offsetMin * k
//   rect.max = parent.min + anchorMax * parent.size + offsetMax * k
//
// k is the canvas scale (screen height / the canvas's reference height)
// times the local scales above. Then the object's local position (x, y,
// canvas pixels) moves the rectangle and its local scale (x, y) scales it
// about the pivot, so animations of position and scale move widgets.
// Rotation is not part of the rectangle: screenAngle() gives it to the
// renderer, which turns the widget about its pivot.
//
// Objects without a RectTransform fill their parent's rectangle; the
// canvas object fills the screen.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class SceneObject;

class RectTransform : public Component {  // a widget's rectangle: anchors in the parent's rectangle plus pixel offsets
public:
    Vec2 anchorMin{0, 0};     // fractions of the parent rectangle
    Vec2 anchorMax{1, 1};  // the default anchors stretch over the whole parent
    Vec2 offsetMin{0, 0};     // canvas pixels
    Vec2 offsetMax{0, 0};  // from the anchorMax point
    Vec2 pivot{0.5f, 0.5f};   // fraction of the own rectangle; scaling and rotation centre
    bool backdrop = false;    // drawn under other widgets on purpose (a dialog's dimming, empty star slots): the layout check lets widgets overlap it and its children

    Rect screenRect() const;  // of this object, in screen pixels (bottom-left origin)
    // A centred box of a fixed size: anchors at one point, offsets of +-size/2.
    void setFixed(Vec2 anchor, Vec2 sizePixels, Vec2 shift = {0, 0});
};

// The rectangle of any object under a canvas, in screen pixels with the
// origin at the bottom left. Objects outside every canvas get the screen.
Rect screenRect(const SceneObject& object);
// Screen pixels per canvas pixel at this object (canvas scale times the
// local scales of the widget chain, x and y).
Vec2 screenScale(const SceneObject& object);
// The turn of the widget on screen in degrees, counter-clockwise, summed
// over the widget chain's local z rotations.
float screenAngle(const SceneObject& object);
// The rectangle of an object with a RectTransform as fractions of the
// screen from its top left (how overlay-drawn controls and camera insets
// place themselves), or nothing for an object without one.
std::optional<Rect> screenFractionsTopLeft(const SceneObject& object);
// Overlay (top-left origin) rectangle of a bottom-left one, and back.
Rect toTopLeft(const Rect& bottomLeft, int screenHeight);

}  // namespace eng
