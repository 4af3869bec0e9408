/*
 * Looks up the level flow once, in start, and calls its OnGameOver when the object touches
 * something with the ground tag. With no canvas or no controller, start logs a warning and later
 * contacts have no effect.
 */
#include "hazards/object_fall_script.h"

#include "play/level_tags.h"
#include "platform/physics/collider.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"
#include "play/canvas_controller.h"

void ObjectFallScript::start() {
    GUICanvas = engine().find(level::kCanvasName);
    GUIScript = GUICanvas ? GUICanvas->getComponent<CanvasController>() : nullptr;
    if (!GUIScript)
        engine().log().warning("ObjectFallScript: no CanvasController on \"KatoCanvas\"; '" + gameObject().name() +
                               "' cannot end the level");
}

void ObjectFallScript::onCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject().compareTag(level::kGroundTag)) return;
    // The pointer dates from the first frame, so the canvas object is checked for destruction
    // before the call.
    if (GUIScript && !GUIScript->gameObject().destroyed()) GUIScript->OnGameOver();
}

EXPORT_COMPONENT(ObjectFallScript, [](eng::TypeBuilder<ObjectFallScript>& t) {
    t.field("GUICanvas", &ObjectFallScript::GUICanvas);
    t.field("GUIScript", &ObjectFallScript::GUIScript);
});
