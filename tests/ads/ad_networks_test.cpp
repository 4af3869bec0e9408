// The ad manager on the stand-in networks: what the player sees (banners,
// full-screen ads), what reaches the store, and every log line, as the
// networks answer from their own threads.
#include <gtest/gtest.h>

#include <thread>

#include "ads/ads_world.h"

using ads_test::AdsWorld;
using eng::sdk::AdAction;
using eng::sdk::AdSize;
using eng::sdk::FullScreenKind;
using Lines = std::vector<std::string>;

// The mark is taken before started(), because the loads begin and finish inside that call. Three
// ads load, two banners and one interstitial, yet a single line is expected: the banner views load
// without logging. The rewarded video pointer stays null until RequestRewardBasedVideo is called,
// so code that touches it earlier has to expect that.
TEST(AdNetworks, StartUpLoadsEveryAdHiddenWithTheManagersIdentifiers) {
    AdsWorld w;
    const auto mark = w.mark();
    AdsManager& ads = w.started();
    auto& a = w.outside().standInA();
    EXPECT_EQ(a.applicationId(), "app-7");
    EXPECT_EQ(w.outside().standInB().gameId(), "game-9");
    EXPECT_EQ(a.bannersAlive(), 2);
    EXPECT_EQ(a.interstitialsAlive(), 1);
    EXPECT_TRUE(w.screen().banners.empty()) << "banners load hidden";
    EXPECT_FALSE(w.fullScreen());
    EXPECT_TRUE(ads.interstitial->isLoaded());
    EXPECT_EQ(ads.rewardBasedVideo, nullptr) << "network A's rewarded video is not prepared at start-up";
    EXPECT_EQ(w.linesSince(mark), (Lines{"HandleAdLoaded event received"}));
}

TEST(AdNetworks, TestAdsReplaceNetworkAIdentifiersAndWriteThemBack) {
    AdsWorld w;
    // Loads the scene by hand instead of through started(), because Test_Ads has to be set after
    // the scene has made the manager and before the frames in which the identifiers are handed to
    // the networks.
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    AdsManager& ads = AdsManager::Instance();
    ads.Test_Ads = true;
    w.seconds(0.2);
    EXPECT_EQ(w.outside().standInA().applicationId(), "test-app");
    // The manager's own fields are overwritten, so after start-up they no longer hold the
    // identifiers given in the scene. Network B's field keeps its value.
    EXPECT_EQ(ads.Plumo_app_Id, "test-app");
    EXPECT_EQ(ads.PlumoBanner, "test-banner");
    EXPECT_EQ(ads.PlumoBannerMedium, "test-banner") << "one test unit serves both banner sizes";
    EXPECT_EQ(ads.PlumoInterital, "test-full");
    EXPECT_EQ(ads.VexaId, "game-9") << "network B has no test identifier";
}

// The comparison is exact: "True" fails on case, "true " on the trailing space, and "1" is not
// read as a yes. A new world per value keeps a banner or a stored switch from one case out of the
// next.
TEST(AdNetworks, TheTopBannerShowsOnlyOnAStoredSwitchOfExactlyTrue) {
    for (const char* stored : {"true", "True", "true ", "1", "", "false"}) {
        SCOPED_TRACE(std::string("switch \"") + stored + "\"");
        AdsWorld w;
        AdsManager& ads = w.started();
        AdsManager::isPlumo_Banner_Show = stored;
        w.frames(1);  // the mirror copies it into the store
        // An assertion that ends the test, because the banner check below says nothing about the
        // stored switch unless the value has reached the store first.
        ASSERT_EQ(w.engine.store().getString("Plumo_Banner_Show"), stored);
        ads.showBanner();
        // The std::string wrapper makes this a comparison of characters; two plain char pointers
        // would be compared by address.
        EXPECT_EQ(w.bannerShown(AdSize::Banner), std::string(stored) == "true");
        ads.hideBanner();
        EXPECT_FALSE(w.bannerShown(AdSize::Banner));
    }
}

