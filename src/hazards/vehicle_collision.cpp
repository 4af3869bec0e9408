/*
 * Reports the vehicle's contacts to the level: a game-over trigger fails it through the canvas's
 * CanvasController, and a traffic car hit goes to the shared chance count. start has to look the
 * canvas up first, because onTriggerEnter reports through MainCanvas.
 */
#include "hazards/vehicle_collision.h"

#include "hazards/collision_enabling_script.h"
#include "hazards/fail_zone.h"
#include "play/level_tags.h"
#include "platform/physics/collider.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"
#include "play/canvas_controller.h"

void VehicleCollision::start() {
    MainCanvas = engine().find(level::kCanvasName);
    if (!MainCanvas || !MainCanvas->getComponent<CanvasController>())
        engine().log().warning(
            "VehicleCollision: no CanvasController on \"KatoCanvas\"; fail zones cannot end the level");
}

void VehicleCollision::onTriggerEnter(eng::Collider& other) {
    // Once IsGameOver is set, later or overlapping fail zones are ignored.
    if (IsGameOver || !other.gameObject().compareTag(level::kGameOverTag)) return;
    // The canvas may have gone since the first frame; then the failure has nowhere to go.
    if (MainCanvas && !MainCanvas->destroyed())
        if (CanvasController* flow = MainCanvas->getComponent<CanvasController>()) {
            // The tag alone decides the failure; a tagged object without a FailZone component
            // fails with the reason kLeftTheRoad.
            const FailZone* zone = other.gameObject().getComponent<FailZone>();
            flow->failBecause(zone ? zone->reason : FailZone::kLeftTheRoad);
        }
    // Set even if no controller could be told, so the failure is not tried again.
    IsGameOver = true;
}

void VehicleCollision::onCollisionEnter(const eng::Collision& collision) {
    if (collision.gameObject().compareTag(level::kTrafficCarTag) && CollisionEnablingScript::CollisionEnabled)
        CollisionEnablingScript::loseChance(engine());
}

EXPORT_COMPONENT(VehicleCollision, [](eng::TypeBuilder<VehicleCollision>& t) {
    t.field("MainCanvas", &VehicleCollision::MainCanvas);
    t.field("IsGameOver", &VehicleCollision::IsGameOver);
});
