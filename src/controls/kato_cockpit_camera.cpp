/*
 * Registers the cockpit marker type, which adds nothing to its base class.
 */
#include "controls/kato_cockpit_camera.h"

#include "platform/core/component_type.h"

EXPORT_COMPONENT(KatoCockpitCamera, [](eng::TypeBuilder<KatoCockpitCamera>&) {});
