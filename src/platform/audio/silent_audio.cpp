/*
 * Advances voices without any timer: each one stores the seconds of delay and of play it has left,
 * and sync() takes off the clock time since the last sync. Calls that start, stop, re-pitch, pause
 * or ask about playing sync first, so a change counts from that moment. Unknown ids are ignored or
 * read as not playing.
 */
#include "platform/audio/silent_audio.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace eng {

SilentAudio::SilentAudio(std::function<double()> clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return Engine::exists() ? Engine::current().time().unscaledTime() : 0.0; };
    lastClock_ = clock_();
}

void SilentAudio::sync() const {
    const double now = clock_();
    double elapsed = now - lastClock_;
    // Moves on even while paused, so time spent in a pause is dropped, not charged on resume. The
    // max keeps a clock that steps back from counting seconds twice.
    lastClock_ = std::max(now, lastClock_);
    if (elapsed <= 0 || paused_) return;
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        // One step may cross the end of the delay: with 2 s elapsed and 0.5 s of delay left, 1.5 s
        // comes off playLeft.
        const double wait = std::min(elapsed, v.delayLeft);
        v.delayLeft -= wait;
        const double heard = elapsed - wait;
        if (heard <= 0 || v.loop) continue;
        v.playLeft -= heard;
        if (v.playLeft <= 0) v.playing = false;
    }
}

AudioSourceId SilentAudio::createSource() {
    sync();
    const AudioSourceId id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void SilentAudio::destroySource(AudioSourceId id) {
    sync();
    voices_.erase(id);
}

void SilentAudio::play(AudioSourceId id, std::string_view clip, float volume, bool loop, float delay) {
    sync();
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v.clip = clip;
    v.volume = volume;
    v.loop = loop;
    v.playing = true;
    v.delayLeft = std::max(0.0f, delay);
    // A pitch set before play() still applies: a 3 s clip at pitch 2 gets 1.5 s.
    v.playLeft = clipDuration(clip) / std::max(v.pitch, 0.01f);
    history_.push_back({id, std::string(clip), lastClock_, std::max(0.0f, delay)});
}

void SilentAudio::stop(AudioSourceId id) {
    sync();
    if (auto it = voices_.find(id); it != voices_.end()) it->second.playing = false;
}

bool SilentAudio::isPlaying(AudioSourceId id) const {
    sync();
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.playing;
}

bool SilentAudio::isSounding(AudioSourceId id) const {
    sync();
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.playing && it->second.delayLeft <= 0 && !paused_;
}

std::string SilentAudio::clipOf(AudioSourceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? std::string() : it->second.clip;
}

void SilentAudio::setVolume(AudioSourceId id, float volume) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudio::setPitch(AudioSourceId id, float pitch) {
    sync();
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // What is left of the clip plays faster or slower from now on.
    Voice& v = it->second;
    const float newPitch = std::max(pitch, 0.01f);
    // 4 s left at pitch 1 become 2 s at pitch 2. The sync() above has to come first, so time
    // already passed is charged at the old pitch.
    v.playLeft *= v.pitch / newPitch;
    v.pitch = newPitch;
}

void SilentAudio::holdVoices(bool hold) {
    sync();  // time before the change counts under the old state
    paused_ = hold;
}

}  // namespace eng
