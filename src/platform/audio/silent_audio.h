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

class SilentAudio : public AudioSystem {  // the audio of headless runs and tests (see above)
public:
    // clock: seconds, never going back; by default the running engine's unscaled time.
    explicit SilentAudio(std::function<double()> clock = {});

    AudioSourceId createSource() override;  // ids count up from 1 and are never reused
    void destroySource(AudioSourceId id) override;  // an unknown id is ignored
    void play(AudioSourceId id, std::string_view clip, float volume, bool loop, float delay = 0) override;  // recorded in history(); restarts a playing voice
    void stop(AudioSourceId id) override;  // at once, delay and all
    bool isPlaying(AudioSourceId id) const override;  // scheduled, sounding or held by the pause
    void setVolume(AudioSourceId id, float volume) override;  // kept; nothing is heard anyway
    void setPitch(AudioSourceId id, float pitch) override;  // changes how fast the rest of the clip runs out

    bool isSounding(AudioSourceId id) const;     // playing, past its delay and not paused
    std::string clipOf(AudioSourceId id) const;  // the clip last played on the voice, or ""

    struct Started {  // one play() call
        AudioSourceId source;  // the voice it was played on
        std::string clip;      // as the call named it
        double time;   // clock time of the play() call
        float delay;   // seconds; a negative delay counts as 0
    };
    const std::vector<Started>& history() const { return history_; }  // every play(), in order

protected:
    void holdVoices(bool hold) override;  // the mix goes silent and every voice waits where it is

private:
    struct Voice {  // one source's state
        std::string clip;             // as last played
        float volume = 1, pitch = 1;  // as set; the pitch stretches or shortens playLeft
        bool loop = false;            // never runs out
        bool playing = false;         // scheduled or sounding; false once stopped or run out
        double delayLeft = 0;   // seconds of audio time before it sounds
        double playLeft = 0;    // seconds of audio time it still sounds (ignored when looping)
    };
    void sync() const;          // advances every voice to the clock's time

    std::function<double()> clock_;  // see the constructor
    mutable double lastClock_ = 0;  // the clock time voices were advanced to
    mutable std::map<AudioSourceId, Voice> voices_;  // advanced lazily by sync(), hence mutable
    AudioSourceId nextId_ = 1;  // the id createSource gives next
    bool paused_ = false;  // a pause holds the voices (see holdVoices)
    std::vector<Started> history_;  // see history()
};

}  // namespace eng
