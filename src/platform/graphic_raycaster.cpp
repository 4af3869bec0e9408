/*
 * Passes GraphicRaycaster to the component export macro with an empty builder callback.
 */
#include "platform/graphic_raycaster.h"

#include "platform/component_type.h"

using eng::GraphicRaycaster;

EXPORT_COMPONENT(GraphicRaycaster, [](eng::TypeBuilder<GraphicRaycaster>&) {});
