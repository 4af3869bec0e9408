/*
 * Registers StandaloneInputModule as a component; its builder callback adds nothing.
 */
#include "platform/standalone_input_module.h"

#include "platform/component_type.h"

using eng::StandaloneInputModule;

EXPORT_COMPONENT(StandaloneInputModule, [](eng::TypeBuilder<StandaloneInputModule>&) {});
