// A sound source on a scene object: one clip, its volume and looping, and
// "play while enabled": with playOnAwake, the source starts its clip every
// time it is enabled (or its object activated) and stops when disabled.
//
// Operations for scene bindings: "Play", "Stop".
#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/component.h"

namespace eng {

class AudioSource : public Component {  // a sound on a scene object (see above)
public:
    std::string clip;          // a clip name of the sound bank
    float volume = 1;          // 0..1
    float pitch = 1;           // playback speed
    bool loop = false;  // starts over at the end until stopped
    bool playOnAwake = true;   // play whenever enabled
    bool mute = false;         // plays at volume 0

    void Play();                    // (re)starts the clip now
    void Stop();  // stops the clip, delay and all
    void playDelayed(float seconds);  // starts the clip after a delay; counts as playing at once
    bool isPlaying() const;         // scheduled, sounding or held by the global pause
    float mixedVolume() const;      // what the voice sounds at: volume (0 when muted) times the audio mix
    AudioSourceId sourceId() const { return id_; }  // the voice, 0 before the first use

    void onEnable() override;  // plays the clip when playOnAwake
    void onDisable() override;  // stops the clip
    void onDestroy() override;  // gives the voice back

private:
    AudioSourceId voice();          // the voice in the engine's current audio system
    AudioSystem* system_ = nullptr; // where id_ lives; the backend may swap systems
    AudioSourceId id_ = 0;  // 0 until voice() made one
};

}  // namespace eng
