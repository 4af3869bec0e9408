/*
 * Turns the chances left at a win into coins and stars. The start hides the stars, pays and saves
 * the coins, and only then launches the routine that reveals the stars, so the payment doesn't
 * depend on the reveal finishing. Both halves read the same static chance count: 3 chances pay 90
 * coins and show 2 stars.
 */
#include "play/stars_and_rewards.h"

#include <algorithm>
#include <string>

#include "keys/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "play/game_play_controller.h"

int StarsAndRewards::starCount(int chances) {
    // A level starts with 3 chances, so a clean win shows 2 stars, not 3.
    switch (chances) {
        case 1: case 2: return 1;
        case 3: case 4: return 2;
        case 5: case 6: return 3;
        default: return 0;
    }
}

void StarsAndRewards::start() {
    for (eng::SceneObject* star : Stars)
        if (star) star->setActive(false);
    // A count driven below zero pays nothing rather than taking coins away.
    const int chances = std::max(0, GamePlayController::Chances);
    eng::ProgressStore& store = engine().store();
    // The product is taken in 64 bits, so a huge chance count can't overflow int before the
    // saturating add.
    const int coins = eng::saturatingAdd(store.getInt(keys::EarnedCoins), static_cast<std::int64_t>(chances) * kCoinsPerChance);
    store.setInt(keys::EarnedCoins, coins);
    store.save();
    if (TotalCoins) TotalCoins->text = std::to_string(coins);
    startRoutine("StartStars", StartStars());
}

eng::Routine StarsAndRewards::StartStars() {
    // Capping at the list's size keeps the index in range when fewer images are assigned than
    // earned. An empty slot still plays its sound and takes its half second.
    const int count = std::min(starCount(GamePlayController::Chances), static_cast<int>(Stars.size()));
    for (int i = 0; i < count; ++i) {
        if (Stars[i]) Stars[i]->setActive(true);
        if (eng::AudioSource* sound = gameObject().getComponent<eng::AudioSource>()) sound->Play();
        co_await eng::WaitForSeconds{kStarInterval};
    }
}

EXPORT_COMPONENT(StarsAndRewards, [](eng::TypeBuilder<StarsAndRewards>& t) {
    t.field("Stars", &StarsAndRewards::Stars);
    t.field("TotalCoins", &StarsAndRewards::TotalCoins);
});
