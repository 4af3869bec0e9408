// The canvas's scale at every screen shape, the layout check's rules and a
// camera inset laid out by a widget (tests/fixtures/widgets/layout.json).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/rect_transform.h"

namespace {

struct LayoutWorld {
    eng::Engine engine;
    explicit LayoutWorld(int width, int height) {
        engine.log().setConsole(false);
        engine.setScreenSize(width, height);
        engine.loadSceneFile(std::string(PARKING_TEST_DIR) + "/fixtures/widgets/layout.json");
        engine.runFrame(1.0f / 60.0f);
    }
    eng::SceneObject& at(const std::string& path) { return *engine.findByPath(path); }
    std::vector<std::string> overlapping() {
        std::vector<std::string> out;
        for (const auto& o : eng::findOverlaps(eng::visibleLayout(engine))) out.push_back(o.first + " & " + o.second);
        return out;
    }
};

}  // namespace

// Landscape screens scale by the height; narrower than 960 x 720 the width
// rules, so the two 440-pixel corner buttons never meet.
TEST(LayoutCheck, TheCanvasKeepsItsMinimumWidthAtEveryShape) {
    struct Case {
        int width, height;
        float scale;
    };
    for (const Case c : {Case{1280, 720, 1}, Case{2400, 1080, 1.5f}, Case{1024, 768, 1024.0f / 960}, Case{960, 720, 1},
                         Case{720, 1280, 0.75f}, Case{800, 720, 800.0f / 960}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        LayoutWorld world(c.width, c.height);
        EXPECT_FLOAT_EQ(world.at("Ui").getComponent<eng::Canvas>()->scaleFactor(), c.scale);
        EXPECT_TRUE(world.overlapping().empty()) << ::testing::PrintToString(world.overlapping());
        EXPECT_TRUE(eng::offScreen(eng::visibleLayout(world.engine), c.width, c.height).empty());
    }
    // Without a minimum width the canvas scales by the height alone and the buttons cross.
    LayoutWorld narrow(720, 1280);
    narrow.at("Ui").getComponent<eng::Canvas>()->minimumWidth = 0;
    EXPECT_EQ(narrow.overlapping(),
              (std::vector<std::string>{"Ui/Display/Left & Ui/Display/Right", "Ui/Display/Left/Label & Ui/Display/Right"}));
}

TEST(LayoutCheck, ChildrenBackdropsAndWhatShowsNothingAreAllowedToOverlap) {
    LayoutWorld world(1280, 720);
    std::vector<std::string> names;
    for (const eng::LayoutBox& b : eng::visibleLayout(world.engine)) names.push_back(b.name);
    // The label over its button, the star over its slot, the camera over its frame: no overlap reported.
    EXPECT_EQ(names, (std::vector<std::string>{"Ui/Display/Left", "Ui/Display/Left/Label", "Ui/Display/Right", "Ui/Display/Slot",
                                               "Ui/Display/Star", "Inset"}));
    EXPECT_TRUE(world.overlapping().empty());
    // Once the slot is no backdrop, the star covering it is a fault.
    world.at("Ui/Display/Slot").getComponent<eng::RectTransform>()->backdrop = false;
    EXPECT_EQ(world.overlapping(), std::vector<std::string>{"Ui/Display/Slot & Ui/Display/Star"});
    // A probe over the left button meets a widget; one in the open middle does not.
    EXPECT_TRUE(eng::overlapsVisibleWidget(world.engine, {100, 650, 20, 10}));
    EXPECT_FALSE(eng::overlapsVisibleWidget(world.engine, {600, 400, 40, 20}));
}

// The inset draws into its widget's rectangle, follows it to a new screen
// size, and goes out with the display it belongs to.
TEST(LayoutCheck, ACameraInsetFollowsItsWidgetAndHidesWithIt) {
    LayoutWorld world(1280, 720);
    const eng::Camera& inset = *world.at("Inset").getComponent<eng::Camera>();
    const eng::Rect px = inset.pixelRect();
    EXPECT_NEAR(px.x, 20, 1e-3f);
    EXPECT_NEAR(px.y, 200, 1e-3f);
    EXPECT_NEAR(px.width, 160, 1e-3f);
    EXPECT_NEAR(px.height, 120, 1e-3f);

    world.engine.setScreenSize(720, 1280);
    world.engine.runFrame(1.0f / 60.0f);
    EXPECT_NEAR(inset.pixelRect().width, 120, 1e-3f);  // 160 canvas pixels at 0.75

    // A dialog over the display: its dimming hides what lies under it from the
    // check, and the inset is off with the display.
    world.at("Ui/Display").setActive(false);
    world.at("Ui/Dialog").setActive(true);
    world.engine.runFrame(1.0f / 60.0f);
    EXPECT_FALSE(inset.enabled());
    std::vector<std::string> names;
    for (const eng::LayoutBox& b : eng::visibleLayout(world.engine)) names.push_back(b.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ui/Dialog", "Ui/Dialog/Panel"}));
    world.at("Ui/Display").setActive(true);
    world.engine.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(inset.enabled());
}
