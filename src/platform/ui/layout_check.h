// The layout check: what a player sees of the widgets as rectangles, and
// where two of them overlap. Tests run it at several screen shapes.
//
// Allowed overlaps: a widget and its own children (a button's label), and
// anything with a backdrop (RectTransform::backdrop): a dialog's dimming,
// the grey star slots under the stars. A backdrop that covers the whole
// screen hides from the check what was drawn before it: the display under
// an open dialog is dimmed out of play.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class Engine;
class SceneObject;

// One visible thing on screen.
struct LayoutBox {
    std::string name;                   // the object's path
    Rect rect;                          // screen pixels, bottom-left origin
    const SceneObject* owner = nullptr; // the widget it belongs to (for the parent and child rule)
    bool backdrop = false;              // overlaps with it are intended
};

// Two boxes that overlap.
struct LayoutOverlap {
    std::string first, second;          // the two boxes' names (object paths)
    Rect overlap;                       // their common rectangle
};

// The object's path from its root, "A/B/C".
std::string pathOf(const SceneObject& object);
// Visible canvas widgets in drawing order (images not fully transparent,
// texts with something to show, on active objects under enabled canvases),
// then camera insets: enabled cameras drawing into part of the screen, owned
// by the widget they follow (WidgetViewport) when they follow one.
std::vector<LayoutBox> visibleLayout(Engine& engine);
// Whether a screen rectangle (bottom-left origin) meets a visible widget
// or camera inset: labels floating over the world keep out of the display.
bool overlapsVisibleWidget(Engine& engine, const Rect& rect);
// The box of any widget object (an overlay-drawn control placed by its RectTransform).
LayoutBox boxOf(const SceneObject& object);
// Pairs that overlap by more than tolerance pixels both ways, apart from the allowed ones.
std::vector<LayoutOverlap> findOverlaps(const std::vector<LayoutBox>& boxes, float tolerance = 0.5f);
// Boxes reaching out of a screen of this size by more than tolerance pixels.
std::vector<std::string> offScreen(const std::vector<LayoutBox>& boxes, int width, int height, float tolerance = 0.5f);

}  // namespace eng
