// The showroom's shop on the game's own scene: the first frame, stepping
// (which ignores ownership), buying, the rewarded-video handshake, leaving
// either way and the reset.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menus/showroom_world.h"
#include "platform/device/input.h"
#include "platform/sdk/outside_services.h"

using showroom_test::ShowroomWorld;
using namespace showroom_test;

namespace {

// Drives the showroom shop through a ShowroomWorld: a test seeds the progress store, opens the
// scene, presses widgets by path or calls the shop directly, then compares what it finds. State is
// read in three places, the shop's own fields and widgets, the running store (stored) and the
// saved folder (onDisk), and a gap between the last two shows when something is saved. Seeding
// comes before open(), because the first frame already reads the store. In this table entry k
// belongs to car k + 1, since the first car is owned from the start and has no key here.
const char* const kOwnershipKeys[] = {"Truck2Avialable", "Truck3Avialable", "Truck4Avialable", "Truck5Avialable"};

// The process id keeps test runs side by side out of each other's folders. Tests that loop reuse
// one name for all their cases, so the folder is emptied first; otherwise a case would read the
// coins and cars saved by the one before it.
std::filesystem::path freshDir(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("showroom_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// What a second program would find on disk.
int onDisk(const std::filesystem::path& dir, ShowroomWorld& w, const char* key) {
    // A second store on the same folder sees what has been saved, so a value that was set but not
    // yet saved reads differently here than through w.stored().
    return eng::ProgressStore(dir, w.engine.log()).getInt(key);
}

}  // namespace

TEST(ShowroomShop, TheFirstFrameLoadsOwnershipStartsOnTheFirstCarAndDropsAPendingReward) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> stored;
        std::vector<int> owned;
        std::string coins;
    };
    const std::vector<Case> cases = {
        {"first run", {}, {1, 0, 0, 0, 0}, "0"},
        {"a later visit", {{"EarnedCoins", 730}, {"Truck3Avialable", 1}, {"Truck5Avialable", 1}, {"VehicleType", 4}, {"BuyCash", 1}},
         {1, 0, 1, 0, 1}, "730"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowroomWorld w;
        for (const auto& [key, value] : c.stored) w.engine.store().setInt(key, value);
        VehicleSelection::CurrentVehicle = 3;  // left over from an earlier visit
        // The mark is taken before the scene opens, so the ad calls of the first frame are counted
        // too.
        const auto mark = w.engine.log().nextSerial();
        w.open();
        w.frames(2);
        EXPECT_EQ(w.shop().IsBought, c.owned);
        EXPECT_EQ(VehicleSelection::CurrentVehicle, 0);
        // VehicleType counts from 1 while CurrentVehicle counts from 0, so the first car is stored
        // as 1. In the second case this replaces the 4 left in the store.
        EXPECT_EQ(w.stored("VehicleType"), 1);
        // A BuyCash of 1 is the answer that pays 50 coins while the shop is open. Found at the
        // start it is cleared instead, and the balance stays at 730 rather than 780.
        EXPECT_EQ(w.stored("BuyCash"), 0);
        EXPECT_EQ(w.text(kCoins), c.coins) << "a reward pending from before pays nothing";
        EXPECT_EQ(w.text(kRewardedMsg), "");
        EXPECT_FALSE(w.object(kShopFeatures).activeSelf()) << "the first car is owned";
        std::vector<std::string> ads;
        // Other log lines may fall in between, so just the three banner calls are kept, in the
        // order they were made. Cutting 11 characters takes off "AdsManager.".
        for (const eng::LogLine& l : w.engine.log().linesSince(mark))
            if (l.text == "AdsManager.hideBanner" || l.text == "AdsManager.hideBanner_Medium" || l.text == "AdsManager.showBanner")
                ads.push_back(l.text.substr(11));
        EXPECT_EQ(ads, (std::vector<std::string>{"hideBanner", "hideBanner_Medium", "showBanner"}));
    }
}

TEST(ShowroomShop, TheArrowsWrapBothWaysKeepingTheShopAndTheCameraInStep) {
    struct Case {
        int from;
        bool next;
        int to;
    };
    // The five cars have indices 0 to 4, so both ends are tried: next from 4 gives 0, and previous
    // from 0 gives 4.
    for (const Case c : {Case{0, true, 1}, Case{3, true, 4}, Case{4, true, 0}, Case{4, false, 3}, Case{1, false, 0}, Case{0, false, 4}}) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " prev"));
        ShowroomWorld w;
        w.open();
        // The shop opens on car 0, so this many presses of Next reach the starting car.
        for (int i = 0; i < c.from; ++i) w.click(kNext);
        w.click(c.next ? kNext : kPrev);
        EXPECT_EQ(VehicleSelection::CurrentVehicle, c.to);
        // The shop and the car switcher keep an index each, and one click has to move both.
        EXPECT_EQ(w.switcher().activeObjectIdx, c.to);
        EXPECT_EQ(w.stored("VehicleType"), c.to + 1) << "stepping ignores ownership";
    }
}

