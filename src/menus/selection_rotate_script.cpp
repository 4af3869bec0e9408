/*
 * Passes a fixed step to rotate() on each update, unscaled by elapsed time.
 */
#include "menus/selection_rotate_script.h"

#include "platform/core/component_type.h"
#include "platform/core/transform.h"

void SelectionRotateScript::update() { transform().rotate({0, 1, 0}); }

EXPORT_COMPONENT(SelectionRotateScript, [](eng::TypeBuilder<SelectionRotateScript>&) {});
