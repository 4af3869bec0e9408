/*
 * Compares the whole tag of whatever enters and switches off the ring's own object, which nothing
 * here switches on again.
 */
#include "hazards/disable_ring.h"

#include "play/level_tags.h"
#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

void DisableRing::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().compareTag(level::kPlayerTag)) gameObject().setActive(false);
}

EXPORT_COMPONENT(DisableRing, [](eng::TypeBuilder<DisableRing>&) {});
