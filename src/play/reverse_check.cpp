#include "play/reverse_check.h"

#include "platform/physics/collider.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"
#include "play/game_play_controller.h"

void ReverseCheck::onTriggerStay(eng::Collider& other) {
    const eng::SceneObject& part = other.gameObject();
    if (part.compareTag("Player")) {
        engine().log().info("Inside");
        GamePlayController::isReverse = true;
    } else if (part.compareTag("PlayerCollider") && !GamePlayController::isReverse) {
        engine().log().info("FrontParking");
        GamePlayController::isFrontParking = true;
    }
}

void ReverseCheck::onTriggerExit(eng::Collider& other) {
    // Parts torn down with their scene have not left the box: the flags keep
    // what they said as the level ended, and the front flag lives on into
    // the next level.
    if (gameObject().destroyed() || other.gameObject().destroyed()) return;
    GamePlayController::isReverse = false;
    GamePlayController::isFrontParking = false;
}

EXPORT_COMPONENT(ReverseCheck, [](eng::TypeBuilder<ReverseCheck>&) {});
