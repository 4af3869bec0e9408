/*
 * Sets the hearts afresh from the static Chances on every update, so no earlier count is kept and
 * empty slots are skipped.
 */
#include "play/healthbar_script.h"

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"
#include "play/game_play_controller.h"

void HealthbarScript::update() {
    // The index is cast to int because Chances can be negative; in an unsigned comparison -1 would
    // become huge and light the whole row.
    for (std::size_t i = 0; i < Hearts.size(); ++i)
        if (Hearts[i]) Hearts[i]->setActive(static_cast<int>(i) < GamePlayController::Chances);
}

EXPORT_COMPONENT(HealthbarScript, [](eng::TypeBuilder<HealthbarScript>& t) {
    t.field("Hearts", &HealthbarScript::Hearts);
});
