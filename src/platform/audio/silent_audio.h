// The headless audio system: no sound, but every voice knows whether it
// would be heard. A voice plays for its clip's duration (scaled by its
// pitch) on the engine's unscaled clock, waits out its delay first, loops
// for ever when asked, and stands still while the global pause holds.
// Every start is kept in a history for tests and scripts.
//
// Does not support: samples or mixing: nothing is heard, and a clip is only
// its length.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace eng {

class SilentAudio : public AudioSystem {
public:
    // clock: seconds, never going back; by default the running engine's unscaled time.
    explicit SilentAudio(std::function<double()> clock = {});

    AudioSourceId createSource() override;
    void destroySource(AudioSourceId id) override;
    void play(AudioSourceId id, std::string_view clip, float volume, bool loop, float delay = 0) override;
    void stop(AudioSourceId id) override;
    bool isPlaying(AudioSourceId id) const override;
    void setVolume(AudioSourceId id, float volume) override;
    void setPitch(AudioSourceId id, float pitch) override;
    void setPaused(bool paused) override;
    bool paused() const override { return paused_; }

    bool isSounding(AudioSourceId id) const;     // playing, past its delay and not paused
    std::string clipOf(AudioSourceId id) const;  // the clip last played on the voice, or ""

    struct Started {
        AudioSourceId source;
        std::string clip;
        double time;   // clock time of the play() call
        float delay;
    };
    const std::vector<Started>& history() const { return history_; }  // every play(), in order

private:
    struct Voice {
        std::string clip;
        float volume = 1, pitch = 1;
        bool loop = false;
        bool playing = false;
        double delayLeft = 0;   // seconds of audio time before it sounds
        double playLeft = 0;    // seconds of audio time it still sounds (ignored when looping)
    };
    void sync() const;          // advances every voice to the clock's time

    std::function<double()> clock_;
    mutable double lastClock_ = 0;
    mutable std::map<AudioSourceId, Voice> voices_;
    AudioSourceId nextId_ = 1;
    bool paused_ = false;
    std::vector<Started> history_;
};

}  // namespace eng
