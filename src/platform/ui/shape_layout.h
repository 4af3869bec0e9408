// A second place for a widget on screens of another shape. While the
// screen's width over its height is below maxAspect (1: held upright; 1.34:
// 4:3 and narrower) the widget is laid out with these anchors and offsets
// instead of its RectTransform's; position and scale animations still move
// it from there. Of several on one object, the one with the smallest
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

    bool holds(int screenWidth, int screenHeight) const;
    // The placement for the object on this screen, or null when its own
    // RectTransform's holds.
    static const ShapeLayout* placementFor(const SceneObject& object, int screenWidth, int screenHeight);
};

}  // namespace eng
