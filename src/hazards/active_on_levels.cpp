/*
 * Tests the stored level against the list once, in start, and leaves the object alone on a match.
 */
#include "hazards/active_on_levels.h"

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/store/progress_store.h"

void ActiveOnSpecificLevels::start() {
    const int level = engine().store().getInt(keys::level);
    // The loop can only raise IsActive, so a registered value already true keeps the object on
    // whatever the list holds, even when it is empty.
    for (const int entry : SpecificLevels)
        if (entry == level) IsActive = true;
    // Nothing switches the object on again: it is gone for this scene.
    if (!IsActive) gameObject().setActive(false);
}

EXPORT_COMPONENT(ActiveOnSpecificLevels, [](eng::TypeBuilder<ActiveOnSpecificLevels>& t) {
    t.field("SpecificLevels", &ActiveOnSpecificLevels::SpecificLevels);
    t.field("IsActive", &ActiveOnSpecificLevels::IsActive);
});
