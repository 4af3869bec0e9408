// The game's sounds, synthesised in code: no sound files ship (the windowed
// audio makes them in the background, sound_bank.h).
//
// One clip for each of the engine's standard clip names (audio.h), exactly
// as long as the table says, so the windowed game and the headless one time
// their sounds alike. Mono float samples at kSampleRate. The car alarm, the
// turntable, the engine note, the windmill's swish and the parking sensors'
// held tone loop without a click.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio.h"

namespace eng::sdl {

inline constexpr int kSampleRate = 44100;  // the clips' rate; the mix resamples to the device's

std::vector<AudioClip> synthesiseGameSounds();  // every standard clip
AudioClip synthesise(std::string_view name);    // one standard clip by name; no samples when unknown

}  // namespace eng::sdl
