// The synthesised samples of the game's standard clips (sound_synth.h),
// made in the background so that opening the audio costs no start-up time.
//
// A worker thread makes the clips one after another from the moment the
// bank exists. A clip asked for before the worker got to it is made at
// once by the caller (or, when the worker is busy with it, waited for), so
// the first play of a sound is never silent or late; each clip is made
// exactly once.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"

namespace eng::sdl {

class SoundBank {  // the standard clips' samples, made once each (see above)
public:
    SoundBank();   // starts the worker
    ~SoundBank();  // stops the worker after the clip it is making
    SoundBank(const SoundBank&) = delete;             // the worker points at this bank
    SoundBank& operator=(const SoundBank&) = delete;  // the same

    // The clip's mono samples at kSampleRate, made now if not yet; null for
    // a name that is no standard clip.
    std::shared_ptr<const std::vector<float>> samples(std::string_view name);

private:
    static constexpr std::size_t kClips = std::size(kStandardClips);  // one slot each
    struct Slot {  // one standard clip
        std::mutex lock;  // held while the clip is made
        bool made = false;  // synthesised (samples may still be null: a clip with none)
        std::shared_ptr<const std::vector<float>> samples;  // null until made (and for a clip with none)
    };
    std::shared_ptr<const std::vector<float>> make(std::size_t index);  // the slot's samples, made under its lock if needed

    std::array<Slot, kClips> slots_;  // in kStandardClips' order
    std::atomic<bool> stopping_{false};  // the destructor asks the worker to stop
    std::thread worker_;  // last: starts once the slots exist
};

}  // namespace eng::sdl
