// Widgets that take another place on narrower screens (ShapeLayout) and a
// page of tiles that re-flows (TileGrid), from tests/fixtures/widgets/shapes.json.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shape_layout.h"

namespace {

struct ShapeWorld {
    eng::Engine engine;
    ShapeWorld(int width, int height) {
        engine.log().setConsole(false);
        engine.setScreenSize(width, height);
        engine.loadSceneFile(std::string(PARKING_TEST_DIR) + "/fixtures/widgets/shapes.json");
        engine.runFrame(1.0f / 60.0f);
    }
    eng::Rect rect(const std::string& path) { return eng::screenRect(*engine.findByPath("Ui/" + path)); }
};

void expectRect(const eng::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.05f);
    EXPECT_NEAR(r.y, y, 0.05f);
    EXPECT_NEAR(r.width, w, 0.05f);
    EXPECT_NEAR(r.height, h, 0.05f);
}

}  // namespace

// Each shape takes the narrowest place that holds: its own on wide screens,
// the 4:3 one at 4:3, the upright one when held upright (both hold there).
TEST(ShapeLayout, TheNarrowestPlaceThatHoldsWins) {
    struct Case {
        int width, height;
        float scale, bottom;  // canvas scale and the button's bottom in canvas pixels
    };
    for (const Case c : {Case{1280, 720, 1, 20}, Case{2400, 1080, 1.5f, 20}, Case{1024, 768, 0.8f, 120}, Case{720, 1280, 0.5625f, 400}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ShapeWorld world(c.width, c.height);
        const float w = 200 * c.scale;
        expectRect(world.rect("Button"), (static_cast<float>(c.width) - w) / 2, c.bottom * c.scale, w, 60 * c.scale);
    }
    // A disabled place does not count.
    ShapeWorld upright(720, 1280);
    for (auto* s : upright.engine.findByPath("Ui/Button")->getComponents<eng::ShapeLayout>())
        if (s->maxAspect == 1) s->setEnabled(false);
    EXPECT_NEAR(upright.rect("Button").y, 120 * 0.5625f, 0.05f);
}

// Held upright the dialog and its contents grow to 90% of the width; on a
// landscape screen, where it is not narrow, nothing grows.
TEST(ShapeLayout, ADialogGrowsToItsShareOfTheWidthUpright) {
    ShapeWorld upright(720, 1280);
    const float grow = 0.9f * 720 / (400 * 0.5625f);
    expectRect(upright.rect("Dialog"), 36, 640 - 100 * 0.5625f * grow, 648, 200 * 0.5625f * grow);
    const eng::Rect ok = upright.rect("Dialog/Ok");
    EXPECT_NEAR(ok.width, 100 * 0.5625f * grow, 0.05f);
    EXPECT_NEAR(eng::screenScale(*upright.engine.findByPath("Ui/Dialog/Ok")).y, 0.5625f * grow, 1e-4f);
    ShapeWorld wide(1280, 720);
    expectRect(wide.rect("Dialog"), 440, 260, 400, 200);
}

// Four tiles in a row on a landscape screen, two by two upright, centred,
// never under 120 px (the gaps and the tiles' contents grow with them); a
// child not named as a tile keeps its own place.
TEST(TileGrid, TilesReflowByShapeAndKeepTheirLeastSize) {
    ShapeWorld wide(1280, 720);  // 100 canvas pixels are 100 px: grown to 120, gaps 24
    expectRect(wide.rect("Page/Level1"), 364, 300, 120, 120);
    expectRect(wide.rect("Page/Level4"), 796, 300, 120, 120);
    expectRect(wide.rect("Page/Caption"), 540, 680, 200, 40);
    ShapeWorld big(2400, 1080);  // 150 px already: no growth
    expectRect(big.rect("Page/Level1"), 1200 - 2 * 150 - 1.5f * 30, 540 - 75, 150, 150);
    ShapeWorld upright(720, 1280);
    expectRect(upright.rect("Page/Level1"), 228, 652, 120, 120);
    expectRect(upright.rect("Page/Level2"), 372, 652, 120, 120);
    expectRect(upright.rect("Page/Level3"), 228, 508, 120, 120);
    const eng::Rect lock = upright.rect("Page/Level1/Lock");
    EXPECT_NEAR(lock.width, 24, 0.05f);  // 20 canvas pixels at the tile's scale, 1.2
    for (const char* tile : {"Page/Level1", "Page/Level2", "Page/Level3", "Page/Level4"})
        EXPECT_GE(upright.rect(tile).width, 120.0f) << tile;
}
