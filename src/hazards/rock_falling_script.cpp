/*
 * Measures the distance to the vehicle each frame and, inside the range, switches on gravity and
 * the collider and starts the sound routine. Nothing here switches gravity or the collider off
 * again.
 */
#include "hazards/rock_falling_script.h"

#include "platform/audio/audio_source.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void RockFallingScript::start() { PlayerVehicle = engine().findWithTag("Player"); }

void RockFallingScript::update() {
    if (!PlayerVehicle || PlayerVehicle->destroyed()) return;
    const float d = glm::distance(transform().position(), PlayerVehicle->transform().position());
    // The test is strict and negated, so a vehicle exactly at Distance, or a distance that is not
    // a number, leaves the rock alone.
    if (!(d < static_cast<float>(Distance))) return;
    if (auto* body = gameObject().getComponent<eng::Rigidbody>()) body->useGravity = true;
    if (auto* collider = gameObject().getComponent<eng::Collider>()) collider->setEnabled(true);
    startRoutine("PlaySound", PlaySound());
}

eng::Routine RockFallingScript::PlaySound() {
    if (auto* sound = gameObject().getComponent<eng::AudioSource>()) sound->setEnabled(true);
    co_await eng::WaitForSeconds{kSoundSeconds};
    // Looked up again after the wait, not held across it, so a source removed in between is simply
    // skipped.
    if (auto* sound = gameObject().getComponent<eng::AudioSource>()) sound->setEnabled(false);
}

EXPORT_COMPONENT(RockFallingScript, [](eng::TypeBuilder<RockFallingScript>& t) {
    t.field("PlayerVehicle", &RockFallingScript::PlayerVehicle);
    t.field("Distance", &RockFallingScript::Distance);
});
