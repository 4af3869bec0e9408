/*
 * Turns trigger entries and exits into one animator flag and a delayed sound. Both handlers filter
 * by tag and pass through setOpen, which keeps no state of its own: the animator's flag is the
 * record of whether the gate is open.
 */
#include "hazards/barrier_script.h"

#include "platform/audio/audio_source.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/physics/collider.h"
#include "play/level_tags.h"
#include "platform/ui/animator.h"

namespace {
constexpr const char* kOpenFlag = "OpenGate";
}

bool BarrierScript::isPlayerTag(const std::string& tag) { return tag.find(level::kPlayerTag) != std::string::npos; }

void BarrierScript::start() {
    if (!gameObject().getComponent<eng::Animator>())
        engine().log().warning("BarrierScript: no Animator with the flag \"OpenGate\" on '" + gameObject().name() +
                               "'; the gate never opens");
}

void BarrierScript::onTriggerEnter(eng::Collider& other) {
    if (isPlayerTag(other.gameObject().tag())) setOpen(true);
}

void BarrierScript::onTriggerExit(eng::Collider& other) {
    if (isPlayerTag(other.gameObject().tag())) setOpen(false);
}

void BarrierScript::setOpen(bool open) {
    eng::Animator* animator = gameObject().getComponent<eng::Animator>();
    // Asking for the state already set does nothing, so when two of the vehicle's colliders enter
    // in turn, the first opens the gate with its sound and the second is silent.
    if (!animator || animator->getBool(kOpenFlag) == open) return;
    animator->setBool(kOpenFlag, open);
    if (auto* sound = gameObject().getComponent<eng::AudioSource>()) sound->playDelayed(kSoundDelaySeconds);
}

EXPORT_COMPONENT(BarrierScript, [](eng::TypeBuilder<BarrierScript>&) {});
