// The keyboard and the buttons: where the selection starts, where the
// arrows and Tab take it, what Enter and Space press, and what a dialog
// or a scene without keyboard navigation does to it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/ui/button.h"
#include "platform/ui/key_navigation.h"
#include "platform/ui/standalone_input_module.h"

namespace {

struct KeyNavigationTest : ::testing::Test {
    KeyNavigationTest() {
        engine.log().setConsole(false);
        engine.loadSceneFile(std::string(PARKING_TEST_DIR) + "/fixtures/widgets/keys.json");
        engine.runFrame(1 / 60.0f);
    }
    eng::Engine engine;  // 1280 x 720
    eng::Button& button(const std::string& name) {
        return *engine.findByPath("UI/" + name)->getComponent<eng::Button>();
    }
    // One frame with the key tapped; what it pressed. Shift is held for "shift+tab".
    eng::Button* tap(const std::string& key) {
        const bool shift = key == "shift+tab";
        if (shift) engine.input().keyDown("left shift");
        engine.input().keyDown(shift ? "tab" : key);
        eng::Button* pressed = eng::dispatchKeysToButtons(engine);
        engine.runFrame(1 / 60.0f);
        engine.input().keyUp(shift ? "tab" : key);
        engine.input().keyUp("left shift");
        return pressed;
    }
    std::string selected() {
        eng::Button* b = eng::selectedButton(engine);
        return b ? b->gameObject().name() : "";
    }
    void selectOnly(const std::string& name) {
        for (const char* n : {"A", "B", "C", "D", "E"}) button(n).selectedLook = name == n;
    }
};

}  // namespace

TEST_F(KeyNavigationTest, TheFirstKeyOnlyShowsTheSelectionOnFirstSelected) {
    EXPECT_EQ(selected(), "");
    int presses = 0;
    button("B").addListener([&] { ++presses; });
    EXPECT_EQ(tap("return"), nullptr);
    EXPECT_EQ(selected(), "B");
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(tap("return"), &button("B"));
    EXPECT_EQ(tap("space"), &button("B"));
    EXPECT_EQ(presses, 2);
}

TEST_F(KeyNavigationTest, ArrowsGoToTheNearestButtonThatTakesPressesInTheirDirection) {
    struct Case {
        const char* from;
        const char* key;
        const char* to;
    };
    const Case cases[] = {
        {"A", "right", "B"}, {"A", "down", "C"}, {"B", "left", "A"},
        {"C", "right", "E"},  // over the locked D
        {"E", "left", "C"},  {"A", "up", "A"},   // nothing above: it stays
        {"A", "left", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        selectOnly(c.from);
        EXPECT_EQ(tap(c.key), nullptr);
        EXPECT_EQ(selected(), c.to);
    }
}

TEST_F(KeyNavigationTest, TabWalksTheDrawingOrderRoundBothWaysSkippingLockedAndOffScreenButtons) {
    selectOnly("C");
    tap("tab");
    EXPECT_EQ(selected(), "E");
    tap("tab");
    EXPECT_EQ(selected(), "A");
    tap("shift+tab");
    EXPECT_EQ(selected(), "E");
    tap("shift+tab");
    EXPECT_EQ(selected(), "C");
}

TEST_F(KeyNavigationTest, ADialogDropsTheSelectionBehindItAndTheNextKeyFindsItsButton) {
    selectOnly("B");
    engine.findByPath("UI/Shield")->setActive(true);
    EXPECT_EQ(tap("return"), nullptr);  // B is behind the shield: not pressed
    EXPECT_EQ(selected(), "Ok");
    engine.findByPath("UI/Shield")->setActive(false);
    tap("down");
    EXPECT_EQ(selected(), "B");  // Ok went with the shield; firstSelected again
}

TEST_F(KeyNavigationTest, WithoutKeyboardNavigationKeysSelectNothing) {
    engine.findByPath("EventSystem")->getComponent<eng::StandaloneInputModule>()->keyboardNavigation = false;
    selectOnly("A");
    EXPECT_EQ(tap("return"), nullptr);
    EXPECT_EQ(selected(), "");
    tap("down");
    EXPECT_EQ(selected(), "");
}