// Hiding the medium rectangle drops its view and makes another, so pointers taken before the call
// no longer match the manager's. The live count starts at 2 and must still be 2 after two hides;
// if the old views were kept it would be 4.
TEST(AdNetworks, HidingTheMediumRectangleTwiceLeavesOneFreshHiddenView) {
    AdsWorld w;
    AdsManager& ads = w.started();
    auto& a = w.outside().standInA();
    ads.showBanner_Medium();
    EXPECT_TRUE(w.bannerShown(AdSize::MediumRectangle));
    const auto first = ads.bannerViewMedium;
    ads.hideBanner_Medium();
    const auto second = ads.bannerViewMedium;
    ads.hideBanner_Medium();
    EXPECT_NE(ads.bannerViewMedium, first);
    EXPECT_NE(ads.bannerViewMedium, second);
    EXPECT_EQ(a.bannersAlive(), 2) << "the top banner and one medium rectangle";
    // Long enough for the 0.1 s load of the new view, so the check below catches a load that makes
    // a hidden view visible. The show after it needs no further wait, as the ad is already in.
    w.seconds(0.2);
    EXPECT_FALSE(w.bannerShown(AdSize::MediumRectangle)) << "loaded, but hidden";
    ads.showBanner_Medium();
    EXPECT_TRUE(w.bannerShown(AdSize::MediumRectangle));
}

// Two ways for an interstitial to go away. Closing it on screen makes the manager create and load
// the next one, while HidePlumoInterstitial leaves nothing behind until
// InitializePlumoInterstitial is called.
TEST(AdNetworks, AClosedInterstitialIsReplacedButADiscardedOneIsNot) {
    AdsWorld w;
    AdsManager& ads = w.started();
    ads.ShowInterstitial();
    w.frames(1);
    EXPECT_EQ(w.fullScreen(), FullScreenKind::Interstitial);
    auto mark = w.mark();
    w.act(AdAction::Close);
    EXPECT_FALSE(w.fullScreen());
    // act() has already run the frame that delivers the close; this wait covers the 0.1 s load of
    // the replacement. That gives the order of the lines below, closed first and loaded second.
    w.seconds(0.2);
    EXPECT_EQ(w.linesSince(mark), (Lines{"HandleAdClosed event received", "HandleAdLoaded event received"}));
    EXPECT_TRUE(ads.interstitial->isLoaded()) << "the next one is made and loaded";

    ads.HidePlumoInterstitial();
    ads.ShowInterstitial();
    // Five times the load time: a request made while there is no interstitial does not come up
    // later by itself.
    w.seconds(0.5);
    EXPECT_FALSE(w.fullScreen()) << "nothing until an interstitial is made again";
    // Making the interstitial only starts its load, so the show right after it finds nothing
    // ready. After 0.2 s the same call succeeds.
    ads.InitializePlumoInterstitial();
    ads.ShowInterstitial();
    w.frames(1);
    EXPECT_FALSE(w.fullScreen()) << "nor before it has loaded";
    w.seconds(0.2);
    ads.ShowInterstitial();
    w.frames(1);
    EXPECT_EQ(w.fullScreen(), FullScreenKind::Interstitial);
}

TEST(AdNetworks, AnInterstitialWithNoFillLogsTheMessageAndIsNotRetried) {
    AdsWorld w;
    // Fill is switched off before started(), since the first loads begin there.
    w.outside().setFill(false);
    const auto mark = w.mark();
    AdsManager& ads = w.started();
    // A full second is ten load times, so a retry would have added a second failure line. The two
    // banners get no fill either, but the interstitial's failure is the one that is logged.
    w.seconds(1);
    EXPECT_EQ(w.linesSince(mark), (Lines{"HandleFailedToReceiveAd event received with message: No fill"}));
    ads.ShowInterstitial();
    ads.showBanner_Medium();
    w.frames(1);
    EXPECT_FALSE(w.fullScreen());
    EXPECT_FALSE(w.bannerShown(AdSize::MediumRectangle)) << "a view without an ad shows nothing";
}

