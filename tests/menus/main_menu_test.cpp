// The main menu as the game ships it: sound on at every entry, the loading
// bar and its two once-only thresholds, the first advertisements, the
// sound switch, the exit box on the Back key and its buttons, and where
// play, the store links and exit lead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menu_world.h"
#include "menus/main_menu_canvas_script.h"
#include "menus/rebind_menu.h"
#include "platform/audio/audio.h"
#include "platform/device/headless_device.h"
#include "platform/device/input.h"
#include "platform/sdk/outside_services.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_input.h"

using menus_test::MenuWorld;
using Calls = std::vector<std::string>;

namespace {

MainMenuCanvasScript& menu(MenuWorld& w) { return w.component<MainMenuCanvasScript>("MainMenuCanvas"); }
eng::Slider& bar(MenuWorld& w) { return *menu(w).loadingSlider; }
bool shown(eng::SceneObject* o) { return o->activeSelf(); }

// The main menu loaded and its bar run full.
void openMenu(MenuWorld& w) {
    w.load(0);
    // At 0.004 a frame the bar passes 0.98, where the panel comes up, near frame 246; 260 frames
    // leave a small margin.
    w.frames(260);
    // A failed ASSERT in a helper returns from the helper alone: the calling test runs on, with
    // the menu not yet open.
    ASSERT_TRUE(shown(menu(w).MainMenuPanel));
}

}  // namespace

// The stored 0 and the paused audio are set before the load and no frame runs after it, so the
// switch to on has to happen while the scene loads. soundOff is the object shown while the sound
// is on, soundOn the one shown while it is off.
TEST(MainMenu, EveryEntrySwitchesTheSoundOnWhateverWasStored) {
    MenuWorld w;
    w.engine.store().setInt("sound", 0);
    w.engine.audio().setPaused(true);
    w.load(0);
    EXPECT_EQ(w.engine.store().getInt("sound"), 1);
    EXPECT_FALSE(w.engine.audio().paused());
    EXPECT_TRUE(shown(menu(w).soundOff));
    EXPECT_FALSE(shown(menu(w).soundOn));
}

// Runs the bar frame by frame and notes the frame in which each threshold acts: past 0.8 the
// interstitial is hidden, past 0.98 the menu panel is shown. A bar that starts full is past both
// at once, so both must act in frame 1.
TEST(MainMenu, TheBarFillsByFramesAndEachThresholdActsOnceInTheFirstFramePastIt) {
    struct Case {
        const char* what;
        float start;
    };
    for (const Case c : {Case{"from empty", 0}, Case{"from full", 1}}) {
        SCOPED_TRACE(c.what);
        MenuWorld w;
        w.load(0);
        bar(w).setValue(c.start);
        const auto mark = w.mark();
        int hiddenAt = -1, shownAt = -1;
        float before = c.start;
        // The bar is full after 250 frames (250 * 0.004 = 1); the other 150 show that neither
        // action repeats and that the value stays at 1.
        for (int frame = 1; frame <= 400; ++frame) {
            // Counted before the frame runs, so that a step from 0 to 1 names the very frame that
            // made the call.
            const int hides = w.adCallsSince(mark, "HidePlumoInterstitial");
            w.frames(1);
            const float value = bar(w).value();
            if (hides == 0 && w.adCallsSince(mark, "HidePlumoInterstitial") == 1) {
                hiddenAt = frame;
                EXPECT_GT(value, 0.8f);
                if (c.start < 1) {
                    EXPECT_LE(before, 0.8f);
                }
            }
            if (shownAt < 0 && shown(menu(w).MainMenuPanel)) {
                shownAt = frame;
                EXPECT_GT(value, 0.98f);
                if (c.start < 1) {
                    EXPECT_LE(before, 0.98f);
                }
                // The panel shown once: hidden again, the full bar leaves it hidden.
                menu(w).MainMenuPanel->setActive(false);
            }
            before = value;
        }
        EXPECT_EQ(w.adCallsSince(mark, "HidePlumoInterstitial"), 1);
        EXPECT_FALSE(shown(menu(w).MainMenuPanel));
        EXPECT_TRUE(shown(menu(w).LoadingPanel)) << "the loading panel stays";
        EXPECT_FLOAT_EQ(bar(w).value(), 1);
        if (c.start < 1) {
            // 0.8 / 0.004 = 200 and 0.98 / 0.004 = 245, so the first frames past them are 201 and
            // 246; rounding in the running sum can shift either by one.
            EXPECT_NEAR(hiddenAt, 201, 1);  // 0.004 a frame
            EXPECT_NEAR(shownAt, 246, 1);
        } else {
            EXPECT_EQ(hiddenAt, 1);
            EXPECT_EQ(shownAt, 1);
        }
    }
}

TEST(MainMenu, TheFirstAdvertisementsComeAtTwoFourAndFiveSeconds) {
    struct Due {
        const char* operation;
        float seconds;  // after the first frame
    };
    const Due dues[] = {{"showBanner_Medium", 2}, {"ShowInterstitial", 4}, {"showBanner", 5}};
    MenuWorld w;
    w.load(0);
    const auto mark = w.mark();
    w.frames(1);
    float now = 0;
    for (const Due& d : dues) {
        SCOPED_TRACE(d.operation);
        // now holds the seconds run since the first frame. Each ad is checked 0.1 s before and 0.1
        // s after it is due: at 1.9 and 2.1 for the first, then 4 - 0.1 - 2.1 = 1.8 s more lead to
        // 3.9 for the second.
        w.seconds(d.seconds - 0.1f - now);
        EXPECT_EQ(w.adCallsSince(mark, d.operation), 0);
        w.seconds(0.2f);
        EXPECT_EQ(w.adCallsSince(mark, d.operation), 1);
        now = d.seconds + 0.1f;
    }
    // MenuWorld closes every ad at once, so the clock must be running at full speed again after
    // the interstitial.
    EXPECT_EQ(w.engine.time().timeScale(), 1.0f);
}

