// The ad bootstrap and the graphics quality picked from the API level that
// the desktop's stand-in reports.
#include <gtest/gtest.h>

#include "ads/ad_initialize.h"
#include "ads/ads_world.h"
#include "ads/device_spec.h"
#include "platform/render/rendering.h"

using ads_test::AdsWorld;

// The rows sit on the edges of the steps: 19 and below give quality 0, 20 to 22 give 1, then 23,
// 24 and 25 give 2, 3 and 4, and 26 upward gives 5.
TEST(DeviceSpec, TheApiLevelPicksTheQuality) {
    struct Case {
        int apiLevel, quality;
    };
    for (const Case c : {Case{19, 0}, Case{12, 0}, Case{20, 1}, Case{22, 1}, Case{23, 2}, Case{24, 3}, Case{25, 4},
                         Case{26, 5}, Case{34, 5}}) {
        SCOPED_TRACE("API level " + std::to_string(c.apiLevel));
        AdsWorld w;
        w.started();
        w.outside().desktopAndroid().setApiLevel(c.apiLevel);
        // Both the API level and this starting quality must be set before scene 4 loads, because
        // the load is what picks the quality. Starting from 3 makes a missing change show in every
        // row but API level 24, which expects 3 anyway.
        w.engine.rendering().setQualityLevel(3);
        w.scene(4);
        EXPECT_EQ(w.engine.findObjectOfType<Device_Spec>()->SDK_INT, c.apiLevel);
        EXPECT_EQ(w.engine.rendering().qualityLevel(), c.quality);
        EXPECT_TRUE(w.engine.rendering().lastChangeApplied()) << "expensive changes apply at once";
    }
}

// Three sources are ranked: the player's choice beats a set API level, which beats the guess from
// the renderer's name.
TEST(DeviceSpec, TheDesktopReportsWhatTheMachineCarriesAndThePlayersChoiceWins) {
    struct Case {
        const char* renderer;
        std::optional<int> setting, chosen;
        int quality;
    };
    // The AMD row has "LLVM" in its name yet expects 5, so matching on that word alone would fail.
    // In the row with level 19 and choice 1, the level by itself would give 0, which proves that
    // the choice wins.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", {}, {}, 2},
        {"softpipe", {}, {}, 2},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", {}, {}, 5},
        {"", {}, {}, 5},  // headless: nothing to spare
        {"llvmpipe", 26, {}, 5},
        {"llvmpipe", {}, 4, 4},
        {"NVIDIA GeForce", 19, 1, 1},
        {"NVIDIA GeForce", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        AdsWorld w;
        auto& android = w.outside().desktopAndroid();
        android.setGraphicsRenderer(c.renderer);
        android.setApiLevel(c.setting);
        android.setChosenQuality(c.chosen);
        w.scene(4);
        EXPECT_EQ(w.engine.rendering().qualityLevel(), c.quality);
    }
}

TEST(DeviceSpec, AFailedReadLeavesTheQualityAndReleasesTheHandle) {
    AdsWorld w;
    auto& android = w.outside().desktopAndroid();
    android.setReadFails(true);
    // A value other than the desktop's usual 2 or 5, so that any quality written after the failed
    // read would show.
    w.engine.rendering().setQualityLevel(3);
    const auto mark = w.mark();
    w.scene(4);
    EXPECT_EQ(w.engine.rendering().qualityLevel(), 3);
    EXPECT_EQ(android.openHandles(), 0);
    EXPECT_TRUE(w.engine.log().containsSince(mark, "SDK_INT cannot be read")) << "the engine logs the failed creation";
}

TEST(AdInitialize, EachLoadMakesFreshAdObjectsAndStartsNetworkBAgainUnlessAdsAreRemoved) {
    for (const int removeads : {0, 1}) {
        SCOPED_TRACE("Removeads " + std::to_string(removeads));
        AdsWorld w;
        w.engine.store().setInt("Removeads", removeads);
        AdsManager& ads = w.started();
        // Taken before the reload, to compare with the objects the manager holds afterwards.
        const auto banner = ads.bannerView, medium = ads.bannerViewMedium;
        const auto interstitial = ads.interstitial;
        const int bStarts = w.outside().standInB().initializeCalls();
        // Slowed on purpose, so that the 1.0 expected below must come from the scene load.
        w.engine.time().setTimeScale(0.5f);
        w.scene(4);
        EXPECT_EQ(w.engine.time().timeScale(), 1.0f);
        EXPECT_NE(ads.bannerView, banner);
        EXPECT_NE(ads.bannerViewMedium, medium);
        EXPECT_NE(ads.interstitial, interstitial);
        EXPECT_EQ(w.outside().standInA().bannersAlive(), 2) << "the replaced views are released";
        EXPECT_EQ(w.outside().standInA().interstitialsAlive(), 1);
        // With Removeads 0 the reload adds one start of network B; with 1 it adds none.
        EXPECT_EQ(w.outside().standInB().initializeCalls(), bStarts + (removeads ? 0 : 1));
        // Gives the new interstitial's load time to finish.
        w.seconds(0.2);
        EXPECT_TRUE(ads.interstitial->isLoaded());
    }
}