TEST(ShowroomShop, TheBuyPanelShowsThePriceOfCarsNotOwned) {
    ShowroomWorld w;
    w.open();
    // Indexed by car; entry 0 is empty and not read, because the loop starts at car 1.
    const std::vector<std::string> prices = {"", "500", "800", "1200", "2000"};
    for (int i = 1; i < 5; ++i) {
        w.click(kNext);
        w.frames(1);
        EXPECT_TRUE(w.object(kShopFeatures).activeSelf()) << i;
        EXPECT_EQ(w.text(kPrice), prices[i]);
    }
    // The fifth press wraps from car 4 to the owned car 0, which hides the panel again.
    w.click(kNext);
    w.frames(1);
    EXPECT_FALSE(w.object(kShopFeatures).activeSelf());
}

TEST(ShowroomShop, BuyingTakesThePriceWhenTheBalanceReachesItAndSavesOwnershipAtOnce) {
    struct Case {
        int index;
        int coins;
        bool bought;
        int left;
    };
    // A balance equal to the price is enough: 500 buys car 1 and leaves 0, while 499 buys nothing.
    // With 1000 coins car 2 costs 800 and leaves 200.
    for (const Case c : {Case{1, 500, true, 0}, Case{1, 499, false, 499}, Case{2, 1000, true, 200}, Case{4, 2000, true, 0}, Case{4, 1999, false, 1999}}) {
        SCOPED_TRACE("car " + std::to_string(c.index) + " with " + std::to_string(c.coins));
        const auto dir = freshDir("buy");
        ShowroomWorld w(dir);
        w.engine.store().setInt("EarnedCoins", c.coins);
        w.open();
        for (int i = 0; i < c.index; ++i) w.click(kNext);
        w.frames(1);
        EXPECT_EQ(w.object(kBuy).getComponent<eng::Button>()->interactable, c.bought) << "dimmed while the coins fall short";
        w.shop().BuyThisItem();  // the shop's own rule, whatever the button's look
        EXPECT_EQ(w.stored("EarnedCoins"), c.left);
        EXPECT_EQ(w.text(kCoins), std::to_string(c.left));
        EXPECT_EQ(w.shop().IsBought[c.index], c.bought ? 1 : 0);
        // All four keys are read, so a purchase that marked a neighbour would show. Buying car 1
        // has to set key 0 and leave the other three at 0.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(onDisk(dir, w, kOwnershipKeys[k]), c.bought && k == c.index - 1 ? 1 : 0) << kOwnershipKeys[k];
        EXPECT_EQ(onDisk(dir, w, "EarnedCoins"), c.bought ? c.left : c.coins);
        w.frames(1);
        EXPECT_EQ(w.object(kShopFeatures).activeSelf(), !c.bought) << "the panel goes once the car is owned";
    }
}

TEST(ShowroomShop, ARewardedVideoPaysFiftyCoinsOnceAndAFailureOnlySaysSo) {
    // The result is the number put into BuyCash: 1 pays, 2 reports a failure and 0 does neither.
    struct Case {
        int result;
        int coins;
        const char* message;
    };
    for (const Case c : {Case{1, 150, "50 Points are Added"}, Case{2, 100, "Failed to load Ad"}, Case{0, 100, ""}}) {
        SCOPED_TRACE(c.result);
        const auto dir = freshDir("reward");
        ShowroomWorld w(dir);
        w.engine.store().setInt("EarnedCoins", 100);
        w.open();
        w.seconds(1);  // ad network B has its rewarded video ready: the click shows it, the outcome below is the test's
        const auto mark = w.engine.log().nextSerial();
        w.click(std::string(kControls) + "/FreeCoins");
        bool asked = false;
        for (const eng::LogLine& l : w.engine.log().linesSince(mark)) asked |= l.text == "AdsManager.RewardedAds_Vexa";
        EXPECT_TRUE(asked);
        ASSERT_TRUE(w.engine.outside().act(eng::sdk::AdAction::Skip));  // the game stands still under the video: off it goes, unpaid
        w.frames(3);  // the video may report in any later frame
        // The test plays the video's part and writes the answer itself, which lets it try a
        // failure as well as a payment.
        w.engine.store().setInt("BuyCash", c.result);
        // Five frames see the answer, so a shop that paid on every frame would reach 350 coins
        // instead of 150.
        w.frames(5);
        EXPECT_EQ(w.stored("EarnedCoins"), c.coins);
        EXPECT_EQ(onDisk(dir, w, "EarnedCoins"), c.coins);
        EXPECT_EQ(w.stored("BuyCash"), 0);
        // The answer has to be cleared on disk as well, or the next program would find a result
        // that was already dealt with.
        EXPECT_EQ(onDisk(dir, w, "BuyCash"), 0);
        EXPECT_EQ(w.text(kCoins), std::to_string(c.coins));
        EXPECT_EQ(w.text(kRewardedMsg), c.message);
    }
}

