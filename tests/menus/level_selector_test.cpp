// The level selection as the game ships it: the first run, the page and
// the unlocked buttons for a stored "UnlockedLevel" (also one past the
// last button), page turning round both ends, the pulse of the newest
// level, choosing a locked and an unlocked level, and the Back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_world.h"
#include "menus/level_selector.h"
#include "platform/core/transform.h"
#include "platform/device/input.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

using menus_test::MenuWorld;
using Calls = std::vector<std::string>;

namespace {

constexpr int kLevelSelection = 2;

LevelSelector& selector(MenuWorld& w) { return w.component<LevelSelector>("LevelSelectionCanvas"); }

// The level selection with "UnlockedLevel" stored as given (0: absent), after its first frame.
void open(MenuWorld& w, int unlocked) {
    if (unlocked) w.engine.store().setInt("UnlockedLevel", unlocked);
    w.load(kLevelSelection);
    w.frames(1);
}

bool unlocked(LevelSelector& s, int level) {
    const bool button = s.ButtonsAll[level - 1]->interactable;
    const bool lockShown = s.Locks[level - 1]->activeSelf();
    EXPECT_NE(button, lockShown) << "level " << level << ": button and lock disagree";
    return button;
}

float scaleOf(LevelSelector& s, int level) { return s.ButtonsAll[level - 1]->transform().localScale().x; }

}  // namespace

TEST(LevelSelection, TheSceneHasTwentyFourLockedLevelsOnTwoHiddenPages) {
    MenuWorld w;
    w.load(kLevelSelection);  // before its first frame: as the file has it
    LevelSelector& s = selector(w);
    ASSERT_EQ(s.ButtonsAll.size(), 24u);
    ASSERT_EQ(s.Locks.size(), 24u);
    ASSERT_EQ(s.Panels.size(), 2u);
    for (int level = 1; level <= 24; ++level) {
        EXPECT_FALSE(s.ButtonsAll[level - 1]->interactable) << level;
        EXPECT_TRUE(s.Locks[level - 1]->activeSelf()) << level;
        const auto& calls = s.ButtonsAll[level - 1]->onClick;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().call, "LevelSelector.Goto_Level_X");
        EXPECT_EQ(calls.back().arg, level);
        EXPECT_EQ(s.ButtonsAll[level - 1]->gameObject().parent(), s.Panels[(level - 1) / 12]) << level;
    }
    EXPECT_FALSE(s.Panels[0]->activeSelf());
    EXPECT_FALSE(s.Panels[1]->activeSelf());
}

