/*
 * Fills in the level buttons once, at start, and does not refresh them afterwards.
 * LevelTileProgress::start takes the button list from the LevelSelector on the same object and the
 * results from the progress store, then hands each button's numbers to showProgress, which touches
 * only widgets. These are found by child name, so a renamed child silently drops out of the
 * display.
 */
#include "menus/level_tile_progress.h"

#include <algorithm>
#include <string>

#include "menus/level_selector.h"
#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/level_record.h"
#include "play/time_calculation.h"

namespace {

constexpr eng::Color kStarWon{1.0f, 0.82f, 0.12f, 1};
constexpr eng::Color kStarEmpty{1, 1, 1, 0.22f};

// A mark or text that is not found is skipped. With stars at 2, marks 1 and 2 turn gold and mark 3
// faint; a best time of 0 or less gives an empty text.
void showProgress(eng::SceneObject& progress, bool unlocked, int stars, int bestSeconds) {
    progress.setActive(unlocked);
    for (int i = 1; i <= 3; ++i)
        if (eng::SceneObject* star = progress.findChild("Star" + std::to_string(i)))
            if (auto* image = star->getComponent<eng::Image>()) image->color = i <= stars ? kStarWon : kStarEmpty;
    if (eng::SceneObject* best = progress.findChild("Best"))
        if (auto* text = best->getComponent<eng::Text>())
            text->text = bestSeconds > 0 ? TimeCalculation::clockText(bestSeconds) : "";
}

}  // namespace

void LevelTileProgress::start() {
    const LevelSelector* selector = gameObject().getComponent<LevelSelector>();
    if (!selector) {
        engine().log().warning(gameObject().name() + ": LevelTileProgress finds no LevelSelector beside it");
        return;
    }
    const eng::ProgressStore& store = engine().store();
    // The selector's own first frame writes "UnlockedLevel" 1 on a first run.
    const int unlocked = std::max(1, store.getInt(keys::UnlockedLevel));
    for (size_t i = 0; i < selector->ButtonsAll.size(); ++i) {
        const eng::Button* tile = selector->ButtonsAll[i];
        eng::SceneObject* progress = tile ? tile->gameObject().findChild("Progress") : nullptr;
        if (!progress) continue;
        const int level = static_cast<int>(i) + 1;
        // Entry 0 is level 1: with 3 unlocked, entries 0 to 2 show progress and entry 3 has its
        // group switched off.
        showProgress(*progress, level <= unlocked, store.getInt(LevelRecord::starsKey(level)),
                     store.getInt(LevelRecord::bestKey(level)));
    }
}

EXPORT_COMPONENT(LevelTileProgress, [](eng::TypeBuilder<LevelTileProgress>&) {});
