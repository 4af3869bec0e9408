#include "hazards/collision_enabling_script.h"

#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/device/device.h"
#include "platform/core/engine.h"
#include "play/game_play_controller.h"

// Closed until a gameplay scene's first frame: a scene without this
// component never costs a chance.
CLASS_FIELD(CollisionEnablingScript, CollisionEnabled, false);

void CollisionEnablingScript::loseChance(eng::Engine& engine) {
    CollisionEnabled = false;
    --GamePlayController::Chances;  // the parking judge turns 0 or less into the failure
    engine.device().vibrate();
}

void CollisionEnablingScript::start() { CollisionEnabled = true; }

void CollisionEnablingScript::update() {
    if (CollisionEnabled) return;
    // Scaled time: a slowed game stretches the grace period. The frame that
    // finds the full three seconds reopens the flag without adding its own.
    if (time < kGraceSeconds) {
        time += engine().time().deltaTime();
    } else {
        CollisionEnabled = true;
        time = 0;
    }
}

EXPORT_COMPONENT(CollisionEnablingScript, [](eng::TypeBuilder<CollisionEnablingScript>& t) {
    t.field("time", &CollisionEnablingScript::time);
});
