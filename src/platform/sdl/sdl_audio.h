// Audio through an SDL audio device: the synthesised game sounds mixed in
// SDL's audio thread, with delays, loops, live volume and pitch, and the
// global pause.
//
// Voices behave as the headless model's (silent_audio.h): a scheduled voice
// counts as playing, the pause freezes voices and their delays, a clip with
// no samples (or an unknown one) plays silence for its length.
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

namespace eng {
class Engine;
class Log;
}  // namespace eng

namespace eng::sdl {

class SdlAudio : public AudioSystem {
public:
    // The device's audio system with the game's sounds; with no audio device,
    // the headless SilentAudio (same clips) and one log line.
    static std::unique_ptr<AudioSystem> open(Log& log);
    // With the game's sounds but no device: the caller drives mix() (tests).
    static std::unique_ptr<SdlAudio> offline(int rate = 44100);
    ~SdlAudio() override;

    AudioSourceId createSource() override;
    void destroySource(AudioSourceId id) override;
    void play(AudioSourceId id, std::string_view clip, float volume, bool loop, float delay = 0) override;
    void stop(AudioSourceId id) override;
    bool isPlaying(AudioSourceId id) const override;
    void setVolume(AudioSourceId id, float volume) override;
    void setPitch(AudioSourceId id, float pitch) override;
    void setPaused(bool paused) override;
    bool paused() const override;

    void closeDevice();             // silent from now on (the window closed); voices keep their state
    // Mixes frames of stereo float output; the device callback calls this (tests may too).
    void mix(float* stereo, int frames);

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;  // null: silence of `length` frames
        double clipRate = 44100;
        double position = 0;      // in clip frames
        double length = 0;        // in clip frames
        double delay = 0;         // device frames left before it sounds
        float volume = 1, pitch = 1;
        bool loop = false;
        bool playing = false;
    };
    SdlAudio() = default;
    static void callback(void* self, Uint8* stream, int bytes);
    std::shared_ptr<const std::vector<float>> samplesOf(const AudioClip& clip);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    std::map<AudioSourceId, Voice> voices_;  // shared with the audio thread: under the device lock
    AudioSourceId nextId_ = 1;
    bool paused_ = false;
    std::map<std::string, std::shared_ptr<const std::vector<float>>> sampleCache_;  // main thread only
};

// Makes the AudioSources' volume, mute and pitch fields live on their
// playing voices (the vehicle's engine note follows its pitch every frame).
void syncAudioSources(Engine& engine);

}  // namespace eng::sdl
