/*
 * Plays a sound for a request raised in a static flag, and clears the flag even when no audio
 * source was found.
 */
#include "play/play_ding_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"

CLASS_FIELD(PlayDingSound, PlayingDing, false);

void PlayDingSound::start() {
    AudSrc = gameObject().getComponent<eng::AudioSource>();
    // Being static, the flag could still be set from an earlier level.
    PlayingDing = false;
}

void PlayDingSound::update() {
    if (!PlayingDing) return;
    PlayDingOnce();
    PlayingDing = false;
}

void PlayDingSound::PlayDingOnce() {
    if (AudSrc) AudSrc->Play();
}

EXPORT_COMPONENT(PlayDingSound, [](eng::TypeBuilder<PlayDingSound>& t) {
    t.field("AudSrc", &PlayDingSound::AudSrc);
    t.operation("PlayDingOnce", &PlayDingSound::PlayDingOnce);
});
