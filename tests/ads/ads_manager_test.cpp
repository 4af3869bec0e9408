// The ad manager's single instance, the stored keys its creation and
// start-up write, the "Removeads" block, and the stand-in made when a
// gameplay scene starts without the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "platform/store/progress_store.h"
#include "play/play_world.h"

using play_test::PlayWorld;
using Calls = std::vector<std::string>;

// Seeds the stored keys, loads a scene by index, runs frames, then reads back the store, the
// static _instance and the ad calls logged since a mark. Creation happens inside the scene load,
// while start-up needs a frame after it, so a test chooses which step it sees by whether it calls
// frames() first. Keys meant for creation must therefore be stored before the load. Each test
// builds its own PlayWorld, and pointers to the manager are compared to prove that one object
// lives on across loads.
TEST(AdsManager, CreationNormalisesRemoveadsAndRewritesPlumoclosed) {
    struct Case {
        int stored;   // -99: absent
        int after;
    };
    // A stored 1 is the one nonzero value here that survives; 5 and -1 both come back as 0. The
    // -99 row stores nothing and must read 0 as well.
    for (const Case c : {Case{-99, 0}, Case{0, 0}, Case{1, 1}, Case{5, 0}, Case{-1, 0}}) {
        SCOPED_TRACE("Removeads " + std::to_string(c.stored));
        PlayWorld w;
        if (c.stored != -99) w.engine.store().setInt("Removeads", c.stored);
        // Starting from 7 makes the 0 read back below proof that creation wrote the key.
        w.engine.store().setInt("plumoclosed", 7);
        // No frame follows this load, so both keys must already be rewritten when loadSceneNow
        // returns.
        ASSERT_TRUE(w.engine.loadSceneNow(0));
        EXPECT_EQ(w.engine.store().getInt("Removeads"), c.after);
        EXPECT_EQ(w.engine.store().getInt("plumoclosed"), 0);
    }
}

TEST(AdsManager, TheFirstStartStoresTheBannerSwitchAsFalse) {
    PlayWorld w;
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    w.frames(1);
    EXPECT_EQ(w.engine.store().getInt("firsttime"), 1);
    EXPECT_EQ(w.engine.store().getString("Plumo_Banner_Show"), "false");
}

TEST(AdsManager, LaterStartsLeaveFirsttimeAloneAndMirrorTheSwitch) {
    PlayWorld w;
    w.engine.store().setInt("firsttime", 1);
    w.engine.store().setString("Plumo_Banner_Show", "true");
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    w.frames(1);
    EXPECT_EQ(w.engine.store().getInt("firsttime"), 1);
    // Every run starts from "false" until the remote settings of that run say otherwise.
    EXPECT_EQ(w.engine.store().getString("Plumo_Banner_Show"), "false");
    // Changes the static switch alone; the stored copy follows when the next frame runs.
    AdsManager::isPlumo_Banner_Show = "true";
    w.frames(1);
    EXPECT_EQ(w.engine.store().getString("Plumo_Banner_Show"), "true");
}