// The two operations try the networks in opposite orders: GameExit asks B's video first and then
// A's interstitial, Game_OverAndCompleteAndPause asks A first and then B. The "both" rows show the
// order, the single-network rows show the fallback. ShowInterstitial and ShowVexa_intertial have
// no fallback, so they show nothing when just the other network is ready.
TEST(AdNetworks, FallbackOrdersOfTheTwoFullScreenOperations) {
    struct Case {
        const char* name;
        void (AdsManager::*op)();
        bool aReady, bReady;
        std::optional<FullScreenKind> shown;
    };
    const std::optional<FullScreenKind> none;
    const Case cases[] = {
        {"GameExit, both", &AdsManager::GameExit, true, true, FullScreenKind::Video},
        {"GameExit, A only", &AdsManager::GameExit, true, false, FullScreenKind::Interstitial},
        {"GameExit, B only", &AdsManager::GameExit, false, true, FullScreenKind::Video},
        {"GameExit, none", &AdsManager::GameExit, false, false, none},
        {"Game_Over..., both", &AdsManager::Game_OverAndCompleteAndPause, true, true, FullScreenKind::Interstitial},
        {"Game_Over..., A only", &AdsManager::Game_OverAndCompleteAndPause, true, false, FullScreenKind::Interstitial},
        {"Game_Over..., B only", &AdsManager::Game_OverAndCompleteAndPause, false, true, FullScreenKind::Video},
        {"Game_Over..., none", &AdsManager::Game_OverAndCompleteAndPause, false, false, none},
        {"ShowInterstitial, B only", &AdsManager::ShowInterstitial, false, true, none},
        {"ShowVexa_intertial, A only", &AdsManager::ShowVexa_intertial, true, false, none},
        {"ShowVexa_intertial, both", &AdsManager::ShowVexa_intertial, true, true, FullScreenKind::Video},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        AdsManager& ads = w.started();
        // Discarding is enough to make network A unready, because a discarded interstitial is not
        // replaced.
        if (!c.aReady) ads.HidePlumoInterstitial();
        if (!c.bReady) {
            // The order matters: fill goes off first, so that when the ready video has been shown
            // and closed, the load that follows brings nothing. The ad must be closed before the
            // operation under test, or it would still be on screen and be taken for the result.
            w.outside().standInB().setFill(false);
            ads.ShowVexa_intertial();  // uses up the ready video; none loads again
            w.frames(1);
            if (w.fullScreen()) w.act(AdAction::Close);
            w.seconds(0.2);
        }
        // Taken after the preparation, so lines logged while making a network unready do not count
        // against the case.
        const auto mark = w.mark();
        (ads.*c.op)();
        w.frames(1);
        EXPECT_EQ(w.fullScreen(), c.shown);
        if (c.shown) {
            EXPECT_EQ(w.screen().fullScreen->network, *c.shown == FullScreenKind::Video ? "B" : "A");
        }
        Lines expected;
        // Opening an interstitial logs a line and opening network B's video does not. "GameExit, A
        // only" therefore expects one line, and "GameExit, both" expects none.
        if (c.shown == FullScreenKind::Interstitial) expected = {"HandleAdOpened event received"};
        EXPECT_EQ(w.linesSince(mark), expected) << "nothing is logged when nothing is ready";
    }
}

