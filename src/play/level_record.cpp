/*
 * Watches for the win and then writes the level's records a single time. Stars come from the
 * chances left, the time from the level clock. Each is weighed against the stored value, so a
 * weaker win lowers no record.
 */
#include "play/level_record.h"

#include <algorithm>

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/store/progress_store.h"
#include "play/game_play_controller.h"
#include "play/stars_and_rewards.h"
#include "play/time_calculation.h"

std::string LevelRecord::starsKey(int level) { return keys::LevelStars(level); }
std::string LevelRecord::bestKey(int level) { return keys::LevelBest(level); }

void LevelRecord::update() {
    if (recorded_ || !GamePlayController::isSuccess) return;
    // Set before the range check, so a level outside 1 to 24 is not tried again each frame.
    recorded_ = true;
    const TimeCalculation* clock = gameObject().getComponent<TimeCalculation>();
    const int level = clock ? clock->level : engine().store().getInt(keys::level);
    if (level < 1 || level > kLevelCount) return;
    eng::ProgressStore& store = engine().store();
    const int stars = StarsAndRewards::starCount(std::max(0, GamePlayController::Chances));
    store.setInt(starsKey(level), std::max(store.getInt(starsKey(level)), stars));
    // The clock's whole seconds, as the game's own best time counts them; a
    // win inside the first second still counts as a record of one second.
    const int time = std::max(1, clock ? clock->TimeInt : 1);
    const int best = store.getInt(bestKey(level));
    // With 42 stored, a win in 50 changes nothing and one in 40 replaces it.
    if (best == 0 || time < best) store.setInt(bestKey(level), time);
    store.save();
}

EXPORT_COMPONENT(LevelRecord, [](eng::TypeBuilder<LevelRecord>&) {});
