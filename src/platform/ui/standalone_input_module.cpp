#include "platform/ui/standalone_input_module.h"

#include "platform/core/component_type.h"

using eng::StandaloneInputModule;

EXPORT_COMPONENT(StandaloneInputModule, [](eng::TypeBuilder<StandaloneInputModule>&) {});
