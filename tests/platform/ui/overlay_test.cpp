// The immediate-mode overlay: the drawing matrix, buttons answered from
// the pointer, and the recorded frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/ui/recording_overlay.h"

namespace overlay_test {

// Draws a rotated wheel, a label and a button, like the game's overlay code.
class OverlayProbe : public eng::Component {
public:
    float angle = 0;
    int clicks = 0;
    void onGUI() override {
        eng::Overlay& o = engine().overlay();
        const eng::Mat3 saved = o.matrix();
        o.rotateAroundPivot(angle, {150, 150});
        o.drawTexture({100, 100, 100, 100}, "steering_wheel");
        o.setMatrix(saved);
        eng::TextStyle green;
        green.color = {0, 1, 0, 1};
        o.label({10, 10, 200, 30}, "Ring 1", green);
        if (o.button({1000, 600, 200, 100}, "Select")) ++clicks;
    }
};

}  // namespace overlay_test

using overlay_test::OverlayProbe;

EXPORT_COMPONENT(OverlayProbe, [](eng::TypeBuilder<OverlayProbe>&) {});

namespace {

void expectPoint(eng::Vec2 got, eng::Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST(OverlayMatrix, RotateAroundPivotTurnsClockwiseOnScreenAndComposes) {
    eng::RecordingOverlay overlay;
    overlay.beginFrame(1280, 720);
    overlay.rotateAroundPivot(90, {100, 100});
    // Right of the pivot goes below it: clockwise with y downward.
    expectPoint(eng::Overlay::apply(overlay.matrix(), {200, 100}), {100, 200});
    expectPoint(eng::Overlay::apply(overlay.matrix(), {100, 100}), {100, 100});

    // The new turn applies after the old matrix, about a pivot in screen pixels.
    overlay.setMatrix(eng::Mat3(1, 0, 0, 0, 1, 0, 50, 0, 1));  // shift right by 50
    overlay.rotateAroundPivot(-90, {0, 0});
    expectPoint(eng::Overlay::apply(overlay.matrix(), {0, 0}), {0, -50});
    expectPoint(eng::Overlay::apply(overlay.matrix(), {10, 0}), {0, -60});

    // Each frame starts from the identity.
    overlay.beginFrame(1280, 720);
    EXPECT_EQ(overlay.matrix(), eng::Mat3(1.0f));
}

struct OverlayTest : ::testing::Test {
    OverlayTest() {
        engine.log().setConsole(false);
        probe = &engine.createObject("Probe").addComponent<OverlayProbe>();
    }
    eng::Engine engine;  // 1280 x 720
    OverlayProbe* probe;
    eng::RecordingOverlay& overlay() { return static_cast<eng::RecordingOverlay&>(engine.overlay()); }
    void releaseAt(eng::Vec2 p) {
        engine.input().pointerDown(0, p);
        engine.input().pointerUp(0, p);
        engine.runFrame(1 / 60.0f);
    }
};

TEST_F(OverlayTest, TheRecordedFrameHoldsEveryCallWithItsMatrix) {
    probe->angle = 30;
    engine.runFrame(1 / 60.0f);
    const auto& calls = overlay().lastFrame();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, eng::OverlayCall::Texture);
    EXPECT_EQ(calls[0].texture, "steering_wheel");
    expectPoint(eng::Overlay::apply(calls[0].matrix, {150, 150}), {150, 150});
    const eng::Vec2 turned = eng::Overlay::apply(calls[0].matrix, {200, 150});
    EXPECT_NEAR(turned.x, 150 + 50 * std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(turned.y, 150 + 50 * std::sin(glm::radians(30.0f)), 1e-3f);

    const eng::OverlayCall* label = overlay().findText("Ring 1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind, eng::OverlayCall::Label);
    EXPECT_EQ(label->style.color, (eng::Color{0, 1, 0, 1}));
    EXPECT_EQ(label->matrix, eng::Mat3(1.0f));  // the saved matrix came back
    ASSERT_NE(overlay().findText("Select"), nullptr);
    EXPECT_EQ(overlay().findText("Select")->style.alignment, eng::TextAlign::MiddleCenter);
}

TEST_F(OverlayTest, AButtonReportsAReleaseInsideItInOverlayCoordinates) {
    struct Case {
        eng::Vec2 pointer;  // bottom-left origin
        bool clicked;
    };
    // The button is (1000, 600, 200, 100) from the top left: y 20..120 from the bottom.
    const Case cases[] = {{{1100, 70}, true}, {{1000, 120}, true}, {{1200, 70}, false},
                          {{1100, 20}, false}, {{1100, 650}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
        probe->clicks = 0;
        releaseAt(c.pointer);
        EXPECT_EQ(probe->clicks, c.clicked ? 1 : 0);
    }
    // Holding the pointer down is not a click, and the release edge lasts one frame.
    probe->clicks = 0;
    engine.input().pointerDown(0, {1100, 70});
    engine.runFrame(1 / 60.0f);
    engine.input().pointerUp(0, {1100, 70});
    engine.runFrame(1 / 60.0f);
    engine.runFrame(1 / 60.0f);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(OverlayTest, ButtonsUnderATurnedMatrixTestThePointerInTheirOwnFrame) {
    eng::RecordingOverlay& o = overlay();
    engine.input().pointerDown(0, {150, 720 - 250});
    engine.input().pointerUp(0, {150, 720 - 250});
    o.beginFrame(1280, 720);
    // Turned 90 degrees clockwise about (150, 150), a box right of the pivot
    // is drawn below it, over the pointer at (150, 250) from the top left.
    o.rotateAroundPivot(90, {150, 150});
    EXPECT_TRUE(o.button({240, 140, 20, 20}, "turned"));
    EXPECT_FALSE(o.button({140, 240, 20, 20}, "unturned place"));
    o.endFrame();
    EXPECT_EQ(o.lastFrame().size(), 2u);
}

}  // namespace
