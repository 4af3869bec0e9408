/*
 * Compares the distance between the player and this object on every physics step and switches the
 * vehicle and its path together. The vehicle's own active flag serves as the state, so the
 * switching calls run only when something has to change.
 */
#include "hazards/trafic_trigger.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

void TraficTrigger::start() {
    PlayerBus = engine().findWithTag("Player");
    if (TriggerVehicle) TriggerVehicle->setActive(false);
    if (PathOfVehicle) PathOfVehicle->setActive(false);
}

void TraficTrigger::fixedUpdate() {
    if (!PlayerBus || PlayerBus->destroyed() || !TriggerVehicle) return;
    const float d = glm::distance(PlayerBus->transform().position(), transform().position());
    // With TriggerDistance 50 the traffic comes on at 50 or nearer and goes off beyond 70. At 60
    // neither branch applies, so a player moving about the edge does not make it flicker.
    if (d <= static_cast<float>(TriggerDistance) && !TriggerVehicle->activeSelf()) {
        if (PathOfVehicle) PathOfVehicle->setActive(true);
        TriggerVehicle->setActive(true);
    } else if (d > static_cast<float>(TriggerDistance) + kSwitchOffMargin && TriggerVehicle->activeSelf()) {
        TriggerVehicle->setActive(false);
        if (PathOfVehicle) PathOfVehicle->setActive(false);
    }
}

EXPORT_COMPONENT(TraficTrigger, [](eng::TypeBuilder<TraficTrigger>& t) {
    t.field("PlayerBus", &TraficTrigger::PlayerBus);
    t.field("TriggerDistance", &TraficTrigger::TriggerDistance);
    t.field("TriggerVehicle", &TraficTrigger::TriggerVehicle);
    t.field("PathOfVehicle", &TraficTrigger::PathOfVehicle);
});
