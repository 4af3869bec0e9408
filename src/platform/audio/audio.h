// Audio playback: a sound bank of named clips and voices ("sources") that
// play them, with one global pause.
//
// A source is a voice handed out by createSource(); an AudioSource
// component owns one. play() restarts the voice with a clip, optionally
// after a delay; a scheduled voice already counts as playing. The global
// pause freezes every voice (and every delay) where it is; isPlaying()
// stays true for a paused voice, as on the phone, and playback resumes
// when the pause ends. Sounds started during the pause wait for its end.
//
// Implementations: SilentAudio (headless: tracks what would be heard by
// clip durations) and the windowed backend's SDL audio, which synthesises
// samples for the same clip names.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

using AudioSourceId = int;  // 0 is never a valid source

struct AudioClip {  // a sound of the bank: a name, a length and perhaps its samples
    std::string name;            // "ring_ding", "click", ...
    float duration = 1.0f;       // seconds
    std::vector<float> samples;  // mono, -1..1; empty: the backend makes the sound itself
    int sampleRate = 44100;      // of samples
};

// The game's sounds, with their lengths in seconds. Every audio system
// registers these at construction; a backend may replace them with real
// samples of any length.
struct StandardClip {  // a name and a length in seconds
    const char* name;  // as AudioSource.clip names it
    float duration;  // seconds
};
inline constexpr StandardClip kStandardClips[] = {  // the game's own sounds
    {"ring_ding", 0.6f},    {"star", 0.5f},        {"click", 0.12f},   {"car_alarm", 6.0f},
    {"barrier_gate", 1.5f}, {"turntable", 3.0f},   {"rock_fall", 2.0f}, {"engine", 1.0f},
    {"rotor", 2.0f},        {"hit_thud", 0.35f},   {"sensor_beep", 0.08f}, {"sensor_tone", 1.0f},
};
inline constexpr float kDefaultClipDuration = 1.0f;  // of a clip nobody registered

// The mix groups: a clip belongs to "effects" unless listed here.
struct ClipGroup {
    const char* clip;   // the clip's name
    const char* group;  // the group whose volume it follows
};
inline constexpr const char* kEffectsGroup = "effects";  // every clip not listed in kClipGroups
inline constexpr const char* kEngineGroup = "engine";    // the car's engine note, mixed apart so the player can turn it down alone
inline constexpr ClipGroup kClipGroups[] = {{"engine", kEngineGroup}};  // the clips that are not effects

class AudioSystem {  // the sound bank and the voices; silent headless, SDL in a window
public:
    AudioSystem();  // registers kStandardClips
    virtual ~AudioSystem() = default;  // the engine owns it through this base

    // The sound bank.
    void registerClip(AudioClip clip);                        // adds or replaces by name
    void registerClip(std::string name, float duration);      // a clip known only by its length
    const AudioClip* findClip(std::string_view name) const;   // null when unknown
    float clipDuration(std::string_view name) const;          // kDefaultClipDuration when unknown
    const std::vector<AudioClip>& clips() const { return clips_; }  // the whole bank, in registration order

    // Voices.
    virtual AudioSourceId createSource() = 0;                 // a new, silent voice
    virtual void destroySource(AudioSourceId id) = 0;         // stops it and forgets it
    // Starts (or restarts) the clip on the voice after delay seconds. An
    // unknown clip plays silence for kDefaultClipDuration.
    virtual void play(AudioSourceId id, std::string_view clip, float volume, bool loop, float delay = 0) = 0;
    virtual void stop(AudioSourceId id) = 0;  // at once; an unknown id is ignored
    virtual bool isPlaying(AudioSourceId id) const = 0;      // scheduled, sounding or held by the pause
    virtual void setVolume(AudioSourceId id, float volume) = 0;  // 0..1
    virtual void setPitch(AudioSourceId id, float pitch) = 0;    // playback speed, 1 = normal

    // The mix: every voice sounds at its own volume times the master volume
    // times its clip's group volume (all 1 until set; 0..1). Sources read
    // it when they start and the windowed backend every frame.
    void setMasterVolume(float volume);                      // held to 0..1
    float masterVolume() const { return master_; }           // 1 until set
    void setGroupVolume(std::string_view group, float volume);  // held to 0..1; any group name may be set
    float groupVolume(std::string_view group) const;         // 1 for a group never set
    static const char* groupOf(std::string_view clip);       // kClipGroups, else kEffectsGroup
    float mixGain(std::string_view clip) const;              // master x the clip's group
    void copyMixFrom(const AudioSystem& other);              // a backend taking over keeps the player's mix

    // The global pause (the phone's listener pause), which the game sets.
    void setPaused(bool paused);  // freezes or resumes every voice and delay at once
    bool paused() const { return listenerPaused_; }  // the game's global pause holds
    // The application's pause (the phone pauses an app under a full-screen
    // ad): voices wait as under the global pause, which keeps its own state.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }  // the engine holds the game

protected:
    virtual void holdVoices(bool hold) = 0;  // either pause holds: every voice and delay waits where it is

private:
    bool listenerPaused_ = false;     // see paused()
    bool applicationPaused_ = false;  // see applicationPaused()
    std::vector<AudioClip> clips_;  // the sound bank; names are unique
    float master_ = 1;              // the master volume, 0..1
    std::vector<std::pair<std::string, float>> groups_;  // the groups set so far and their volumes
};

}  // namespace eng
