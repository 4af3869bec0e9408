/*
 * Registers GraphicRaycaster, a marker component without fields of its own.
 */
#include "platform/ui/graphic_raycaster.h"

#include "platform/core/component_type.h"

using eng::GraphicRaycaster;

EXPORT_COMPONENT(GraphicRaycaster, [](eng::TypeBuilder<GraphicRaycaster>&) {});
