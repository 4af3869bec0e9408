// The showroom's shop: steps through the five vehicles, shows the coin
// balance and, for a vehicle not owned yet, its price and the buy panel;
// buys with coins, pays 50 coins for a watched rewarded video, and leaves
// back to the main menu or on to the level selection. The vehicle shown
// when leaving is the stored "VehicleType" the gameplay scene places.
//
// Ownership lives in the store as "Truck2Avialable" .. "Truck5Avialable"
// (the first vehicle is always owned); IsBought is the working copy,
// written back on every purchase, on the reset and on leaving either way.
// A rewarded video's outcome arrives as "BuyCash" (1 watched, 2 no video),
// which the per-frame tick clears before it acts, so it acts once.
#pragma once

#include <array>
#include <vector>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

class VehicleSelection : public eng::Component {
public:
    static constexpr int kVehicleCount = 5;
    static constexpr int kRewardCoins = 50;                   // for a rewarded video watched to the end
    static constexpr std::array<int, kVehicleCount> kPrices{0, 500, 800, 1200, 2000};

    static int CurrentVehicle;                                 // index 0..4 of the vehicle shown; class-level
    eng::SceneObject* ShopFeatures = nullptr;                  // the buy panel, shown while the vehicle is not owned
    eng::Text* Price = nullptr;                                // the shown vehicle's price
    eng::Text* Coins = nullptr;                                // the coin balance (keys::EarnedCoins)
    std::vector<int> Prices{kPrices.begin(), kPrices.end()};   // prices by index; fixed, not set by scenes
    std::vector<int> IsBought{1, 0, 0, 0, 0};                  // 1 owned; entry 0 always
    eng::Text* RewardedMsg = nullptr;                          // the message after a rewarded video

    void Next_Vehicle();   // the next vehicle (4 wraps to 0); "VehicleType" follows, not saved
    void Prev_Vehicle();   // the previous one (0 wraps to 4); "VehicleType" follows, not saved
    void BuyThisItem();    // buys the shown vehicle; too few coins: nothing happens
    void BuyCash();        // asks the ad manager for a rewarded video
    void GetFreeCoins();   // + 50 coins, shown and saved
    void GoToPrevScene();  // stores ownership and goes back (the main menu); also the Back key
    void GoToNextScene();  // stores ownership and "VehicleType", then NextLevel in a later frame
    void NextLevel();      // the level selection
    void ResetAll();       // no coins, only the first vehicle owned

    void start() override;   // loads ownership, starts on the first vehicle, drops a pending reward
    void update() override;  // reward handshake, Back key, buy panel

private:
    void showCoins(int coins);
    void storeOwnership();       // the four ownership keys from IsBought, saved
    void pollReward();
};
