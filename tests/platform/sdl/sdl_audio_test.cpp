// The windowed audio: the synthesised clips, the mixer's voices (delays,
// loops, pitch, the global pause) driven frame by frame without a device,
// and silence with one log line when there is no audio device.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sound_bank.h"
#include "platform/sdl/sound_synth.h"
#include "platform/audio/silent_audio.h"

namespace {

// Shared by the offline mixer and by the seconds-to-frames sum in run; if the two differed, every
// timing below would drift.
constexpr int kRate = 44100;

TEST(SoundSynth, EveryGameSoundIsMadeAtItsLength) {
    for (const eng::StandardClip& standard : eng::kStandardClips) {
        SCOPED_TRACE(standard.name);
        const eng::AudioClip clip = eng::sdl::synthesise(standard.name);
        ASSERT_FALSE(clip.samples.empty());
        // One sample of slack, about 23 microseconds, because a clip can only hold a whole number
        // of samples.
        EXPECT_NEAR(clip.duration, standard.duration, 1.0f / kRate);
        EXPECT_EQ(clip.sampleRate, eng::sdl::kSampleRate);
        float peak = 0, jump = 0;
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            ASSERT_TRUE(std::isfinite(clip.samples[i]));
            peak = std::max(peak, std::abs(clip.samples[i]));
            if (i) jump = std::max(jump, std::abs(clip.samples[i] - clip.samples[i - 1]));
        }
        EXPECT_GT(peak, 0.3f) << "too quiet";
        EXPECT_LE(peak, 1.0f) << "clips";
        // Looping sounds meet their start without a click: no bigger step than inside the clip.
        const std::string name = standard.name;
        if (name == "car_alarm" || name == "turntable" || name == "engine" || name == "rotor") {
            // Looping makes last-to-first one more step between neighbours, so it is held against
            // the largest step inside the clip: with a jump of 0.2 the seam may be 0.3 at most.
            EXPECT_LE(std::abs(clip.samples.back() - clip.samples.front()), jump * 1.5f);
        }
    }
    EXPECT_TRUE(eng::sdl::synthesise("no such sound").samples.empty());
}

TEST(SoundBank, EachClipIsMadeOnceWhoeverAsksFirst) {
    eng::sdl::SoundBank bank;  // its worker is making clips while the test asks for them
    for (const eng::StandardClip& standard : eng::kStandardClips) {
        SCOPED_TRACE(standard.name);
        const auto first = bank.samples(standard.name);
        ASSERT_NE(first, nullptr);
        // Compares pointers, not contents: a second synthesis would give equal samples at another
        // address. The next check compares the contents, which also needs synthesise to give the
        // same result on each call.
        EXPECT_EQ(bank.samples(standard.name), first) << "made a second time";
        EXPECT_EQ(*first, eng::sdl::synthesise(standard.name).samples);
    }
    EXPECT_EQ(bank.samples("no such sound"), nullptr);
}

// Voices advance only when run calls mix, so the tests step through time exactly and never wait on
// a real clock.
class Mixer : public ::testing::Test {
protected:
    Mixer() : audio_(eng::sdl::SdlAudio::offline(kRate)) {}
    // Mixes this many seconds; returns the loudest sample heard.
    float run(float seconds) {
        const int frames = static_cast<int>(seconds * kRate);
        // Two floats per frame, one for each channel: 0.1 seconds is 4410 frames and 8820 floats.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        audio_->mix(out.data(), frames);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::abs(v));
        return peak;
    }
    std::unique_ptr<eng::sdl::SdlAudio> audio_;
};

