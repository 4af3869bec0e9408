#include "play/reset_player.h"

#include "play/level_tags.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/device/log.h"
#include "platform/physics/rigidbody.h"

void ResetPlayer::start() {
    if (Player) rb = Player->getComponent<eng::Rigidbody>();
    if (SaveMeBtn) SaveMeBtn->setActive(false);
}

void ResetPlayer::update() {
    if (ResetPoint && SaveMeBtn && !SaveMeBtn->activeSelf()) SaveMeBtn->setActive(true);
}

void ResetPlayer::ResetPlayerNow() {
    if (!ResetPoint) return;  // no checkpoint passed yet: nowhere to go back to
    if (!Player || !Player->activeInHierarchy()) {
        Player = engine().findWithTag(level::kPlayerTag);
        rb = Player ? Player->getComponent<eng::Rigidbody>() : nullptr;
    }
    if (!Player) {
        engine().log().warning("ResetPlayer: no vehicle tagged \"Player\" to put back");
        return;
    }
    // Frozen for the move, then let go at rest: a car put back keeps none
    // of the speed it had where it was.
    if (rb) rb->isKinematic = true;
    eng::Transform& car = Player->transform();
    car.setPosition(ResetPoint->transform().position());
    if (LookAt) car.lookAt(LookAt->transform().position());
    if (rb) {
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
        rb->isKinematic = false;
    }
}

EXPORT_COMPONENT(ResetPlayer, [](eng::TypeBuilder<ResetPlayer>& t) {
    t.field("ResetPoint", &ResetPlayer::ResetPoint);
    t.field("LookAt", &ResetPlayer::LookAt);
    t.field("Player", &ResetPlayer::Player);
    t.field("rb", &ResetPlayer::rb);
    t.field("SaveMeBtn", &ResetPlayer::SaveMeBtn);
    t.operation("ResetPlayerNow", &ResetPlayer::ResetPlayerNow);
});