TEST(LevelSelection, TheStoredUnlockedLevelChoosesThePageAndTheOpenButtons) {
    struct Case {
        int stored;      // 0: a first run, the key absent
        int page;
        int open;        // levels 1 to open are unlocked
        int storedAfter;
    };
    const Case cases[] = {
        {0, 1, 1, 1}, {12, 1, 12, 12}, {13, 2, 13, 13}, {24, 2, 24, 24},
        {31, 2, 24, 31},  // past the last button: all open, the key left as stored
        {2147483647, 2, 24, 2147483647},
        // Below 1 only damage writes: read as a first run, so level 1 stays playable.
        {-5, 1, 1, 1}, {-2147483647 - 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("UnlockedLevel " + std::to_string(c.stored));
        MenuWorld w;
        open(w, c.stored);
        LevelSelector& s = selector(w);
        EXPECT_EQ(w.engine.store().getInt("UnlockedLevel"), c.storedAfter);
        EXPECT_EQ(s.CurrentPanel, c.page);
        EXPECT_EQ(s.Panels[c.page - 1]->activeSelf(), true);
        EXPECT_EQ(s.Panels[2 - c.page]->activeSelf(), false);
        EXPECT_FALSE(s.Objective->activeSelf());
        for (int level = 1; level <= 24; ++level) EXPECT_EQ(unlocked(s, level), level <= c.open) << "level " << level;
        // The newest open level pulses: 110 % at 0.1 s, back at 0.4 s.
        w.seconds(0.1f);
        EXPECT_FLOAT_EQ(scaleOf(s, c.open), 1.1f);
        w.seconds(0.3f);
        EXPECT_FLOAT_EQ(scaleOf(s, c.open), 1.0f);
        if (c.open > 1) {
            EXPECT_FLOAT_EQ(scaleOf(s, c.open - 1), 1.0f);
        }
    }
}

TEST(LevelSelection, APageButtonPastEitherEndWrapsRound) {
    MenuWorld w;
    open(w, 13);
    LevelSelector& s = selector(w);
    const int pages[] = {1, 2, 1};
    for (int page : pages) {
        s.NextPanel();
        EXPECT_EQ(s.CurrentPanel, page);
        EXPECT_TRUE(s.Panels[page - 1]->activeSelf());
        EXPECT_FALSE(s.Panels[2 - page]->activeSelf());
    }
    s.PrevPanel();  // from page 1 round to page 2
    EXPECT_EQ(s.CurrentPanel, 2);
    s.PrevPanel();
    EXPECT_EQ(s.CurrentPanel, 1);
    EXPECT_TRUE(s.Panels[0]->activeSelf());
}

TEST(LevelSelection, AButtonNotAtExactlyFullSizeNeverPulses) {
    MenuWorld w;
    w.engine.store().setInt("UnlockedLevel", 4);
    w.load(kLevelSelection);
    eng::Transform& button = selector(w).ButtonsAll[3]->transform();
    button.setLocalScale({1.05f, 1.05f, 1});
    w.frames(1);
    w.seconds(2);
    EXPECT_FLOAT_EQ(button.localScale().x, 1.05f);
}

TEST(LevelSelection, ALockedLevelIsRefusedSilently) {
    MenuWorld w;
    open(w, 4);
    LevelSelector& s = selector(w);
    const auto mark = w.mark();
    s.Goto_Level_X(5);
    w.seconds(2);
    EXPECT_EQ(w.engine.store().getInt("level"), 0);
    EXPECT_TRUE(s.LevelSelection->activeSelf());
    EXPECT_FALSE(s.Objective->activeSelf());
    EXPECT_EQ(w.engine.activeSceneIndex(), kLevelSelection);
    for (const std::string& call : w.adCallsSince(mark)) EXPECT_NE(call, "ShowInterstitial");
}

TEST(LevelSelection, AnUnlockedLevelShowsTheObjectiveThenStartsTheGameplayScene) {
    MenuWorld w;
    open(w, 4);
    LevelSelector& s = selector(w);
    w.seconds(3.5f);  // past the medium rectangle of the first frame
    const auto mark = w.mark();
    s.Goto_Level_X(4);
    EXPECT_EQ(w.engine.store().getInt("level"), 4);
    EXPECT_FALSE(s.LevelSelection->activeSelf());
    EXPECT_TRUE(s.Objective->activeSelf());
    EXPECT_EQ(s.AutoText->text, LevelSelector::abc);
    EXPECT_EQ(s.NewInLevel->text, "A car crosses at the junction: let it pass, then drive on.");
    w.seconds(0.55f);
    // The player closes the interstitial at once: its close makes the next one.
    EXPECT_EQ(w.adCallsSince(mark), (Calls{"ShowInterstitial", "InitializePlumoInterstitial"}));
    w.seconds(0.5f);
    EXPECT_EQ(w.adCallsSince(mark),
              (Calls{"ShowInterstitial", "InitializePlumoInterstitial", "hideBanner_Medium", "HidePlumoInterstitial"}));
    EXPECT_EQ(w.engine.activeSceneIndex(), kLevelSelection);
    w.seconds(0.2f);
    EXPECT_EQ(w.engine.activeSceneIndex(), 3);
}

TEST(LevelSelection, TheObjectivePanelSaysWhatTheChosenLevelBrings) {
    // Every level that has a course says what it brings; a level past the
    // list (or a list cut short by a designer) shows an empty line, not the
    // previous choice's.
    MenuWorld w;
    open(w, 24);
    LevelSelector& s = selector(w);
    ASSERT_EQ(s.LevelObjectives.size(), 24u);  // one line a level
    for (std::size_t i = 0; i < s.LevelObjectives.size(); ++i) EXPECT_FALSE(s.LevelObjectives[i].empty()) << "level " << i + 1;
    s.Goto_Level_X(1);
    EXPECT_EQ(s.NewInLevel->text, s.LevelObjectives[0]);
    s.LevelObjectives.resize(1);
    s.Goto_Level_X(2);
    EXPECT_EQ(s.NewInLevel->text, "");
}

TEST(LevelSelection, BackLeavesForTheShowroomOnlyWhileThePagesShow) {
    MenuWorld w;
    open(w, 2);
    selector(w).Goto_Level_X(1);
    w.engine.input().pressBack();
    w.frames(1);
    EXPECT_EQ(w.engine.activeSceneIndex(), kLevelSelection) << "Back during the objective does nothing";

    MenuWorld pages;
    open(pages, 2);
    pages.engine.input().pressBack();
    pages.frames(1);
    EXPECT_EQ(pages.engine.activeSceneIndex(), 1);
}

TEST(LevelSelection, TheTypedObjectiveAddsACharacterEveryTenthOfASecond) {
    MenuWorld w;
    open(w, 1);
    LevelSelector& s = selector(w);
    LevelSelector::abc = "Park";
    s.AutoText->text = "> ";
    s.startRoutine("autostringfn", s.autostringfn());
    EXPECT_EQ(s.AutoText->text, "> P");
    w.seconds(0.1f);
    EXPECT_EQ(s.AutoText->text, "> Pa");
    w.seconds(0.3f);
    EXPECT_EQ(s.AutoText->text, "> Park");
    w.seconds(1);
    EXPECT_EQ(s.AutoText->text, "> Park");
    EXPECT_FALSE(s.isRoutineRunning("autostringfn"));
}
