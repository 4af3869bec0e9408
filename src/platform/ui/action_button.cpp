/*
 * On each update, a press of the named action is handed to the Button on the same object; without
 * such a component the press does nothing.
 */
#include "platform/ui/action_button.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/ui/button.h"

namespace eng {

void ActionButton::update() {
    if (!engine().input().actionPressed(action)) return;
    if (Button* button = gameObject().getComponent<Button>()) button->press();
}

}  // namespace eng

using eng::ActionButton;

EXPORT_COMPONENT(ActionButton, [](eng::TypeBuilder<ActionButton>& t) { t.field("action", &ActionButton::action); });
