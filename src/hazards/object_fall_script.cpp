#include "hazards/object_fall_script.h"

#include "hazards/hazard_tags.h"
#include "platform/collider.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "play/canvas_controller.h"

void ObjectFallScript::start() {
    GUICanvas = engine().find(hazards::kCanvasName);
    GUIScript = GUICanvas ? GUICanvas->getComponent<CanvasController>() : nullptr;
    if (!GUIScript)
        engine().log().warning("ObjectFallScript: no CanvasController on \"KatoCanvas\"; '" + gameObject().name() +
                               "' cannot end the level");
}

void ObjectFallScript::onCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject().compareTag(hazards::kGroundTag)) return;
    if (GUIScript && !GUIScript->gameObject().destroyed()) GUIScript->OnGameOver();
}

EXPORT_COMPONENT(ObjectFallScript, [](eng::TypeBuilder<ObjectFallScript>& t) {
    t.field("GUICanvas", &ObjectFallScript::GUICanvas);
    t.field("GUIScript", &ObjectFallScript::GUIScript);
});
