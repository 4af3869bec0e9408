/*
 * Plays sounds by keeping one voice per source and summing the voices into the float stereo buffer
 * that SDL's audio thread asks for. The main thread creates, starts, stops and adjusts voices
 * under the device lock, which SDL also holds while it runs the callback, so mix sees each change
 * whole. A play gathers its samples before it takes that lock and then swaps the finished voice
 * in. From there mix alone moves the voice on, through its delay and its clip, and clears its
 * playing flag at the end. When no device can be opened, a silent system is returned in its place.
 */
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/sdl/sound_synth.h"
#include "platform/audio/silent_audio.h"

namespace eng::sdl {

namespace {

// Holds the device lock for a scope (a null device locks nothing).
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID d) : device_(d) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    // A copy would unlock the device a second time.
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};


}  // namespace

// Tries the subsystem first and the device second, and keeps the reason of whichever failed for
// the one warning at the end. The caller gets a usable audio system either way, never null.
std::unique_ptr<AudioSystem> SdlAudio::open(Log& log) {
    // Audio starts on its own, so a missing sound card never holds up the window.
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 512;
        want.callback = &SdlAudio::callback;
        // SDL keeps this object's address for the callback, so it lives on the heap: returning the
        // unique_ptr hands over ownership without moving the object.
        std::unique_ptr<SdlAudio> audio(new SdlAudio());
        want.userdata = audio.get();
        SDL_AudioSpec have{};
        // Only the frequency may differ from what was asked. Format and channel count stay as
        // requested, which mix relies on when it writes interleaved float pairs.
        audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (audio->device_ != 0) {
            // Set while the device is still paused, as SDL opens it, so the first callback already
            // resamples to the real rate.
            audio->rate_ = have.freq;
            SDL_PauseAudioDevice(audio->device_, 0);
            return audio;
        }
        // Read before the subsystem is shut down, since later SDL calls may replace the message.
        why = SDL_GetError();
        // Balances the successful init by hand. The object's own destructor won't do it again,
        // because its device_ is 0 and closeDevice returns at once.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    log.warning("no audio device (" + why + "): the game runs silent");
    // Silent, but with the sounds' true lengths.
    auto silent = std::make_unique<SilentAudio>();
    for (AudioClip& clip : synthesiseGameSounds()) silent->registerClip(std::move(clip));
    return silent;
}

std::unique_ptr<SdlAudio> SdlAudio::offline(int rate) {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->rate_ = rate;
    return audio;
}

SdlAudio::~SdlAudio() { closeDevice(); }