// The cap is shared by the two networks: after network A's interstitial, network B's "video"
// placement is held back too. The "rewardedVideo" placement stays ready throughout.
TEST(AdNetworks, OneInterstitialOrPlainVideoAMinuteAndRewardedVideosAlways) {
    AdsWorld w;
    w.outside().setCapSeconds(60);
    AdsManager& ads = w.started();
    ads.Game_OverAndCompleteAndPause();
    w.frames(1);
    ASSERT_EQ(w.fullScreen(), FullScreenKind::Interstitial);
    w.act(AdAction::Close);
    w.seconds(0.5);  // a fresh interstitial has loaded, and network B has its video

    // Within the minute both networks answer not ready, so the fallback finds nothing.
    EXPECT_FALSE(ads.interstitial->isLoaded());
    EXPECT_FALSE(w.outside().adNetworkB().isReady("video"));
    EXPECT_TRUE(w.outside().adNetworkB().isReady("rewardedVideo"));
    const auto mark = w.mark();
    for (auto op : {&AdsManager::Game_OverAndCompleteAndPause, &AdsManager::GameExit, &AdsManager::ShowInterstitial,
                    &AdsManager::ShowVexa_intertial}) {
        (ads.*op)();
        w.frames(1);
        EXPECT_FALSE(w.fullScreen());
    }
    EXPECT_EQ(w.linesSince(mark), Lines{}) << "a capped ad is simply not ready";
    ads.RewardedAds_Vexa();
    w.frames(1);
    EXPECT_EQ(w.fullScreen(), FullScreenKind::RewardedVideo) << "rewarded videos are never capped";
    w.act(AdAction::Finish);

    // With the half second and the frames already run, more than 60 s have now passed since the
    // interstitial closed.
    w.seconds(60);
    ads.GameExit();
    w.frames(1);
    EXPECT_EQ(w.fullScreen(), FullScreenKind::Video) << "a minute after the last one, network B's video again";
    w.act(AdAction::Close);
    // The video has just been shown, so a cap of 60 would still hold the interstitial back half a
    // second later. Its appearing shows that the new setting applies to ads already shown.
    w.outside().setCapSeconds(0);
    w.seconds(0.5);
    ads.ShowInterstitial();
    w.frames(1);
    EXPECT_EQ(w.fullScreen(), FullScreenKind::Interstitial) << "0 turns the cap off";
}

// The loaded scene picks the store key. In scene 1 a finished video writes 1 to BuyCash, a failed
// or unready one writes 2, and a skip writes nothing. In scene 3 a finished video writes 1 to
// watchVideo, and the other endings leave it alone. Scenes 0 and 2 write neither key, though a
// video that was shown still logs its outcome there.
TEST(AdNetworks, TheRewardedOutcomeByTheSceneLoadedWhenItArrives) {
    enum class Ending { Finished, Skipped, Failed, NotReady };
    struct Case {
        int scene;
        Ending ending;
        int buyCash, watchVideo;  // -1: untouched
        const char* line;         // "" none
    };
    const char* done = "The ad was successfully shown.";
    const char* skipped = "The ad was skipped before reaching the end.";
    const char* failed = "The ad failed to be shown.";
    const Case cases[] = {
        {1, Ending::Finished, 1, -1, done},   {1, Ending::Skipped, -1, -1, skipped},
        {1, Ending::Failed, 2, -1, failed},   {1, Ending::NotReady, 2, -1, ""},
        {3, Ending::Finished, -1, 1, done},   {3, Ending::Skipped, -1, -1, skipped},
        {3, Ending::Failed, -1, -1, failed},  {3, Ending::NotReady, -1, -1, ""},
        {0, Ending::Finished, -1, -1, done},  {2, Ending::Finished, -1, -1, done},
        {2, Ending::Failed, -1, -1, failed},  {0, Ending::NotReady, -1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", ending " + std::to_string(static_cast<int>(c.ending)));
        AdsWorld w;
        AdsManager& ads = w.started();
        w.scene(c.scene);
        eng::ProgressStore& store = w.engine.store();
        // Both keys start at -1, a value no row expects to be written, so an untouched key can be
        // told from a written one. They are set after the scene has loaded, so nothing done during
        // the load can be mistaken for the outcome.
        store.setInt("BuyCash", -1);
        store.setInt("watchVideo", -1);
        if (c.ending == Ending::NotReady) {
            w.outside().standInB().setFill(false);
            ads.RewardedAds_Vexa();  // uses up the ready one
            w.frames(1);
            // Ends the preparatory video with a skip because a skip writes neither key, so both
            // are still -1 when the real call is made.
            w.act(AdAction::Skip);
            w.seconds(0.3);
        }
        const auto mark = w.mark();
        ads.RewardedAds_Vexa();
        w.frames(1);
        if (c.ending != Ending::NotReady) {
            ASSERT_EQ(w.fullScreen(), FullScreenKind::RewardedVideo);
            w.act(c.ending == Ending::Finished ? AdAction::Finish : c.ending == Ending::Skipped ? AdAction::Skip : AdAction::Fail);
        }
        EXPECT_EQ(store.getInt("BuyCash"), c.buyCash);
        EXPECT_EQ(store.getInt("watchVideo"), c.watchVideo);
        EXPECT_EQ(w.linesSince(mark), *c.line ? Lines{c.line} : Lines{});
        EXPECT_FALSE(w.fullScreen());
    }
}

