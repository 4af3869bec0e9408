// Puts its object's camera in a widget's rectangle: a camera inset (the
// minimap) laid out by the canvas like any widget, so it keeps its place
// and shape at every screen size, and drawn only while that widget shows,
// so it hides with the display it belongs to (under the dialogs, say).
#pragma once

#include "platform/core/component.h"

namespace eng {

class SceneObject;

// Goes on a camera's object; the camera draws into Frame's rectangle while Frame shows.
class WidgetViewport : public Component {
public:
    SceneObject* Frame = nullptr;  // the widget whose rectangle the camera draws into

    void lateUpdate() override;    // just before drawing: the rectangle, and on or off with the widget
};

}  // namespace eng
