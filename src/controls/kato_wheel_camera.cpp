#include "controls/kato_wheel_camera.h"

#include "platform/component_type.h"

EXPORT_COMPONENT(KatoWheelCamera, [](eng::TypeBuilder<KatoWheelCamera>&) {});
