// Audio through an SDL audio device: the synthesised game sounds mixed in
// SDL's audio thread, with delays, loops, live volume and pitch, and the
// global pause.
//
// Voices behave as the headless model's (silent_audio.h): a scheduled voice
// counts as playing, the pause freezes voices and their delays, a clip with
// no samples (or an unknown one) plays silence for its length.
//
// The standard clips' samples come from a SoundBank (sound_bank.h): made on
// a worker thread from the start, or by the first play that needs one
// sooner. A clip registered with samples of its own plays those.
//
// Does not support: sound files (every clip is synthesised by name,
// sound_synth.h); positional sound (voices are not placed in the world);
// more than one output device.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/audio/audio.h"
#include "platform/sdl/sound_bank.h"

namespace eng {
class Engine;
class Log;
}  // namespace eng

namespace eng::sdl {

class SdlAudio : public AudioSystem {  // the window's audio (see above)
public:
    // The device's audio system with the game's sounds; with no audio device,
    // the headless SilentAudio (same clips) and one log line.
    static std::unique_ptr<AudioSystem> open(Log& log);
    // With the game's sounds but no device: the caller drives mix() (tests).
    static std::unique_ptr<SdlAudio> offline(int rate = 44100);
    ~SdlAudio() override;  // closes the device first, so the callback never sees a dying object

    AudioSourceId createSource() override;  // ids count up from 1
    void destroySource(AudioSourceId id) override;  // an unknown id is ignored
    void play(AudioSourceId id, std::string_view clip, float volume, bool loop, float delay = 0) override;  // the clip's samples are shared with the audio thread, never copied there
    void stop(AudioSourceId id) override;  // at once, delay and all
    bool isPlaying(AudioSourceId id) const override;  // scheduled, sounding or held by the pause
    void setVolume(AudioSourceId id, float volume) override;  // heard from the next mixed buffer
    void setPitch(AudioSourceId id, float pitch) override;  // the same, for the playback speed

    void closeDevice();             // silent from now on (the window closed); voices keep their state
    // Mixes frames of stereo float output; the device callback calls this (tests may too).
    void mix(float* stereo, int frames);

protected:
    void holdVoices(bool hold) override;  // the mix goes silent and every voice waits where it is

private:
    struct Voice {  // one source's state, read by the mix
        std::shared_ptr<const std::vector<float>> samples;  // null: silence of `length` frames
        double clipRate = 44100;  // the clip's own frames per second (the device's for silence): the mix resamples
        double position = 0;      // in clip frames
        double length = 0;        // in clip frames
        double delay = 0;         // device frames left before it sounds
        float volume = 1, pitch = 1;  // held to 0..1 and 0.01..3; the pitch survives a new play
        bool loop = false;        // wraps at the clip's end instead of stopping
        bool playing = false;     // scheduled or sounding; false once stopped or run out
    };
    SdlAudio() = default;  // made by open() or offline()
    static void callback(void* self, Uint8* stream, int bytes);  // SDL's audio thread: mixes into the device buffer
    std::shared_ptr<const std::vector<float>> samplesOf(const AudioClip& clip);  // the clip's samples, made once per clip; null for silence

    SDL_AudioDeviceID device_ = 0;  // 0: no device (offline, or closed)
    int rate_ = 44100;  // device frames per second
    std::map<AudioSourceId, Voice> voices_;  // shared with the audio thread: under the device lock
    AudioSourceId nextId_ = 1;  // the id createSource gives next
    bool paused_ = false;  // read by the audio thread under the device lock
    std::map<std::string, std::shared_ptr<const std::vector<float>>> sampleCache_;  // main thread only
    SoundBank bank_;  // the standard clips, made in the background
};

// Makes the AudioSources' volume, mute and pitch fields live on their
// playing voices (the vehicle's engine note follows its pitch every frame).
void syncAudioSources(Engine& engine);

}  // namespace eng::sdl
