#include "menus/vehicle_selection.h"

#include <string>

#include "ads/ads_manager.h"
#include "keys/store_keys.h"
#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"

CLASS_FIELD(VehicleSelection, CurrentVehicle, 0);

namespace {

// The ownership key of vehicle index 1..4; the first vehicle has none.
std::string ownershipKey(int index) { return keys::TruckAvialable(index + 1); }

void setText(eng::Text* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void VehicleSelection::start() {
    // A scene that sets the working copies to another length would have
    // the shop read past them; the five vehicles are fixed.
    if (IsBought.size() != kVehicleCount || Prices.size() != kVehicleCount) {
        engine().log().error(gameObject().name() + ": VehicleSelection needs five prices and five ownership flags; using the defaults");
        IsBought.assign({1, 0, 0, 0, 0});
        Prices.assign(kPrices.begin(), kPrices.end());
    }
    eng::ProgressStore& store = engine().store();
    for (int i = 1; i < kVehicleCount; ++i) IsBought[i] = store.getInt(ownershipKey(i));
    // Every visit starts on the first vehicle, and a reward left pending
    // from an earlier visit is dropped.
    store.setInt(keys::VehicleType, 1);
    store.setInt(keys::BuyCash, 0);
    store.save();
    CurrentVehicle = 0;
    showCoins(store.getInt(keys::EarnedCoins));
    AdsManager& ads = AdsManager::Instance();
    ads.hideBanner();
    ads.hideBanner_Medium();
    ads.showBanner();
    if (!ShopFeatures || !Price || !Coins || !RewardedMsg)
        engine().log().warning(gameObject().name() + ": VehicleSelection lacks a widget (ShopFeatures, Price, Coins or RewardedMsg); it is left out");
}

void VehicleSelection::update() {
    pollReward();
    if (engine().input().backReleased()) GoToPrevScene();  // the rest of the tick still runs
    // CurrentVehicle is class-level: anyone may have set it; outside 0..4 nothing is shown as owned.
    const bool inRange = CurrentVehicle >= 0 && CurrentVehicle < kVehicleCount;
    // Only a flag of exactly 1 counts as owned; any other stored number leaves the vehicle for
    // sale.
    if (inRange && IsBought[CurrentVehicle] == 1) {
        if (ShopFeatures) ShopFeatures->setActive(false);
    } else {
        if (ShopFeatures) ShopFeatures->setActive(true);
        // Out of range there is no price to look up, so the label keeps its last text.
        if (inRange) setText(Price, std::to_string(Prices[CurrentVehicle]));
    }
}

void VehicleSelection::pollReward() {
    eng::ProgressStore& store = engine().store();
    const int result = store.getInt(keys::BuyCash);
    if (result == 1) {
        store.setInt(keys::BuyCash, 0);
        store.save();
        GetFreeCoins();
        setText(RewardedMsg, "50 Points are Added");
    } else if (result == 2) {
        store.setInt(keys::BuyCash, 0);
        store.save();
        setText(RewardedMsg, "Failed to load Ad");
    }
}

void VehicleSelection::Next_Vehicle() {
    if (CurrentVehicle > 3) CurrentVehicle = 0;
    else ++CurrentVehicle;
    engine().store().setInt(keys::VehicleType, CurrentVehicle + 1);
}

void VehicleSelection::Prev_Vehicle() {
    if (CurrentVehicle <= 0) CurrentVehicle = 4;
    else --CurrentVehicle;
    engine().store().setInt(keys::VehicleType, CurrentVehicle + 1);
}

void VehicleSelection::BuyThisItem() {
    // Next and Prev keep the index in 0..4; a script may not.
    if (CurrentVehicle < 0 || CurrentVehicle >= kVehicleCount) return;
    eng::ProgressStore& store = engine().store();
    const int price = Prices[CurrentVehicle];
    const int coins = store.getInt(keys::EarnedCoins);
    if (coins < price) return;
    IsBought[CurrentVehicle] = 1;
    store.setInt(keys::EarnedCoins, eng::saturatingAdd(coins, -static_cast<std::int64_t>(price)));
    showCoins(store.getInt(keys::EarnedCoins));
    storeOwnership();
}

void VehicleSelection::BuyCash() {
    // The last video's message goes with a new request: a skipped video pays
    // nothing and says nothing, so an old "50 Points are Added" must not stay.
    setText(RewardedMsg, "");
    AdsManager::Instance().RewardedAds_Vexa();
}

void VehicleSelection::GetFreeCoins() {
    eng::ProgressStore& store = engine().store();
    const int coins = eng::saturatingAdd(store.getInt(keys::EarnedCoins), kRewardCoins);
    store.setInt(keys::EarnedCoins, coins);
    showCoins(coins);
    store.save();
}

void VehicleSelection::GoToPrevScene() {
    storeOwnership();
    engine().loadScene(engine().activeSceneIndex() - 1);
}

void VehicleSelection::GoToNextScene() {
    storeOwnership();  // the save takes "VehicleType" along
    // The call is made by name, so the string has to match the NextLevel operation registered
    // below.
    invoke("NextLevel", 0);
}

void VehicleSelection::NextLevel() { engine().loadScene(engine().activeSceneIndex() + 1); }

void VehicleSelection::ResetAll() {
    engine().store().setInt(keys::EarnedCoins, 0);
    showCoins(0);
    for (int i = 1; i < kVehicleCount; ++i) IsBought[i] = 0;
    storeOwnership();
}

void VehicleSelection::showCoins(int coins) { setText(Coins, std::to_string(coins)); }

// IsBought overrules the store: an ownership key changed elsewhere since start is overwritten
// here. The save covers everything set in the store before it, coins and "VehicleType" included.
void VehicleSelection::storeOwnership() {
    eng::ProgressStore& store = engine().store();
    for (int i = 1; i < kVehicleCount; ++i) store.setInt(ownershipKey(i), IsBought[i]);
    store.save();
}

EXPORT_COMPONENT(VehicleSelection, [](eng::TypeBuilder<VehicleSelection>& t) {
    t.field("ShopFeatures", &VehicleSelection::ShopFeatures);
    t.field("Price", &VehicleSelection::Price);
    t.field("Coins", &VehicleSelection::Coins);
    t.field("IsBought", &VehicleSelection::IsBought);
    t.field("RewardedMsg", &VehicleSelection::RewardedMsg);
    t.operation("Next_Vehicle", &VehicleSelection::Next_Vehicle);
    t.operation("Prev_Vehicle", &VehicleSelection::Prev_Vehicle);
    t.operation("BuyThisItem", &VehicleSelection::BuyThisItem);
    t.operation("BuyCash", &VehicleSelection::BuyCash);
    t.operation("GetFreeCoins", &VehicleSelection::GetFreeCoins);
    t.operation("GoToPrevScene", &VehicleSelection::GoToPrevScene);
    t.operation("GoToNextScene", &VehicleSelection::GoToNextScene);
    t.operation("NextLevel", &VehicleSelection::NextLevel);
    t.operation("ResetAll", &VehicleSelection::ResetAll);
});
