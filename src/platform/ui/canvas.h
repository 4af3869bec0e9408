// The root of a tree of widgets, drawn over the 3D view in screen space.
// Canvases draw in sortOrder (higher on top, ties in scene order); inside
// a canvas, objects draw depth first, parents before children, earlier
// siblings first, so later objects are on top. A disabled Canvas hides its
// whole tree, nested canvases included.
//
// Sizes in the tree (offsets, font sizes) are canvas pixels of a screen
// referenceHeight pixels high, scaled to the real screen height. A canvas
// with a minimumWidth keeps at least that many canvas pixels across: on a
// screen narrower than that shape (a window or phone held upright) the
// scale follows the width instead, so corner-anchored widgets keep the
// gaps between them they have on the narrowest landscape screen.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace eng {

class Engine;
class SceneObject;

class Canvas : public Component {  // the root of a widget tree: lays its children out in screen pixels
public:
    int sortOrder = 0;  // canvases draw in rising order (higher on top), ties in scene order
    float referenceHeight = 720;  // 0: canvas pixels are screen pixels
    float minimumWidth = 0;       // canvas pixels the layout needs across; 0: scale by height alone

    float scaleFactor() const;    // screen pixels per canvas pixel

    // The canvas that lays out an object: the outermost Canvas above it
    // (itself included), or null.
    static Canvas* rootOf(const SceneObject& object);
    // Root canvases on active objects, enabled, in drawing order.
    static std::vector<Canvas*> inDrawOrder(Engine& engine);
    // Visits the canvas's active objects in drawing order, skipping the
    // trees of disabled canvases.
    void forEachInDrawOrder(const std::function<void(SceneObject&)>& visit) const;
};

}  // namespace eng
