/*
 * Looks up the player-tagged object once at start and stores it; no code here reads it back.
 */
#include "hazards/open_gate_script.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"

void OpenGateScript::start() { PlayerVehicle = engine().findWithTag("Player"); }

EXPORT_COMPONENT(OpenGateScript, [](eng::TypeBuilder<OpenGateScript>& t) {
    t.field("PlayerVehicle", &OpenGateScript::PlayerVehicle);
});
