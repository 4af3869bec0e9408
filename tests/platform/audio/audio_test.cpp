// Audio: the silent system's idea of what plays, and sound sources on
// scene objects (play, play after a delay, play while enabled, pause).
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/audio/silent_audio.h"

namespace {

// Tests sound playback at two levels. The first fixture drives the silent system directly: it
// reads its time through a lambda over `now`, so assigning `now` moves the clock and nothing has
// to wait. The second loads a scene file and reaches sources by object path, letting time pass
// through engine frames of 0.1 s. Both rest on the difference between playing, which includes
// delayed and paused voices, and sounding, which does not.
struct SilentAudioTest : ::testing::Test {
    double now = 0;
    // `now` is declared first so that it is already 0 if the clock is read while the audio system
    // is being built.
    eng::SilentAudio audio{[this] { return now; }};
};

TEST_F(SilentAudioTest, AVoicePlaysForItsClipsDurationAndLoopsWhenAsked) {
    audio.registerClip("beep", 0.5f);
    const auto once = audio.createSource(), looped = audio.createSource();
    audio.play(once, "beep", 1, false);
    audio.play(looped, "beep", 1, true);
    now = 0.4;
    EXPECT_TRUE(audio.isPlaying(once));
    // The end is exclusive: at exactly 0.5 s a 0.5 s clip has finished.
    now = 0.5;
    EXPECT_FALSE(audio.isPlaying(once));
    now = 100;
    EXPECT_TRUE(audio.isPlaying(looped));
    audio.stop(looped);
    EXPECT_FALSE(audio.isPlaying(looped));

    // The game's sounds are known from the start; unknown clips last the default second.
    EXPECT_FLOAT_EQ(audio.clipDuration("car_alarm"), 6.0f);
    EXPECT_FLOAT_EQ(audio.clipDuration("no such clip"), eng::kDefaultClipDuration);
    // Twice the pitch, half the time.
    audio.setPitch(once, 2);
    // At pitch 2 the 0.5 s clip takes 0.25 s, so a start at 100 ends at 100.25, between the two
    // checks below.
    audio.play(once, "beep", 1, false);
    now = 100.2;
    EXPECT_TRUE(audio.isPlaying(once));
    now = 100.26;
    EXPECT_FALSE(audio.isPlaying(once));
}

TEST_F(SilentAudioTest, DelaysAndTheGlobalPauseHoldTheVoiceWhereItIs) {
    audio.registerClip("gate", 1.0f);
    const auto id = audio.createSource();
    audio.play(id, "gate", 1, false, 0.5f);
    now = 0.3;
    EXPECT_TRUE(audio.isPlaying(id));  // scheduled counts as playing
    EXPECT_FALSE(audio.isSounding(id));
    now = 0.6;
    EXPECT_TRUE(audio.isSounding(id));

    // The voice began at 0.5, so 0.9 s of the clip remain here. Resumed at 10, it ends at 10.9.
    audio.setPaused(true);
    now = 10;
    EXPECT_TRUE(audio.isPlaying(id));  // held, not finished
    EXPECT_FALSE(audio.isSounding(id));
    audio.setPaused(false);
    now = 10.8;                         // 0.1 s heard before the pause + 0.8 s after
    EXPECT_TRUE(audio.isSounding(id));
    now = 11.0;
    EXPECT_FALSE(audio.isPlaying(id));
    // Pausing and resuming must not count as a second play.
    ASSERT_EQ(audio.history().size(), 1u);
    EXPECT_EQ(audio.history()[0].clip, "gate");
    EXPECT_FLOAT_EQ(audio.history()[0].delay, 0.5f);
}

struct AudioSourceTest : ::testing::Test {
    AudioSourceTest() {
        engine.log().setConsole(false);
        engine.loadSceneFile(std::string(PARKING_TEST_DIR) + "/fixtures/audio/sources.json");
    }
    eng::Engine engine;
    // Both lookups are dereferenced directly, so the path must name an object that has an
    // AudioSource.
    eng::AudioSource& source(const char* path) { return *engine.findByPath(path)->getComponent<eng::AudioSource>(); }
    // The cast gives access to isSounding and holds only while the engine's audio system is a
    // SilentAudio.
    eng::SilentAudio& audio() { return static_cast<eng::SilentAudio&>(engine.audio()); }
    void seconds(float s) {
        // Adding a half rounds to the nearest frame count, so 0.3 s gives 3 frames even if the
        // product falls just below 3.
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) engine.runFrame(0.1f);
    }
};

TEST_F(AudioSourceTest, ASourcePlaysWhileEnabled) {
    eng::AudioSource& alarm = source("Alarm");
    EXPECT_FALSE(alarm.isPlaying());  // starts disabled
    alarm.setEnabled(true);
    EXPECT_TRUE(alarm.isPlaying());
    seconds(20);
    EXPECT_TRUE(alarm.isPlaying());   // looping
    alarm.setEnabled(false);
    EXPECT_FALSE(alarm.isPlaying());
    alarm.setEnabled(true);
    engine.findByPath("Alarm")->setActive(false);  // deactivating the object stops it too
    EXPECT_FALSE(alarm.isPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedSoundsAfterTheDelayForTheClipsLength) {
    eng::AudioSource& gate = source("Gate");
    EXPECT_FALSE(gate.isPlaying());   // no play on awake
    gate.playDelayed(0.5f);
    seconds(0.3f);
    EXPECT_TRUE(gate.isPlaying());
    EXPECT_FALSE(audio().isSounding(gate.sourceId()));
    seconds(0.3f);
    EXPECT_TRUE(audio().isSounding(gate.sourceId()));
    // Delay and clip end at 2.0 s; the frames run so far add up to 2.1 s.
    seconds(1.5f);                    // barrier_gate lasts 1.5 s from 0.5 s on
    EXPECT_FALSE(gate.isPlaying());
}

TEST_F(AudioSourceTest, TheGlobalPauseFreezesSourcesUntilItEnds) {
    eng::AudioSource& gate = source("Gate");
    gate.Play();
    // One second of the 1.5 s clip is used up before the pause, so after it 0.3 s more still
    // sounds and 0.6 s is past the end.
    seconds(1);
    engine.audio().setPaused(true);
    EXPECT_TRUE(engine.audio().paused());
    seconds(5);
    EXPECT_TRUE(gate.isPlaying());
    EXPECT_FALSE(audio().isSounding(gate.sourceId()));
    engine.audio().setPaused(false);
    seconds(0.3f);
    EXPECT_TRUE(audio().isSounding(gate.sourceId()));
    seconds(0.3f);
    EXPECT_FALSE(gate.isPlaying());
}

}  // namespace