// A rewarded video runs 2 s. Closed after 1.0 s it counts as skipped and BuyCash stays 0; closed
// after 2.1 s it counts as finished and BuyCash becomes 1. The same Close action thus has two
// outcomes, depending on the time watched.
TEST(AdNetworks, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    AdsWorld w;
    AdsManager& ads = w.inShowroom();
    ads.RewardedAds_Vexa();
    w.seconds(1.0);
    w.act(AdAction::Close);  // before the end, the close control is a skip
    EXPECT_EQ(w.engine.store().getInt("BuyCash"), 0);
    w.seconds(0.2);           // the placement loads again
    ads.RewardedAds_Vexa();
    w.seconds(2.1);
    ASSERT_TRUE(w.screen().fullScreen->watched);
    w.act(AdAction::Close);
    EXPECT_EQ(w.engine.store().getInt("BuyCash"), 1);
}

// The video is asked for in scene 1 and finished in scene 3, and the reward goes to watchVideo.
// The outcome handler has to look up the scene when it runs; a scene remembered at the request
// would pay BuyCash instead.
TEST(AdNetworks, AnOutcomeGoesToTheSceneLoadedWhenItArrivesNotWhenItWasAskedFor) {
    AdsWorld w;
    AdsManager& ads = w.inShowroom();
    ads.RewardedAds_Vexa();
    w.frames(1);
    w.scene(3);
    w.act(AdAction::Finish);
    EXPECT_EQ(w.engine.store().getInt("BuyCash"), 0);
    EXPECT_EQ(w.engine.store().getInt("watchVideo"), 1);
}

TEST(AdNetworks, RemoveadsBlocksEveryMarkedOperationWhileTheRewardedVideoStillReports) {
    AdsWorld w;
    // Stored before started(), because network B would otherwise be initialized during start-up.
    w.engine.store().setInt("Removeads", 1);
    AdsManager& ads = w.started();
    EXPECT_FALSE(w.outside().standInB().initialized()) << "network B is not started";
    // The banner switch is turned on so that showBanner has one reason left to do nothing: the
    // stored Removeads.
    AdsManager::isPlumo_Banner_Show = "true";
    w.frames(1);
    for (auto op : {&AdsManager::showBanner, &AdsManager::showBanner_Medium, &AdsManager::ShowInterstitial,
                    &AdsManager::ShowVexa_intertial, &AdsManager::GameExit, &AdsManager::Game_OverAndCompleteAndPause,
                    &AdsManager::Inilize_Vexa}) {
        (ads.*op)();
        w.frames(1);
        EXPECT_TRUE(w.screen().banners.empty());
        EXPECT_FALSE(w.fullScreen());
    }
    EXPECT_FALSE(w.outside().standInB().initialized());
    EXPECT_TRUE(ads.interstitial->isLoaded()) << "the ad objects are still made, never shown";
    w.scene(1);
    // No frame runs between this call and the check, so the failure is reported inside the call
    // itself. The 2 in BuyCash is the same value a failed video writes in scene 1.
    ads.RewardedAds_Vexa();
    EXPECT_EQ(w.engine.store().getInt("BuyCash"), 2) << "nothing ready: reported as failed at once";
}

