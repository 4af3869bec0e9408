/*
 * Hands a trigger volume to the ResetPlayer on MainCanvas as the reset point when an object with
 * the player tag enters, together with the object to face.
 */
#include "play/check_point.h"

#include "keys/store_keys.h"
#include "play/level_tags.h"
#include "play/reset_player.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/physics/collider.h"
#include "platform/store/progress_store.h"

void CheckPoint::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag(level::kPlayerTag)) return;
    ResetPlayer* reset = MainCanvas ? MainCanvas->getComponent<ResetPlayer>() : nullptr;
    // With no ResetPlayer there is nowhere to record the checkpoint, so the entry is only logged.
    if (!reset) {
        engine().log().warning("CheckPoint: no ResetPlayer on MainCanvas; " + gameObject().name() + " is not recorded");
        return;
    }
    reset->ResetPoint = &gameObject();
    // The stored level is read at the moment of entry: 3 still picks LookAt1 and 4 picks LookAt2.
    reset->LookAt = engine().store().getInt(keys::level) > kLastLookAt1Level ? LookAt2 : LookAt1;
}

EXPORT_COMPONENT(CheckPoint, [](eng::TypeBuilder<CheckPoint>& t) {
    t.field("MainCanvas", &CheckPoint::MainCanvas);
    t.field("LookAt1", &CheckPoint::LookAt1);
    t.field("LookAt2", &CheckPoint::LookAt2);
});