TEST(MainMenu, SoundTwiceReturnsToOnAndEachPressIsSaved) {
    // A folder of this process's own: other checkouts may run the same test at once.
    const auto dir = std::filesystem::temp_directory_path() / ("parking_main_menu_sound_" + std::to_string(getpid()));
    // Process ids come round again, so the folder of an earlier run that broke off may still be
    // there with its own "sound".
    std::filesystem::remove_all(dir);
    {
        MenuWorld w(dir);
        // Opens a second store on the folder at each call, so it reads what a press has saved, not
        // what the running game holds in memory.
        auto onDisk = [&] { return eng::ProgressStore(dir, w.engine.log()).getInt("sound"); };
        openMenu(w);
        menu(w).Sound();
        EXPECT_EQ(onDisk(), 0);
        EXPECT_TRUE(w.engine.audio().paused());
        EXPECT_TRUE(shown(menu(w).soundOn));
        EXPECT_FALSE(shown(menu(w).soundOff));
        menu(w).Sound();
        EXPECT_EQ(onDisk(), 1);
        EXPECT_FALSE(w.engine.audio().paused());
        EXPECT_FALSE(shown(menu(w).soundOn));
        EXPECT_TRUE(shown(menu(w).soundOff));
    }
    std::filesystem::remove_all(dir);
}

TEST(MainMenu, BackOpensAndClosesTheExitBoxAndAsksForTheExitAdEachTimeItOpens) {
    MenuWorld w;
    openMenu(w);
    const auto mark = w.mark();
    // Each press gets a frame of its own to be read in. Of the four only the first and the third
    // open the box, hence exactly two GameExit calls.
    for (bool opens : {true, false, true, false}) {
        w.engine.input().pressBack();
        w.frames(1);
        EXPECT_EQ(shown(menu(w).Exit_box), opens);
    }
    EXPECT_EQ(w.adCallsSince(mark), (Calls{"GameExit", "GameExit"}));
    EXPECT_FALSE(w.engine.quitRequested());
}

TEST(MainMenu, TheButtonsLeadWhereTheySay) {
    MenuWorld w;
    openMenu(w);
    auto& device = dynamic_cast<eng::HeadlessDevice&>(w.engine.device());
    menu(w).More();
    menu(w).Policy();
    EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{menu(w).MoreGamesUrl, menu(w).PrivacyPolicyUrl}));
    EXPECT_TRUE(menu(w).MoreGamesUrl.starts_with("https://play.google.com/store/apps/developer?id="));

    auto mark = w.mark();
    menu(w).Share();
    menu(w).RateUs();
    EXPECT_EQ(w.adCallsSince(mark), (Calls{"ShareURL", "RateUS"}));
    const std::string details = "https://play.google.com/store/apps/details?id=com.kato.carparking";
    EXPECT_EQ(device.openedUrls().back(), details);
    EXPECT_EQ(w.engine.outside().desktopShare().shared(), std::vector<std::string>{"Car Parking\n" + details});

    w.engine.input().pressBack();
    w.frames(1);
    menu(w).ExitNo();
    EXPECT_FALSE(shown(menu(w).Exit_box));
    EXPECT_TRUE(shown(menu(w).MainMenuPanel));
    // A new mark leaves out the GameExit call that opening the box made.
    mark = w.mark();
    menu(w).ExitYes();
    EXPECT_EQ(w.adCallsSince(mark), (Calls{"hideBanner_Medium"}));
    EXPECT_EQ(device.quitCalls(), 1);

    // The first world has been asked to quit by now, so play is tried in a fresh one.
    MenuWorld play;
    openMenu(play);
    menu(play).LoadLevel();
    play.frames(1);
    EXPECT_EQ(play.engine.activeSceneIndex(), 1);
}

TEST(MainMenu, AKeyBindingSlotClickedWithinOneFrameWaitsForItsKey) {
    // Pressed and released in one frame, as a quick tap or a script does it,
    // the slot is pressed as every other button is, and its click does not end the wait.
    MenuWorld w;
    openMenu(w);
    w.component<eng::Button>("MainMenuCanvas/MainMenuPanel/SettingsButton").press();
    w.component<eng::Button>("MainMenuCanvas/Settings/Panel/KeysButton").press();
    w.frames(1);
    const eng::Rect slot = eng::screenRect(w.object("MainMenuCanvas/Settings/Keys/Panel/Rows/Park/Key2"));
    const eng::Vec2 centre = slot.center();
    eng::Input& in = w.engine.input();
    in.pointerDown(0, centre);
    in.pointerUp(0, centre);
    ASSERT_NE(eng::dispatchPointerToButtons(w.engine), nullptr);
    w.frames(1);
    auto& keys = w.component<RebindMenu>("MainMenuCanvas/Settings/Keys");
    EXPECT_EQ(keys.waitingAction, "Park");
    in.keyDown("w");
    w.frames(1);
    EXPECT_EQ(keys.waitingAction, "");
    // The slot clicked was Key2, so "w" stands in the second place of the list, between "p" and
    // "pad y", and the result is already in the store.
    EXPECT_EQ(w.engine.store().getString("BindPark"), "[\"p\",\"w\",\"pad y\"]");
}