// Once SDL_CloseAudioDevice returns, the callback no longer runs, so the voices can be destroyed
// or used without a lock. Zeroing device_ turns later DeviceLocks into no-ops and lets the
// destructor follow an explicit close without quitting the subsystem twice.
void SdlAudio::closeDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes) {
    // A frame is two floats, 8 bytes: a buffer of 4096 bytes is 512 frames.
    static_cast<SdlAudio*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// Adds every playing voice to a cleared buffer, reading its clip at a fractional position. Voices
// are only flagged as finished here, never erased, so their ids stay valid until destroySource.
// When driven by the device, this runs with the device lock already held.
void SdlAudio::mix(float* out, int frames) {
    std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
    if (paused_) return;  // everything, delays included, waits where it is
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        // Clip frames per device frame. A 22050 Hz clip on a 44100 Hz device at pitch 1 steps by
        // 0.5 and so keeps its own speed; pitch 2 makes that 1.
        const double step = v.pitch * v.clipRate / rate_;
        for (int f = 0; f < frames; ++f) {
            // Counted in device frames and untouched by pitch. A fraction left over still costs a
            // whole frame, so a delay of 1.5 frames skips two.
            if (v.delay > 0) {
                v.delay -= 1;
                continue;
            }
            // Checked before the read, so the index below is always inside the samples.
            if (v.position >= v.length) {
                // The remainder keeps the overshoot, so the loop doesn't drift: position 1000.5 in
                // a clip of 1000 frames goes on at 0.5. An empty looping voice stops instead, as a
                // remainder by zero is not a number.
                if (v.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
                else {
                    v.playing = false;
                    break;
                }
            }
            if (v.samples) {
                const std::vector<float>& s = *v.samples;
                const auto i = static_cast<std::size_t>(v.position);
                const float frac = static_cast<float>(v.position - static_cast<double>(i));
                const float a = s[i];
                // The last sample blends into the first for a loop, so the seam doesn't click, and
                // into silence for a single play.
                const float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
                const float sample = (a + (b - a) * frac) * v.volume;
                out[2 * f] += sample;
                out[2 * f + 1] += sample;
            }
            // Voices without samples advance too, which is how they end after their length.
            v.position += step;
        }
    }
    // Several loud sounds at once bend softly instead of clipping hard.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i] * 0.9f);
}

// Voices hold shared ownership of what this returns, so replacing a cache entry leaves a voice
// still playing the old samples undisturbed. The copy is made outside the device lock, on behalf
// of play.
std::shared_ptr<const std::vector<float>> SdlAudio::samplesOf(const AudioClip& clip) {
    auto& cached = sampleCache_[clip.name];
    // A clip re-registered under the same name brings new samples.
    if (!cached || cached->size() != clip.samples.size() ||
        (!clip.samples.empty() && (*cached)[0] != clip.samples[0]))
        cached = std::make_shared<const std::vector<float>>(clip.samples);
    return cached->empty() ? nullptr : cached;
}

AudioSourceId SdlAudio::createSource() {
    DeviceLock lock(device_);
    // Ids are not handed out again after destroySource, so a stale id finds no voice rather than
    // someone else's.
    const AudioSourceId id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void SdlAudio::destroySource(AudioSourceId id) {
    DeviceLock lock(device_);
    voices_.erase(id);
}

// Picks the samples in order: the clip's own, then the bank's for a registered clip without any,
// then silence. Whatever the source was playing is replaced, and the new voice starts from
// position 0.
void SdlAudio::play(AudioSourceId id, std::string_view clipName, float volume, bool loop, float delay) {
    // Built completely before the lock is taken: copying or synthesising samples under it could
    // keep the audio thread waiting and leave a gap in the sound.
    Voice fresh;
    const AudioClip* clip = findClip(clipName);
    if (clip && !clip->samples.empty() && clip->sampleRate > 0) {
        fresh.samples = samplesOf(*clip);
        fresh.clipRate = clip->sampleRate;
        fresh.length = static_cast<double>(clip->samples.size());
    } else if (auto made = clip ? bank_.samples(clipName) : nullptr) {
        fresh.length = static_cast<double>(made->size());
        fresh.samples = std::move(made);
        fresh.clipRate = kSampleRate;
    } else {
        // Known only by its length, or not at all: silence for that long.
        fresh.clipRate = rate_;
        // With the clip rate equal to the device rate, one frame passes per device frame at pitch
        // 1: half a second at 48000 Hz is 24000 frames.
        fresh.length = static_cast<double>(clipDuration(clipName)) * rate_;
    }
    fresh.volume = std::clamp(volume, 0.0f, 1.0f);
    fresh.loop = loop;
    fresh.delay = std::max(0.0f, delay) * static_cast<double>(rate_);
    fresh.playing = true;
    DeviceLock lock(device_);
    auto it = voices_.find(id);
    // A source that was never created or is already destroyed gets no voice.
    if (it == voices_.end()) return;
    // Carried over because a pitch set before play would otherwise fall back to 1.
    fresh.pitch = it->second.pitch;
    it->second = std::move(fresh);
}

void SdlAudio::stop(AudioSourceId id) {
    DeviceLock lock(device_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.playing = false;
}

bool SdlAudio::isPlaying(AudioSourceId id) const {
    // Needed for a mere read as well, since mix clears the flag from the audio thread.
    DeviceLock lock(device_);
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.playing;
}

void SdlAudio::setVolume(AudioSourceId id, float volume) {
    DeviceLock lock(device_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudio::setPitch(AudioSourceId id, float pitch) {
    DeviceLock lock(device_);
    // A pitch of 0 would hold a voice for ever; the phone engine plays nothing below a trickle either.
    if (auto it = voices_.find(id); it != voices_.end()) it->second.pitch = std::clamp(pitch, 0.01f, 3.0f);
}

void SdlAudio::holdVoices(bool hold) {
    DeviceLock lock(device_);
    // mix returns before it touches any voice while this is set, so releasing the hold resumes
    // each one at the exact frame and delay it had.
    paused_ = hold;
}

// Must be called regularly for changed fields to be heard, since the voices hold their own copies
// of volume and pitch.
void syncAudioSources(Engine& engine) {
    AudioSystem& audio = engine.audio();
    for (AudioSource* source : engine.findObjectsOfType<AudioSource>()) {
        const AudioSourceId id = source->sourceId();
        // Voice ids start at 1, so 0 stands for a source without one.
        if (id == 0 || !source->isPlaying()) continue;
        audio.setVolume(id, source->mixedVolume());
        audio.setPitch(id, source->pitch);
    }
}

}  // namespace eng::sdl
