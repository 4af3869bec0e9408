// A full-screen ad pauses the game behind it, as a phone pauses an app: no
// game time, frame, physics step, sequence or delayed call passes under it,
// the audio waits, and everything runs on once the ad has closed.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "platform/audio/audio.h"
#include "platform/sdk/outside_services.h"
#include "play/time_calculation.h"
#include "rewards_world.h"

using rewards_test::RewardsWorld;

TEST(AdPause, NothingOfTheGameRunsUnderAFullScreenAdAndAllRunsOnAfterIt) {
    RewardsWorld w;
    w.engine.outside().setCloseAtOnce(false);  // this player watches the ad
    w.startLevel(3);
    w.seconds(1.5f);
    w.win();  // the success dialog opens one second later
    AdsManager::Instance().ShowInterstitial();
    w.frames(1);
    ASSERT_TRUE(w.engine.applicationPaused());

    const float clock = w.clock().TimeVal;
    const double gameTime = w.engine.time().time();
    const auto frameCount = w.engine.time().frameCount();
    const double realTime = w.engine.time().unscaledTime();
    w.seconds(5);
    EXPECT_EQ(w.clock().TimeVal, clock);
    EXPECT_EQ(w.engine.time().time(), gameTime);
    EXPECT_EQ(w.engine.time().frameCount(), frameCount) << "frame-counted durations stand still too";
    EXPECT_EQ(w.engine.time().deltaTime(), 0.0f);
    EXPECT_EQ(w.engine.lastFrameFixedSteps(), 0u) << "no physics";
    EXPECT_NEAR(w.engine.time().unscaledTime() - realTime, 5.0, 0.02) << "real time runs on: the ad follows it";
    EXPECT_FALSE(w.shown("KatoCanvas/LevelComplete")) << "the dialog's delay waits";
    EXPECT_TRUE(w.engine.audio().applicationPaused());
    EXPECT_FALSE(w.engine.audio().paused()) << "the game's own pause is left as it was";

    ASSERT_TRUE(w.engine.outside().act(eng::sdk::AdAction::Close));
    w.frames(1);
    EXPECT_FALSE(w.engine.applicationPaused());
    EXPECT_FALSE(w.engine.audio().applicationPaused());
    EXPECT_GT(w.clock().TimeVal, clock);
    w.openDialog();
    EXPECT_EQ(w.text("KatoCanvas/LevelComplete/ThisLevelsTime"), "0:01") << "the ad's 5 s did not count";
}
