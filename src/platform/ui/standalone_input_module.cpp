/*
 * Exposes the keyboard switch and the first-selected button as named fields; the component only
 * holds these settings.
 */
#include "platform/ui/standalone_input_module.h"

#include "platform/core/component_type.h"
#include "platform/ui/button.h"

using eng::StandaloneInputModule;

EXPORT_COMPONENT(StandaloneInputModule, [](eng::TypeBuilder<StandaloneInputModule>& t) {
    t.field("keyboardNavigation", &StandaloneInputModule::keyboardNavigation);
    t.field("firstSelected", &StandaloneInputModule::firstSelected);
});
