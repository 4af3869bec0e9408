/*
 * Keeps the parts of audio that do not depend on a backend: the bank of clips, the mix volumes and
 * the two pause flags. Backends supply the voices and are told through holdVoices() when to freeze
 * them.
 */
#include "platform/audio/audio.h"

#include <algorithm>

namespace eng {

AudioSystem::AudioSystem() {
    for (const StandardClip& c : kStandardClips) registerClip(c.name, c.duration);
}

void AudioSystem::registerClip(AudioClip clip) {
    // A clip with samples but no length gets it from them: 22050 samples at 44100 per second last
    // 0.5 s.
    if (clip.duration <= 0 && !clip.samples.empty() && clip.sampleRate > 0)
        clip.duration = static_cast<float>(clip.samples.size()) / static_cast<float>(clip.sampleRate);
    // Replacing in place keeps names unique and the order unchanged. Adding may move the whole
    // bank, so a pointer from findClip() must not be kept across a registration.
    auto it = std::find_if(clips_.begin(), clips_.end(), [&](const AudioClip& c) { return c.name == clip.name; });
    if (it != clips_.end()) *it = std::move(clip);
    else clips_.push_back(std::move(clip));
}

void AudioSystem::registerClip(std::string name, float duration) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.duration = duration;
    registerClip(std::move(clip));
}

const AudioClip* AudioSystem::findClip(std::string_view name) const {
    for (const AudioClip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

float AudioSystem::clipDuration(std::string_view name) const {
    const AudioClip* c = findClip(name);
    // A registered clip without a positive length also gets the default.
    return c && c->duration > 0 ? c->duration : kDefaultClipDuration;
}

void AudioSystem::setMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::setGroupVolume(std::string_view group, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [name, v] : groups_)
        if (name == group) {
            v = volume;
            return;
        }
    groups_.emplace_back(std::string(group), volume);
}

float AudioSystem::groupVolume(std::string_view group) const {
    for (const auto& [name, v] : groups_)
        if (name == group) return v;
    return 1;
}

const char* AudioSystem::groupOf(std::string_view clip) {
    for (const ClipGroup& g : kClipGroups)
        if (clip == g.clip) return g.group;
    return kEffectsGroup;
}

// A master of 0.5 and a group at 0.4 give 0.2.
float AudioSystem::mixGain(std::string_view clip) const { return master_ * groupVolume(groupOf(clip)); }

// Clips and pause flags are not taken over.
void AudioSystem::copyMixFrom(const AudioSystem& other) {
    master_ = other.master_;
    groups_ = other.groups_;
}

void AudioSystem::setPaused(bool paused) {
    listenerPaused_ = paused;
    // Either pause is enough to hold, so ending one while the other lasts keeps the voices frozen.
    holdVoices(listenerPaused_ || applicationPaused_);
}

void AudioSystem::setApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    holdVoices(listenerPaused_ || applicationPaused_);
}

}  // namespace eng
