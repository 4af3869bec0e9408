/*
 * Reacts to the ring being switched off. RingScript marks the ring reached and then deactivates
 * it, which brings control to onDisable; a ring switched off for another reason is not marked and
 * does not pop. The swell and sound go on a separate object, because the ring itself is inactive
 * by then. RingPopEcho animates that object and destroys it.
 */
#include "hazards/ring_pop.h"

#include <algorithm>

#include "hazards/ring_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "play/burst.h"

void RingPop::onDisable() {
    const auto* ring = gameObject().getComponent<RingScript>();
    if (popped || !ring || !ring->isReached) return;
    // The ring stays marked as reached, so this latch keeps a second switching off from popping it
    // again.
    popped = true;
    spawnBurst(engine(), transform().transformPoint({0, 1.6f, 0}), {"Materials/RingBurst", 14, 6.0f, 0.16f, 0.55f, 0.6f});
    const eng::Renderer* hoop = Hoop ? Hoop->getComponent<eng::Renderer>() : nullptr;
    // The burst has already been made, so a ring without a hoop renderer still flashes but gets no
    // swelling copy and no pop sound.
    if (!hoop) return;
    eng::SceneObject& echo = engine().createObject("RingPopEcho");
    echo.transform().setPositionAndRotation(Hoop->transform().position(), Hoop->transform().rotation());
    echo.transform().setLocalScale(Hoop->transform().localScale());
    auto& r = echo.addComponent<eng::Renderer>();
    r.mesh = hoop->mesh;
    r.size = hoop->size;
    r.castShadows = false;
    r.setMaterial("Materials/RingBurst");
    auto& sound = echo.addComponent<eng::AudioSource>();
    sound.playOnAwake = false;
    sound.clip = "star";
    sound.volume = 0.7f;
    sound.Play();
    auto& e = echo.addComponent<RingPopEcho>();
    e.seconds = seconds;
    e.swell = swell;
    e.startScale = Hoop->transform().localScale();
}

void RingPopEcho::update() {
    since_ += engine().time().deltaTime();
    if (since_ >= seconds + 0.3f) {  // the sound plays out a little after the swell
        engine().destroy(gameObject());
        return;
    }
    // Goes from 0 to 1 over the swell and stays there. With the defaults, 0.175 seconds gives 0.5
    // and a scale factor of 1.175; at 1 the copy is hidden while its object lives on for the
    // sound.
    const float t = std::min(since_ / seconds, 1.0f);
    auto* r = gameObject().getComponent<eng::Renderer>();
    if (r) r->setEnabled(t < 1);
    transform().setLocalScale(startScale * (1 + (swell - 1) * t));
}

EXPORT_COMPONENT(RingPop, [](eng::TypeBuilder<RingPop>& t) {
    t.field("Hoop", &RingPop::Hoop);
    t.field("seconds", &RingPop::seconds);
    t.field("swell", &RingPop::swell);
    t.field("popped", &RingPop::popped);
});
EXPORT_COMPONENT(RingPopEcho, [](eng::TypeBuilder<RingPopEcho>& t) {
    t.field("seconds", &RingPopEcho::seconds);
    t.field("swell", &RingPopEcho::swell);
});