TEST(AdNetworks, EveryNetworkErrorIsLoggedAsAnExceptionOfTheManagerAndPlayGoesOn) {
    AdsWorld w;
    AdsManager& ads = w.started();
    // With the switch off, showBanner could return before reaching the network, and then there
    // would be no error to catch.
    AdsManager::isPlumo_Banner_Show = "true";
    w.frames(1);
    // Switched on after start-up, so the manager starts with working ads and the errors come from
    // the operations called below.
    w.outside().setRaiseErrors(true);
    for (auto op : {&AdsManager::showBanner, &AdsManager::hideBanner, &AdsManager::showBanner_Medium,
                    &AdsManager::hideBanner_Medium, &AdsManager::ShowInterstitial, &AdsManager::HidePlumoInterstitial,
                    &AdsManager::ShowVexa_intertial, &AdsManager::GameExit, &AdsManager::Game_OverAndCompleteAndPause,
                    &AdsManager::RewardedAds_Vexa, &AdsManager::InitializeBanner, &AdsManager::InitializeBannerMedium,
                    &AdsManager::InitializePlumoInterstitial, &AdsManager::Inilize_Vexa, &AdsManager::RequestRewardBasedVideo}) {
        const auto mark = w.mark();
        (ads.*op)();
        const auto caught = w.exceptionsSince(mark);
        // Exactly one exception for each operation, including GameExit and
        // Game_OverAndCompleteAndPause, which have a second network to turn to. The assertion also
        // guards the caught[0] accesses that follow.
        ASSERT_EQ(caught.size(), 1u);
        EXPECT_EQ(caught[0].context, "AdsManager");
        EXPECT_NE(caught[0].text.find("errors are switched on"), std::string::npos);
    }
    w.outside().setRaiseErrors(false);
    w.frames(2);
    EXPECT_FALSE(w.fullScreen());
    // Network A's rewarded operations before the video was ever taken fail the same way.
    for (auto op : {&AdsManager::RewardedAds_Plumo, &AdsManager::Show_plumo_rewardBasedVideo}) {
        const auto mark = w.mark();
        (ads.*op)();
        ASSERT_EQ(w.exceptionsSince(mark).size(), 1u);
    }
}

// Finish and Skip differ in one log line, the reward event. Both set watchVideo to 1, because the
// grant hangs on the close event.
TEST(AdNetworks, NetworkARewardedVideoLogsEachEventAndGrantsOnClose) {
    struct Case {
        AdAction action;
        bool rewardedLine;
    };
    for (const Case c : {Case{AdAction::Finish, true}, Case{AdAction::Skip, false}}) {
        AdsWorld w;
        AdsManager& ads = w.started();
        w.scene(3);
        w.engine.store().setInt("watchVideo", 0);
        ads.RequestRewardBasedVideo();
        // A second subscription would double each event line, and the exact comparison with the
        // expected lines would fail.
        ads.RequestRewardBasedVideo();  // subscribes once only
        w.outside().adNetworkA().rewardBasedVideo().loadAd({}, "unit-video");
        // Taken after the load is requested but before the wait in which it completes, so the
        // Loaded line is part of the comparison.
        auto mark = w.mark();
        w.seconds(0.2);
        ads.Show_plumo_rewardBasedVideo();
        w.frames(1);
        ASSERT_EQ(w.fullScreen(), FullScreenKind::RewardedVideo);
        w.act(c.action);
        Lines expected{"HandleRewardBasedVideoLoaded event received", "HandleRewardBasedVideoOpened event received",
                       "HandleRewardBasedVideoStarted event received"};
        if (c.rewardedLine) expected.push_back("HandleRewardBasedVideoRewarded event received for 1 coins");
        expected.push_back("HandleRewardBasedVideoClosed event received");
        EXPECT_EQ(w.linesSince(mark), expected);
        EXPECT_EQ(w.engine.store().getInt("watchVideo"), 1) << "the close grants, reward event or not";
        mark = w.mark();
        ads.RewardedAds_Plumo();  // used up: asks again and reports failure
        EXPECT_TRUE(w.linesSince(mark).empty());
    }
}

TEST(AdNetworks, HandlersRunOnTheFrameLoopThoughTheNetworksAnswerOnTheirOwnThreads) {
    AdsWorld w;
    AdsManager& ads = w.started();
    w.scene(1);
    const std::thread::id frameLoop = std::this_thread::get_id();
    std::thread::id seen;
    eng::sdk::ShowOptions options;
    // The callback goes straight to the network, without the manager in between. A default thread
    // id equals that of no running thread, so the check also fails if the callback has not run by
    // the end of act(), which runs the frame that delivers it.
    options.resultCallback = [&seen](eng::sdk::ShowResult) { seen = std::this_thread::get_id(); };
    w.outside().adNetworkB().show("rewardedVideo", options);
    w.act(AdAction::Finish);
    EXPECT_EQ(seen, frameLoop);
    (void)ads;
}