TEST(ShowroomShop, AVideoSkippedAfterAPaidOneSaysNothingAndPaysNothing) {
    ShowroomWorld w;
    w.engine.store().setInt("EarnedCoins", 100);
    w.open();
    const std::string freeCoins = std::string(kControls) + "/FreeCoins";
    struct Step {
        eng::sdk::AdAction action;
        int coins;
        const char* message;
    };
    // Both videos run in one world, so the second step starts with 150 coins and the first step's
    // message on screen. The skip must leave the coins alone and empty the message.
    for (const Step s : {Step{eng::sdk::AdAction::Finish, 150, "50 Points are Added"}, Step{eng::sdk::AdAction::Skip, 150, ""}}) {
        w.seconds(1);  // network B has its rewarded video (again) ready
        w.click(freeCoins);
        w.frames(1);
        ASSERT_TRUE(w.engine.outside().act(s.action));
        w.frames(3);
        EXPECT_EQ(w.stored("EarnedCoins"), s.coins);
        EXPECT_EQ(w.text(kRewardedMsg), s.message);
    }
}

TEST(ShowroomShop, LeavingStoresOwnershipAndTheCarShownBackKeyAndBackButtonAlike) {
    enum class Way { BackKey, BackButton, Play };
    struct Case {
        Way way;
        int scene;
    };
    for (const Case c : {Case{Way::BackKey, 0}, Case{Way::BackButton, 0}, Case{Way::Play, 2}}) {
        SCOPED_TRACE(c.scene);
        const auto dir = freshDir("leave");
        ShowroomWorld w(dir);
        w.open();
        // Two presses lead from car 0 to index 2, which is stored as VehicleType 3.
        w.click(kNext);
        w.click(kNext);
        w.shop().IsBought[3] = 1;  // the working copy goes back to the store when leaving
        EXPECT_EQ(onDisk(dir, w, "VehicleType"), 1) << "stepping does not save";
        switch (c.way) {
            case Way::BackKey: w.engine.input().pressBack(); break;
            case Way::BackButton: w.click(std::string(kControls) + "/BackButton"); break;
            case Way::Play: w.shop().GoToNextScene(); break;
        }
        // A scene load takes effect at the end of a frame, and Play reaches it through a delayed
        // call, so nothing can be checked before frames have run.
        w.frames(2);
        EXPECT_EQ(w.engine.activeSceneIndex(), c.scene);
        EXPECT_EQ(onDisk(dir, w, "VehicleType"), 3) << "the car shown, owned or not";
        EXPECT_EQ(onDisk(dir, w, "Truck4Avialable"), 1);
        // This is the key of the car on show, index 2. Being shown when the player leaves does not
        // make it owned.
        EXPECT_EQ(onDisk(dir, w, "Truck3Avialable"), 0);
    }
}

TEST(ShowroomShop, PlayWaitsForALaterFrameBeforeTheLevelSelection) {
    ShowroomWorld w;
    w.open();
    w.shop().GoToNextScene();
    EXPECT_FALSE(w.engine.loadScenePending()) << "NextLevel is a delayed call";
    EXPECT_TRUE(w.shop().isInvoking("NextLevel"));
    // One frame is enough for both steps: the delayed call asks for the scene, and the load
    // follows at the end of that same frame.
    w.frames(1);
    EXPECT_EQ(w.engine.activeSceneIndex(), 2);
}

TEST(ShowroomShop, ResetAllLeavesNoCoinsAndOnlyTheFirstCarOwned) {
    const auto dir = freshDir("reset");
    ShowroomWorld w(dir);
    w.engine.store().setInt("EarnedCoins", 4321);
    // Every car starts out owned, so a key that the reset forgot would still read 1.
    for (const char* key : kOwnershipKeys) w.engine.store().setInt(key, 1);
    w.open();
    w.shop().ResetAll();
    // No frame runs after ResetAll, so the shop's list, the coin text, the store and the disk must
    // all be right as soon as it returns.
    EXPECT_EQ(w.shop().IsBought, (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(w.text(kCoins), "0");
    EXPECT_EQ(onDisk(dir, w, "EarnedCoins"), 0);
    for (const char* key : kOwnershipKeys) {
        EXPECT_EQ(onDisk(dir, w, key), 0) << key;
        EXPECT_EQ(w.stored(key), 0) << key;
    }
}
