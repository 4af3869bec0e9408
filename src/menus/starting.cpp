/*
 * Goes through WorldObjects once, in list order, and activates each entry that is not null.
 */
#include "menus/starting.h"

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"

void Starting::start() {
    for (eng::SceneObject* object : WorldObjects)
        if (object) object->setActive(true);
}

EXPORT_COMPONENT(Starting, [](eng::TypeBuilder<Starting>& t) { t.field("WorldObjects", &Starting::WorldObjects); });