TEST(AdsManager, TheMainMenuManagerSurvivesEverySceneLoadAndStaysTheOnlyOne) {
    PlayWorld w;
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    w.frames(1);
    AdsManager* first = AdsManager::_instance;
    ASSERT_NE(first, nullptr);
    // Scenes are compared by address: the manager must sit in the persistent scene, or loading
    // scene 3 would take it away.
    EXPECT_EQ(&first->gameObject().scene(), &w.engine.persistentScene());
    ASSERT_TRUE(w.engine.loadSceneNow(3));
    w.frames(1);
    EXPECT_EQ(&AdsManager::Instance(), first);
    // The main menu again: its new copy yields to the first and goes.
    w.engine.store().setInt("Removeads", 5);
    // Taken after the first manager's start-up, so the calls it made are not counted against the
    // copy.
    const auto mark = w.mark();
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    EXPECT_EQ(w.engine.store().getInt("Removeads"), 0) << "the copy still normalises the key";
    // By the end of these two frames the copy has gone, and a start-up of its own would have shown
    // in the calls.
    w.frames(2);
    EXPECT_EQ(&AdsManager::Instance(), first);
    EXPECT_EQ(w.engine.findObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_TRUE(w.adCallsSince(mark).empty()) << "the copy does nothing further";
}

TEST(AdsManager, AGameplaySceneStartedAloneGetsASurvivingManager) {
    PlayWorld w;
    w.engine.store().setInt("level", 1);
    // The mark comes before the load because the message about the missing manager and the first
    // ad calls follow from it.
    const auto mark = w.mark();
    ASSERT_TRUE(w.engine.loadSceneNow(3));
    w.frames(1);
    ASSERT_NE(AdsManager::_instance, nullptr);
    EXPECT_EQ(&AdsManager::_instance->gameObject().scene(), &w.engine.persistentScene());
    EXPECT_TRUE(w.engine.log().containsSince(mark, "no ad manager in the loaded scenes"));
    const Calls calls = w.adCallsSince(mark);
    // The first three calls are pinned in order; whatever comes after them is left open.
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3), (Calls{"hideBanner", "showBanner", "hideBanner_Medium"}));
    // Loading gameplay again must find the surviving manager instead of making a second one.
    ASSERT_TRUE(w.engine.loadSceneNow(3));
    w.frames(1);
    EXPECT_EQ(w.engine.findObjectsOfType<AdsManager>().size(), 1u);
}

TEST(AdsManager, RemoveadsBlocksTheMarkedOperationsOnly) {
    struct Case {
        const char* name;
        void (AdsManager::*op)();
        bool blocked;
    };
    // Each name serves twice, as the call expected in the log and as the key for findOperation, so
    // it must match the method's name exactly.
    const Case cases[] = {
        {"showBanner", &AdsManager::showBanner, true},
        {"hideBanner", &AdsManager::hideBanner, false},
        {"showBanner_Medium", &AdsManager::showBanner_Medium, true},
        {"hideBanner_Medium", &AdsManager::hideBanner_Medium, false},
        {"ShowInterstitial", &AdsManager::ShowInterstitial, true},
        {"HidePlumoInterstitial", &AdsManager::HidePlumoInterstitial, false},
        {"GameExit", &AdsManager::GameExit, true},
        {"Game_OverAndCompleteAndPause", &AdsManager::Game_OverAndCompleteAndPause, true},
        {"RewardedAds_Vexa", &AdsManager::RewardedAds_Vexa, false},
        {"RateUS", &AdsManager::RateUS, false},
        {"ShareURL", &AdsManager::ShareURL, false},
        {"InitializeBanner", &AdsManager::InitializeBanner, false},
        {"InitializePlumoInterstitial", &AdsManager::InitializePlumoInterstitial, false},
        {"InitializeBannerMedium", &AdsManager::InitializeBannerMedium, false},
        {"Inilize_Vexa", &AdsManager::Inilize_Vexa, true},
    };
    PlayWorld w;
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    w.frames(1);
    // The key is set after creation has normalised it, so the operations meet the raw 2, which
    // must block just as 1 does.
    for (const int removeads : {0, 1, 2}) {
        w.engine.store().setInt("Removeads", removeads);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with Removeads " + std::to_string(removeads));
            const auto mark = w.mark();
            (AdsManager::Instance().*c.op)();
            // With Removeads 2, showBanner is marked, so runs is false and no call may be logged;
            // hideBanner is unmarked and must log exactly itself.
            const bool runs = removeads == 0 || !c.blocked;
            EXPECT_EQ(w.adCallsSince(mark), runs ? Calls{c.name} : Calls{});
            // Scenes and scripts reach the same operations by name.
            ASSERT_NE(AdsManager::Instance().type().findOperation(c.name), nullptr);
        }
    }
}

// The mark precedes both loads of the main menu, so the list covers the first manager and the
// later copy together. Four calls rather than eight show that the copy prepared nothing.
TEST(AdsManager, StartUpPreparesTheAdObjectsOnce) {
    PlayWorld w;
    const auto mark = w.mark();
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    w.frames(1);
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    w.frames(2);
    EXPECT_EQ(w.adCallsSince(mark),
              (Calls{"InitializeBanner", "InitializePlumoInterstitial", "InitializeBannerMedium", "Inilize_Vexa"}));
}
