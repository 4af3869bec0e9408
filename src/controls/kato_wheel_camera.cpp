/*
 * Registers the wheel marker type, which adds nothing to its base class.
 */
#include "controls/kato_wheel_camera.h"

#include "platform/core/component_type.h"

EXPORT_COMPONENT(KatoWheelCamera, [](eng::TypeBuilder<KatoWheelCamera>&) {});
