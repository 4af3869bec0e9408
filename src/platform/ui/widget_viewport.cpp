/*
 * Copies a widget's screen rectangle into the viewport of the camera on the same object at each
 * late update, and switches that camera with the widget's visibility.
 */
#include "platform/ui/widget_viewport.h"

#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace eng {

void WidgetViewport::lateUpdate() {
    Camera* camera = gameObject().getComponent<Camera>();
    if (!camera) return;
    const bool shows = Frame && !Frame->destroyed() && Frame->activeInHierarchy();
    if (camera->enabled() != shows) camera->setEnabled(shows);
    if (!shows) return;
    // The floor of 1 avoids dividing by a zero screen size.
    const float w = static_cast<float>(std::max(1, engine().screenWidth()));
    const float h = static_cast<float>(std::max(1, engine().screenHeight()));
    const Rect r = screenRect(*Frame);
    // Pixels become fractions of the screen: x 960 on a 1920 wide screen gives 0.5.
    camera->rect = {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace eng

using eng::WidgetViewport;

EXPORT_COMPONENT(WidgetViewport, [](eng::TypeBuilder<WidgetViewport>& t) { t.field("Frame", &WidgetViewport::Frame); });
