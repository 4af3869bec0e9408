// Key bindings: an action is the strongest of its controls, keys and the
// gamepad's analog halves alike; rebinding moves the action; two actions on
// one control are a conflict; a lost focus lets go of everything.
#include <gtest/gtest.h>

#include "platform/device/input.h"
#include "platform/device/input_bindings.h"

namespace {

TEST(InputBindings, ActionsReadTheirKeysAndPadControls) {
    eng::Input in;
    EXPECT_FLOAT_EQ(in.action("Gas"), 0);
    in.keyDown("w");
    EXPECT_FLOAT_EQ(in.action("Gas"), 1);        // the second keyboard slot
    EXPECT_TRUE(in.actionPressed("Gas"));
    in.endFrame();
    EXPECT_FALSE(in.actionPressed("Gas"));       // an edge lasts one frame
    in.keyUp("w");
    EXPECT_TRUE(in.actionReleased("Gas"));

    // An analog control drives part way, and counts as pressed from half way.
    in.setControlValue("pad left trigger", 0.3f);
    EXPECT_FLOAT_EQ(in.action("Brake"), 0.3f);
    EXPECT_FALSE(in.actionPressed("Brake"));
    in.endFrame();
    in.setControlValue("pad left trigger", 0.8f);
    EXPECT_TRUE(in.actionPressed("Brake"));
    EXPECT_EQ(in.pressedControls(), std::vector<std::string>{"pad left trigger"});
    in.endFrame();
    in.setControlValue("pad left trigger", 0);
    EXPECT_TRUE(in.actionReleased("Brake"));
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0);

    // The steering axes come from the bindings too.
    in.keyDown("right");
    in.setControlValue("pad left stick left", 0.25f);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.75f);
    EXPECT_FLOAT_EQ(in.action("Unknown"), 0);
}

TEST(InputBindings, RebindingMovesTheActionAndTheOldKeyLetsGo) {
    eng::Input in;
    ASSERT_TRUE(in.bindings().bind("Gas", 0, "i"));
    EXPECT_FALSE(in.bindings().bind("Gas", eng::kBindingSlots, "j"));  // no such slot
    EXPECT_FALSE(in.bindings().bind("Fly", 0, "j"));                    // no such action
    in.keyDown("up");
    EXPECT_FLOAT_EQ(in.action("Gas"), 0);
    in.keyDown("i");
    EXPECT_FLOAT_EQ(in.action("Gas"), 1);
    in.bindings().bind("Gas", 0, "");            // an empty slot binds nothing
    EXPECT_FLOAT_EQ(in.action("Gas"), 0);
    in.bindings().resetToDefaults();
    EXPECT_FLOAT_EQ(in.action("Gas"), 1);        // "up" again
}

TEST(InputBindings, ConflictsNameTheControlAndEveryActionOnIt) {
    eng::InputBindings b;
    EXPECT_TRUE(b.conflicts().empty());          // the defaults never clash
    b.bind("Park", 1, "w");                      // Gas already has w
    b.bind("Camera", 1, "w");
    b.bind("Pause", 1, "space");                 // Handbrake has space
    b.bind("Brake", 1, "down");                  // both slots of one action: no conflict
    const auto conflicts = b.conflicts();
    ASSERT_EQ(conflicts.size(), 2u);
    EXPECT_EQ(conflicts[0].control, "w");
    EXPECT_EQ(conflicts[0].actions, (std::vector<std::string>{"Gas", "Park", "Camera"}));
    EXPECT_EQ(conflicts[1].control, "space");
    EXPECT_EQ(conflicts[1].actions, (std::vector<std::string>{"Handbrake", "Pause"}));
}

TEST(InputBindings, LosingTheFocusLetsGoOfEveryKeyAndControl) {
    eng::Input in;
    in.keyDown("w");
    in.setControlValue("pad right trigger", 1);
    in.pointerDown(0, {10, 10});
    in.endFrame();
    in.loseFocus();
    EXPECT_TRUE(in.focusLost());
    EXPECT_FALSE(in.keyHeld("w"));
    EXPECT_TRUE(in.keyReleased("w"));
    EXPECT_FLOAT_EQ(in.action("Gas"), 0);
    EXPECT_FALSE(in.pointerHeld(0));
    EXPECT_TRUE(in.pointerReleased(0));          // a drag on the wheel ends
    in.endFrame();
    EXPECT_FALSE(in.focusLost());
}

TEST(InputBindings, LabelsAreWhatThePlayerReads) {
    EXPECT_EQ(eng::controlLabel("w"), "W");
    EXPECT_EQ(eng::controlLabel("left shift"), "Left Shift");
    EXPECT_EQ(eng::controlLabel("pad right trigger"), "Pad Right Trigger");
    EXPECT_EQ(eng::controlLabel(""), "");
}

}  // namespace
