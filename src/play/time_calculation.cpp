/*
 * Runs the level clock and, on the first frame that sees the win, settles the finish once: the
 * best time, the shown time and the record bonus. The clock advances before the win is checked, so
 * the winning frame's own length counts. Times are compared in whole seconds, the same value the
 * player is shown.
 */
#include "play/time_calculation.h"

#include "keys/store_keys.h"
#include "play/game_mode_selection.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "play/canvas_controller.h"
#include "play/game_play_controller.h"

// Minutes are not carried into hours: 65 gives "1:05" and 3600 gives "60:00".
std::string TimeCalculation::clockText(int seconds) {
    const int rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string TimeCalculation::bestTimeKey(int level) { return keys::BestTime(level); }

void TimeCalculation::start() {
    // In testing mode the spawner's sample replaces the stored level, so it also decides which
    // best-time key is used.
    const GameModeSelection* spawner = gameObject().getComponent<GameModeSelection>();
    if (spawner && spawner->IsTesting) level = spawner->sample;
    else level = engine().store().getInt(keys::level);
}

void TimeCalculation::update() {
    // The clock runs on after the win and after a failure; only the pause
    // menu holds it.
    if (!CanvasController::isPaused) {
        TimeVal += engine().time().deltaTime();
        TimeInt = eng::saturatingSeconds(TimeVal);
        if (CurrentTime) CurrentTime->text = clockText(TimeInt);
    }
    if (once && GamePlayController::isSuccess) {
        // Success stays readable on later frames while the clock runs on; without this latch a
        // later, longer time would be settled again.
        once = false;
        recordFinish();
    }
}

void TimeCalculation::recordFinish() {
    eng::ProgressStore& store = engine().store();
    if (level >= 1 && level <= kLastTimedLevel) {
        const std::string key = bestTimeKey(level);
        BestTimeOfLevel = store.getInt(key);
        // 0 is "no record": a win in under a second leaves the next win
        // recording again, without a bonus.
        if (BestTimeOfLevel > TimeInt || BestTimeOfLevel == 0) {
            store.setInt(key, TimeInt);
            store.save();
        }
    }
    if (ThisLevelsTime) ThisLevelsTime->text = clockText(TimeInt);
    // BestTimeOfLevel still holds the record from before this win, though the store may already
    // have the new one. With 40 kept and a finish in 36, 36 is stored and 40 > 36 pays the bonus;
    // a first win compares 0 and pays none, and neither does an equal time.
    if (BestTimeOfLevel > TimeInt) store.setInt(keys::EarnedCoins, eng::saturatingAdd(store.getInt(keys::EarnedCoins), kRecordBonus));
    store.save();
}

EXPORT_COMPONENT(TimeCalculation, [](eng::TypeBuilder<TimeCalculation>& t) {
    t.field("TimeVal", &TimeCalculation::TimeVal);
    t.field("TimeInt", &TimeCalculation::TimeInt);
    t.field("once", &TimeCalculation::once);
    t.field("level", &TimeCalculation::level);
    t.field("CurrentTime", &TimeCalculation::CurrentTime);
    t.field("ThisLevelsTime", &TimeCalculation::ThisLevelsTime);
    t.field("BestTimeOfLevel", &TimeCalculation::BestTimeOfLevel);
});
