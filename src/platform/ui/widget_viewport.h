// Puts its object's camera in a widget's rectangle: a camera inset (the
// minimap) laid out by the canvas like any widget, so it keeps its place
// and shape at every screen size, and drawn only while that widget shows,
// so it hides with the display it belongs to (under the dialogs, say).
#pragma once

#include "platform/core/component.h"

namespace eng {

class Camera;
class SceneObject;

// Puts the camera's viewport on the widget's rectangle on screen, `border`
// canvas pixels in from each edge; leaves it while the screen has no size.
void fitCameraToWidget(Camera& camera, const SceneObject& widget, float border = 0);

// Goes on a camera's object; the camera draws into Frame's rectangle while Frame shows.
class WidgetViewport : public Component {
public:
    SceneObject* Frame = nullptr;  // the widget whose rectangle the camera draws into

    void lateUpdate() override;    // just before drawing: the rectangle, and on or off with the widget
};

}  // namespace eng
