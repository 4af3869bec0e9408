/*
 * Hands out the standard clips' samples, whether the worker thread or a caller of samples reaches
 * a clip first. Both go through make, where a lock per slot lets different clips be made at the
 * same time.
 */
#include "platform/sdl/sound_bank.h"

#include <string>

#include "platform/sdl/sound_synth.h"

namespace eng::sdl {

SoundBank::SoundBank() {
#ifndef PARKING_SINGLE_THREAD  // one thread: each clip is made at its first play
    worker_ = std::thread([this] {
        for (std::size_t i = 0; i < kClips && !stopping_.load(); ++i) make(i);
    });
#endif
}

SoundBank::~SoundBank() {
    stopping_ = true;
    // Destroying a thread that is still joinable would end the program; a single-threaded build
    // has none to join.
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const std::vector<float>> SoundBank::make(std::size_t index) {
    Slot& slot = slots_[index];
    std::lock_guard<std::mutex> hold(slot.lock);
    if (!slot.made) {
        AudioClip clip = synthesise(kStandardClips[index].name);
        if (!clip.samples.empty()) slot.samples = std::make_shared<const std::vector<float>>(std::move(clip.samples));
        slot.made = true;
    }
    return slot.samples;
}

std::shared_ptr<const std::vector<float>> SoundBank::samples(std::string_view name) {
    for (std::size_t i = 0; i < kClips; ++i)
        if (name == kStandardClips[i].name) return make(i);
    return nullptr;
}

}  // namespace eng::sdl
