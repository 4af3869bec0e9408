// Progress on the level tiles: a won level keeps its most stars and its best
// time in keys of their own (the game's own best-time keys keep their rules),
// and the level selection shows them on the unlocked tiles.
#include <gtest/gtest.h>

#include <string>

#include "menu_world.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/game_play_controller.h"
#include "play/time_calculation.h"

using menus_test::MenuWorld;

namespace {

// Plays `level` to a win after `seconds` on the clock with `chances` left.
void win(MenuWorld& w, int level, float seconds, int chances) {
    w.engine.store().setInt("VehicleType", 1);
    w.engine.store().setInt("level", level);
    w.load(3);
    w.frames(2);
    w.engine.findObjectOfType<TimeCalculation>()->TimeVal = seconds;
    GamePlayController::Chances = chances;
    GamePlayController::isSuccess = true;
    w.frames(2);
}

int stored(MenuWorld& w, const std::string& key) { return w.engine.store().getInt(key); }

const std::string kPage1 = "LevelSelectionCanvas/LevelSelection/Page1/";

bool starWon(MenuWorld& w, int level, int star) {
    const auto& image = w.component<eng::Image>(kPage1 + "Level" + std::to_string(level) + "/Progress/Star" + std::to_string(star));
    return image.color.a > 0.5f;
}

}  // namespace

TEST(LevelTileProgress, AWinKeepsTheMostStarsAndTheBestTimeOfEveryLevel) {
    MenuWorld w;
    win(w, 1, 40.3f, 3);  // a clean win shows two stars
    EXPECT_EQ(stored(w, "LevelStars1"), 2);
    EXPECT_EQ(stored(w, "LevelBest1"), 40);
    EXPECT_EQ(stored(w, "BestTimeL1"), 40) << "the game's own record as before";

    win(w, 1, 31.9f, 1);  // faster, but with one star
    EXPECT_EQ(stored(w, "LevelStars1"), 2) << "the most stars stay";
    EXPECT_EQ(stored(w, "LevelBest1"), 31);
    win(w, 1, 50, 3);
    EXPECT_EQ(stored(w, "LevelBest1"), 31) << "a slower win keeps the best";

    win(w, 22, 75, 2);  // beyond the game's timed levels
    EXPECT_EQ(stored(w, "LevelStars22"), 1);
    EXPECT_EQ(stored(w, "LevelBest22"), 75);
    EXPECT_EQ(stored(w, "BestTimeL22"), 0);
}

TEST(LevelTileProgress, UnlockedTilesShowTheirStarsAndBestTimeLockedOnesNothing) {
    MenuWorld w;
    eng::ProgressStore& store = w.engine.store();
    store.setInt("UnlockedLevel", 3);
    store.setInt("LevelStars1", 2);
    store.setInt("LevelBest1", 95);
    store.setInt("LevelStars2", 3);
    store.setInt("LevelBest2", 40);
    w.load(2);
    w.frames(1);
    EXPECT_TRUE(starWon(w, 1, 1));
    EXPECT_TRUE(starWon(w, 1, 2));
    EXPECT_FALSE(starWon(w, 1, 3));
    EXPECT_EQ(w.component<eng::Text>(kPage1 + "Level1/Progress/Best").text, "1:35");
    EXPECT_TRUE(starWon(w, 2, 3));
    EXPECT_EQ(w.component<eng::Text>(kPage1 + "Level2/Progress/Best").text, "0:40");
    EXPECT_TRUE(w.object(kPage1 + "Level3/Progress").activeSelf()) << "unlocked, never won";
    EXPECT_FALSE(starWon(w, 3, 1));
    EXPECT_EQ(w.component<eng::Text>(kPage1 + "Level3/Progress/Best").text, "");
    EXPECT_FALSE(w.object(kPage1 + "Level4/Progress").activeSelf()) << "locked";
}