TEST_F(Mixer, APlayWaitsOutItsDelayThenSoundsForItsLength) {
    const auto id = audio_->createSource();
    audio_->play(id, "ring_ding", 1.0f, false, 0.25f);
    EXPECT_TRUE(audio_->isPlaying(id)) << "a scheduled sound counts as playing";
    EXPECT_EQ(run(0.24f), 0.0f);
    // This stretch runs from 0.24 to 0.34 seconds, so it crosses the start at 0.25.
    EXPECT_GT(run(0.1f), 0.1f);
    EXPECT_TRUE(audio_->isPlaying(id));
    // Brings the mixed time to 0.89 seconds, past the end at 0.85.
    run(0.55f);  // 0.25 + 0.6 seconds in all
    EXPECT_FALSE(audio_->isPlaying(id));
}

TEST_F(Mixer, PitchVolumeLoopAndStop) {
    const auto fast = audio_->createSource();
    audio_->setPitch(fast, 2.0f);
    audio_->play(fast, "ring_ding", 1.0f, false);
    // At double pitch the 0.6 second clip ends after 0.3, which leaves 0.02 to spare.
    run(0.32f);
    EXPECT_FALSE(audio_->isPlaying(fast)) << "twice the pitch, half the length";

    const auto muted = audio_->createSource();
    audio_->play(muted, "engine", 0.0f, true);
    // Exact zero also relies on the fast voice having ended, since run hears the whole mix.
    EXPECT_EQ(run(0.1f), 0.0f);
    // Changes a voice that is already playing; it is not started again.
    audio_->setVolume(muted, 1.0f);
    EXPECT_GT(run(0.1f), 0.1f);
    run(3.0f);
    EXPECT_TRUE(audio_->isPlaying(muted)) << "a loop goes on";
    audio_->stop(muted);
    EXPECT_FALSE(audio_->isPlaying(muted));
    EXPECT_EQ(run(0.1f), 0.0f);
}

TEST_F(Mixer, TheGlobalPauseHoldsEveryVoiceAndDelay) {
    const auto now = audio_->createSource();
    const auto later = audio_->createSource();
    audio_->play(now, "click", 1.0f, false);
    audio_->setPaused(true);
    // Scheduled while paused, so its delay must not start counting until the pause ends.
    audio_->play(later, "click", 1.0f, false, 0.1f);
    // Twenty times the delay passes here, yet neither voice may move on.
    EXPECT_EQ(run(2.0f), 0.0f);
    EXPECT_TRUE(audio_->isPlaying(now));
    EXPECT_TRUE(audio_->isPlaying(later));
    audio_->setPaused(false);
    // Must cover the 0.1 second delay and the whole click after it, as both voices are expected to
    // be done.
    EXPECT_GT(run(0.3f), 0.1f);
    EXPECT_FALSE(audio_->isPlaying(now));
    EXPECT_FALSE(audio_->isPlaying(later));
}

TEST_F(Mixer, AnUnknownClipIsSilenceOfTheDefaultLength) {
    const auto id = audio_->createSource();
    audio_->play(id, "no such clip", 1.0f, false);
    // Stops 0.05 seconds short of the default length; the next run goes 0.05 past it.
    EXPECT_EQ(run(eng::kDefaultClipDuration - 0.05f), 0.0f);
    EXPECT_TRUE(audio_->isPlaying(id));
    run(0.1f);
    EXPECT_FALSE(audio_->isPlaying(id));
}

TEST(SdlAudioDevice, NoDeviceMeansSilenceAndOneLogLine) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv returned; afterwards old only
    // tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    eng::Log log;
    log.setConsole(false);
    const auto mark = log.nextSerial();
    auto audio = eng::sdl::SdlAudio::open(log);
    // Restored before the first ASSERT, which would leave the test early and pass the bad driver
    // name on to later tests.
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");

    ASSERT_NE(audio, nullptr);
    EXPECT_NE(dynamic_cast<eng::SilentAudio*>(audio.get()), nullptr);
    const auto lines = log.linesSince(mark);
    // ASSERT rather than EXPECT, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("silent"), std::string::npos);
    // The silent stand-in still knows the synthesised sounds' lengths.
    ASSERT_NE(audio->findClip("car_alarm"), nullptr);
    EXPECT_FALSE(audio->findClip("car_alarm")->samples.empty());
}

}  // namespace
