/*
 * Keeps the rings in step through the shared count TargetsReached. Passing the ring whose number
 * is one above the count raises it, and the other active rings read the new count in update to
 * choose their visibility and material. No ring holds a link to the next one; the numbers alone
 * carry the order.
 */
#include "hazards/ring_script.h"

#include "keys/store_keys.h"
#include "play/level_tags.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/render/resources.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/store/progress_store.h"
#include "play/game_play_controller.h"
#include "play/play_ding_sound.h"

void RingScript::start() {
    // A path that is missing or not a material gives null (and a log line);
    // the ring then keeps the material its renderer came with.
    eng::Resources& resources = engine().resources();
    NormalRing = resources.loadMaterial("Materials/RingNormal");
    CurrentRing = resources.loadMaterial("Materials/NextRing");
    GamePlayController::RequiredTargets = static_cast<int>(engine().findObjectsOfType<RingScript>().size());
}

void RingScript::update() {
    const int reached = GamePlayController::TargetsReached;
    if (IsInverted && GamePlayController::RequiredTargets >= 1) {
        // Of 10 rings, number 3 becomes 8 and number 10 becomes 1. The count must be known first:
        // with 0, number 3 would become -2. Clearing the flag stops the next tick from turning the
        // number back.
        SerialNumber = GamePlayController::RequiredTargets - SerialNumber + 1;
        IsInverted = false;
    }
    eng::Renderer* r = renderer();
    if (!r) return;
    // With 2 rings passed, numbers up to 10 are drawn and number 3 gets the next-ring material.
    r->setEnabled(SerialNumber <= reached + kVisibleAhead && !isReached);
    eng::Material* look = SerialNumber == reached + 1 ? CurrentRing : NormalRing;
    if (look) r->setMaterial(look);
}

void RingScript::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().tag().find(level::kPlayerColliderTag) == std::string::npos) return;
    if (isReached || SerialNumber != GamePlayController::TargetsReached + 1) return;
    // Set before the object is switched off below, because RingPop reads it in onDisable to tell a
    // passed ring from one merely deactivated. It also stops the vehicle's other collider parts
    // from counting the ring twice.
    isReached = true;
    PlayDingSound::PlayingDing = true;
    GamePlayController::TargetsReached += 1;
    eng::ProgressStore& store = engine().store();
    store.setInt(keys::EarnedItems, eng::saturatingAdd(store.getInt(keys::EarnedItems), 1));
    gameObject().setActive(false);
}

eng::Renderer* RingScript::renderer() const { return gameObject().getComponentInChildren<eng::Renderer>(true); }

EXPORT_COMPONENT(RingScript, [](eng::TypeBuilder<RingScript>& t) {
    t.field("SerialNumber", &RingScript::SerialNumber);
    t.field("IsInverted", &RingScript::IsInverted);
    t.field("isReached", &RingScript::isReached);
    t.field("NormalRing", &RingScript::NormalRing);
    t.field("CurrentRing", &RingScript::CurrentRing);
});
