/*
 * Writes two values into the engine's rendering settings once, at start, and leaves the other fog
 * values as they are.
 */
#include "menus/game_appearance_overide.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/render/rendering.h"

void GameAppearanceOveride::start() {
    eng::Rendering& look = engine().rendering();
    look.ambientIntensity = 0.3f;
    look.fog.enabled = true;
}

EXPORT_COMPONENT(GameAppearanceOveride, [](eng::TypeBuilder<GameAppearanceOveride>&) {});
