/*
 * Plays one clip through a voice of the engine's current audio system, made on first use. The
 * voice id has a meaning only together with the system that issued it, so stopping, querying and
 * destroying first check that this system is still the current one. Enabling and disabling the
 * component drive the same Play and Stop that scenes can bind.
 */
#include "platform/audio/audio_source.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"

namespace eng {

AudioSourceId AudioSource::voice() {
    AudioSystem& system = engine().audio();
    if (system_ != &system || id_ == 0) {
        // First use, or the backend has put another audio system in place.
        system_ = &system;
        id_ = system.createSource();
    }
    return id_;
}

void AudioSource::Play() {
    const AudioSourceId id = voice();
    // Pitch is not an argument of play(), so it is handed to the voice before each start; a change
    // to the field reaches the voice at the next start.
    system_->setPitch(id, pitch);
    system_->play(id, clip, mixedVolume(), loop);
}

void AudioSource::playDelayed(float seconds) {
    const AudioSourceId id = voice();
    system_->setPitch(id, pitch);
    system_->play(id, clip, mixedVolume(), loop, seconds);
}

// Volume 0.5 with a master of 0.8 and a group at 0.5 gives 0.2.
float AudioSource::mixedVolume() const { return mute ? 0.0f : volume * engine().audio().mixGain(clip); }

void AudioSource::Stop() {
    if (id_ != 0 && system_ == &engine().audio()) system_->stop(id_);
}

bool AudioSource::isPlaying() const {
    return id_ != 0 && system_ == &engine().audio() && system_->isPlaying(id_);
}

void AudioSource::onEnable() {
    if (playOnAwake) Play();
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::onDestroy() {
    if (id_ != 0 && system_ == &engine().audio()) system_->destroySource(id_);
    // With the id back at 0, later Stop and isPlaying calls do nothing.
    id_ = 0;
}

}  // namespace eng

using eng::AudioSource;

EXPORT_COMPONENT(AudioSource, [](eng::TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("mute", &AudioSource::mute);
    t.operation("Play", &AudioSource::Play);
    t.operation("Stop", &AudioSource::Stop);
});
