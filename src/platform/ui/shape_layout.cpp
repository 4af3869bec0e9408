#include "platform/ui/shape_layout.h"

#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"

namespace eng {

bool ShapeLayout::holds(int screenWidth, int screenHeight) const {
    return screenHeight > 0 && static_cast<float>(screenWidth) < maxAspect * static_cast<float>(screenHeight);
}

const ShapeLayout* ShapeLayout::placementFor(const SceneObject& object, int screenWidth, int screenHeight) {
    const ShapeLayout* best = nullptr;
    for (const ShapeLayout* s : object.getComponents<ShapeLayout>())
        if (s->enabled() && s->holds(screenWidth, screenHeight) && (!best || s->maxAspect < best->maxAspect)) best = s;
    return best;
}

float ShapeLayout::growIn(float parentWidth, float parentScale) const {
    if (growToWidth <= 0) return 1.0f;
    const float width = (anchorMax.x - anchorMin.x) * parentWidth + (offsetMax.x - offsetMin.x) * parentScale;
    return width > 0 ? std::max(1.0f, growToWidth * parentWidth / width) : 1.0f;
}

}  // namespace eng

using eng::ShapeLayout;

EXPORT_COMPONENT(ShapeLayout, [](eng::TypeBuilder<ShapeLayout>& t) {
    t.field("maxAspect", &ShapeLayout::maxAspect);
    t.field("anchorMin", &ShapeLayout::anchorMin);
    t.field("anchorMax", &ShapeLayout::anchorMax);
    t.field("offsetMin", &ShapeLayout::offsetMin);
    t.field("offsetMax", &ShapeLayout::offsetMax);
    t.field("growToWidth", &ShapeLayout::growToWidth);
});
