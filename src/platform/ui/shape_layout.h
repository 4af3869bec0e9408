// A second place for a widget on screens of another shape. While the
// screen's width over its height is below maxAspect (1: held upright; 1.34:
// 4:3 and narrower) the widget is laid out with these anchors and offsets
// instead of its RectTransform's; position and scale animations still move
// it from there. With growToWidth the widget and everything in it (offsets,
// font sizes, children) grow until it spans that fraction of its parent's
// width, never shrinking: a dialog laid out for landscape reads too small
// on a screen held upright, whatever canvas it is on. Of several on one object, the one with the smallest
// maxAspect that holds wins, so an upright place refines a 4:3 one.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class SceneObject;

class ShapeLayout : public Component {  // another anchors-and-offsets placement for narrower screens
public:
    float maxAspect = 1.0f;  // width / height below which this placement holds
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};
    float growToWidth = 0;  // fraction of the parent's width; 0 keeps the canvas's size

    bool holds(int screenWidth, int screenHeight) const;
    // How much the widget and its contents grow in a parent this wide
    // (screen pixels) at this scale (screen pixels per canvas pixel): 1 or more.
    float growIn(float parentWidth, float parentScale) const;
    // The placement for the object on this screen, or null when its own
    // RectTransform's holds.
    static const ShapeLayout* placementFor(const SceneObject& object, int screenWidth, int screenHeight);
};

}  // namespace eng
