/*
 * Hands a costly contact to loseChance, which clears the shared flag tested here, so of two
 * obstacles struck together only the first takes a chance.
 */
#include "hazards/hurdles_collision_script.h"

#include "hazards/collision_enabling_script.h"
#include "play/level_tags.h"
#include "platform/physics/collider.h"
#include "platform/core/component_type.h"

void HurdlesCollisionScript::onCollisionEnter(const eng::Collision& collision) {
    if (CollisionEnablingScript::CollisionEnabled && level::isPlayer(collision.gameObject()))
        CollisionEnablingScript::loseChance(engine());
}

EXPORT_COMPONENT(HurdlesCollisionScript, [](eng::TypeBuilder<HurdlesCollisionScript>&) {});
