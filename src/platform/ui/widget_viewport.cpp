/*
 * Turns a widget's on-screen rectangle into a camera viewport once per late update, after first
 * matching the camera's enabled state to whether the widget shows.
 */
#include "platform/ui/widget_viewport.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace eng {

void fitCameraToWidget(Camera& camera, const SceneObject& widget, float border) {
    const float w = static_cast<float>(widget.engine().screenWidth());
    const float h = static_cast<float>(widget.engine().screenHeight());
    if (w <= 0 || h <= 0) return;
    const Rect r = screenRect(widget);
    const Vec2 inset = screenScale(widget) * border;
    // The viewport is in fractions of the screen and the border comes off both sides: on a screen
    // 1000 pixels wide, a widget at x 700 and 200 wide with an inset of 10 gives x 0.71 and width
    // 0.18.
    camera.rect = {(r.x + inset.x) / w, (r.y + inset.y) / h, (r.width - 2 * inset.x) / w, (r.height - 2 * inset.y) / h};
}

void WidgetViewport::lateUpdate() {
    Camera* camera = gameObject().getComponent<Camera>();
    if (!camera) return;
    const bool shows = Frame && !Frame->destroyed() && Frame->activeInHierarchy();
    if (camera->enabled() != shows) camera->setEnabled(shows);
    if (shows) fitCameraToWidget(*camera, *Frame);
}

}  // namespace eng

using eng::WidgetViewport;

EXPORT_COMPONENT(WidgetViewport, [](eng::TypeBuilder<WidgetViewport>& t) { t.field("Frame", &WidgetViewport::Frame); });
