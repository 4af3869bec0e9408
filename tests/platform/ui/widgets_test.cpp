// Widgets: layout from anchors, buttons and their scene bindings, the
// pointer routing to buttons, sliders and the animation controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene_file.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"

namespace widgets_test {

// Scene bindings and the animator's end operation reach this component by operation name. hits
// counts the calls without an argument and total sums the integer arguments, so a skipped call and
// a doubled call both change the numbers the tests compare.
class WidgetProbe : public eng::Component {
public:
    int hits = 0;
    int total = 0;
    void Hit() { ++hits; }
    void Add(int n) { total += n; }
};

}  // namespace widgets_test

using widgets_test::WidgetProbe;

// The strings given here are the names that scene text uses after the type name, as in
// "WidgetProbe.Hit". Renaming one without changing the fixtures turns their bindings into load
// errors.
EXPORT_COMPONENT(WidgetProbe, [](eng::TypeBuilder<WidgetProbe>& t) {
    t.operation("Hit", &WidgetProbe::Hit);
    t.operation("Add", &WidgetProbe::Add);
});

namespace {

// The build must define PARKING_TEST_DIR as a string. The trailing slash matters, since file names
// are appended to this directly.
const std::string fixtures = std::string(PARKING_TEST_DIR) + "/fixtures/widgets/";

void expectRect(const eng::Rect& got, const eng::Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// Each test gets a new engine with ui.json freshly loaded, so a test may disable, move or rebind
// widgets without putting them back for the next one.
struct WidgetsTest : ::testing::Test {
    WidgetsTest() {
        engine.log().setConsole(false);
        engine.loadSceneFile(fixtures + "ui.json");
    }
    eng::Engine engine;  // 1280 x 720
    // The path must exist in the loaded scene, because the result is dereferenced without a check.
    // Inactive objects are found as well: the tests reach UI/Panel/Hidden and the closed UI/Dialog
    // this way.
    eng::SceneObject& at(const std::string& path) { return *engine.findByPath(path); }
    WidgetProbe& receiver() { return *at("Receiver").getComponent<WidgetProbe>(); }
    eng::Button& button(const std::string& path) { return *at(path).getComponent<eng::Button>(); }
    // A tap: press and release at one point, then the frame.
    eng::Button* tap(eng::Vec2 p) {
        engine.input().pointerDown(0, p);
        engine.input().pointerUp(0, p);
        // The dispatch has to come before runFrame, because a release edge lasts only one frame.
        // After the frame there would be no release left to turn into a press.
        eng::Button* pressed = eng::dispatchPointerToButtons(engine);
        engine.runFrame(1 / 60.0f);
        return pressed;
    }
};

// Rectangles are in screen pixels with y counted from the bottom. Play is 100 x 40 around the
// middle of the screen, so its corner is (640 - 50, 360 - 20) = (590, 340).
TEST_F(WidgetsTest, ScreenRectFollowsAnchorsOffsetsAndTheCanvasScale) {
    expectRect(eng::screenRect(at("UI")), {0, 0, 1280, 720});
    expectRect(eng::screenRect(at("UI/Panel")), {320, 180, 640, 360});
    expectRect(eng::screenRect(at("UI/Panel/Play")), {590, 340, 100, 40});
    // An object without a RectTransform fills its parent.
    expectRect(eng::screenRect(at("UI/Panel/Play/Label")), {590, 340, 100, 40});
    expectRect(eng::screenRect(at("UI/Panel/Locked")), {320, 180, 128, 72});

    // Twice the reference height: anchors follow the screen, offsets and fonts double.
    engine.setScreenSize(2560, 1440);
    expectRect(eng::screenRect(at("UI/Panel/Play")), {1180, 680, 200, 80});
    EXPECT_FLOAT_EQ(at("UI/Panel/Play/Label").getComponent<eng::Text>()->pixelFontSize(), 40);
    // Back to the size at which one canvas pixel is one screen pixel, so the shift of 10 below can
    // be read directly as screen pixels.
    engine.setScreenSize(1280, 720);

    // Local position shifts by canvas pixels, local scale scales about the pivot.
    at("UI/Panel/Play").transform().setLocalPosition({10, -10, 0});
    at("UI/Panel/Play").transform().setLocalScale({2, 0.5f, 1});
    // The shift moves the pivot from (640, 360) to (650, 350). The size becomes 100 * 2 by 40 *
    // 0.5, that is 200 x 20, and around that centre the corner is (650 - 100, 350 - 10) = (550,
    // 340).
    expectRect(eng::screenRect(at("UI/Panel/Play")), {550, 340, 200, 20});
    // The label was not scaled itself; the 2 comes from Play, its parent.
    EXPECT_FLOAT_EQ(eng::screenScale(at("UI/Panel/Play/Label")).x, 2);
}

// Play carries two scene bindings, Hit without an argument and Add with 5. One press must run both
// of them and also the listener added in code.
TEST_F(WidgetsTest, PressRunsTheSceneBindingsWithAndWithoutArgument) {
    int listened = 0;
    button("UI/Panel/Play").addListener([&] { ++listened; });
    EXPECT_TRUE(button("UI/Panel/Play").press());
    EXPECT_EQ(receiver().hits, 1);
    EXPECT_EQ(receiver().total, 5);
    EXPECT_EQ(listened, 1);

    // SetActive bindings switch the target object.
    EXPECT_TRUE(button("UI/Panel/Close").press());
    EXPECT_FALSE(at("UI/Panel").activeSelf());
}

// Every refusal is checked through the return value, and the two counters at the end show that no
// binding ran in spite of a false result.
TEST_F(WidgetsTest, ButtonsThatCannotTakePressesDoNothing) {
    EXPECT_FALSE(button("UI/Panel/Locked").press());       // not interactable
    EXPECT_FALSE(button("UI/Panel/Hidden").press());       // object inactive
    button("UI/Panel/Play").setEnabled(false);
    EXPECT_FALSE(button("UI/Panel/Play").press());         // component disabled
    button("UI/Panel/Play").setEnabled(true);
    // Play is enabled again first, so the inactive parent is the only thing left that can refuse
    // the press.
    at("UI/Panel").setActive(false);
    EXPECT_FALSE(button("UI/Panel/Play").press());         // a parent inactive
    EXPECT_EQ(receiver().hits, 0);
    EXPECT_EQ(receiver().total, 0);
}

TEST_F(WidgetsTest, ABindingWhoseTargetIsGoneLogsAndOthersStillRun) {
    // Taking the serial before the press limits the search to messages logged from here on, so
    // nothing from the scene load can satisfy it.
    const auto since = engine.log().nextSerial();
    // The front binding is Hit. With its target cleared, the total of 5 shows that the Add binding
    // after it still ran.
    button("UI/Panel/Play").onClick.front().target = nullptr;
    button("UI/Panel/Play").press();
    EXPECT_TRUE(engine.log().containsSince(since, "is gone"));
    EXPECT_EQ(receiver().total, 5);
}

// The scene's names are looked up once, at load; a press only calls. A
// binding that skipped the load (made in code) is refused with a message.
TEST_F(WidgetsTest, BindingsAreResolvedAtLoadAndAPressLooksNothingUp) {
    std::vector<eng::ButtonBinding>& bindings = button("UI/Panel/Play").onClick;
    ASSERT_EQ(bindings.size(), 2u);
    for (const eng::ButtonBinding& b : bindings) {
        // These are ASSERTs because the comparison below dereferences both pointers.
        ASSERT_NE(b.type, nullptr) << b.call;
        ASSERT_NE(b.operation, nullptr) << b.call;
        EXPECT_EQ(b.type->name + "." + b.operation->name, b.call);
    }
    // SetActive is carried out without a registered operation, as pressing Close in an earlier
    // test shows. A null operation alone therefore does not mean that a binding is broken.
    EXPECT_EQ(button("UI/Panel/Close").onClick.front().operation, nullptr);  // GameObject.SetActive

    bindings[1].call = "not even a name";  // the text is only for messages now
    button("UI/Panel/Play").press();
    EXPECT_EQ(receiver().total, 5);

    const auto since = engine.log().nextSerial();
    // The last two fields are the type and operation that loading would have filled in. Left null,
    // they make the press log a message instead of looking the name up.
    bindings = {eng::ButtonBinding{&at("Receiver"), "WidgetProbe.Hit", false, 0, nullptr, nullptr}};
    EXPECT_TRUE(button("UI/Panel/Play").press());
    // The one hit comes from the press before the list was replaced. The refused binding adds
    // none, although press() still returns true because the button itself took the press.
    EXPECT_EQ(receiver().hits, 1);
    EXPECT_TRUE(engine.log().containsSince(since, "was not resolved when the scene loaded"));
}

// The locked button covers x 320..448 and y 180..252, so (330, 190) lies inside it. A tap there
// returns null just as a tap on empty space does, and the hit count stays at 1.
TEST_F(WidgetsTest, PointerTapsPressTheTopMostButtonUnderIt) {
    EXPECT_EQ(tap({640, 360}), &button("UI/Panel/Play"));  // on the label inside the button: the button
    EXPECT_EQ(receiver().hits, 1);
    EXPECT_EQ(tap({10, 10}), nullptr);                      // outside every widget
    EXPECT_EQ(tap({330, 190}), nullptr);                    // the locked button swallows it
    EXPECT_EQ(receiver().hits, 1);

    // A press that moves off the button before the release does not count.
    engine.input().pointerDown(0, {640, 360});
    eng::dispatchPointerToButtons(engine);
    EXPECT_TRUE(button("UI/Panel/Play").pressedLook);
    engine.runFrame(1 / 60.0f);
    // The press and the release fall in different frames here, so the dispatch has to remember
    // which button was pressed. The release elsewhere must also clear pressedLook, or the button
    // would go on looking held down.
    engine.input().pointerUp(0, {10, 10});
    EXPECT_EQ(eng::dispatchPointerToButtons(engine), nullptr);
    EXPECT_FALSE(button("UI/Panel/Play").pressedLook);

    // A dialog drawn on top shields the buttons behind it.
    at("UI/Dialog").setActive(true);
    EXPECT_EQ(eng::buttonAt(engine, {640, 360}), nullptr);
    at("UI/Dialog").setActive(false);
    EXPECT_EQ(eng::buttonAt(engine, {640, 360}), &button("UI/Panel/Play"));
}

// Each requirement is removed on its own. The raycaster is switched back on before the EventSystem
// goes off, so each null result has a single cause.
TEST_F(WidgetsTest, PointerNeedsARaycasterOnTheCanvasAndAnInputModule) {
    at("UI").getComponent<eng::GraphicRaycaster>()->setEnabled(false);
    EXPECT_EQ(eng::buttonAt(engine, {640, 360}), nullptr);
    at("UI").getComponent<eng::GraphicRaycaster>()->setEnabled(true);
    at("EventSystem").setActive(false);
    EXPECT_EQ(eng::buttonAt(engine, {640, 360}), nullptr);
}

TEST_F(WidgetsTest, SlidersClampAndRound) {
    auto& bar = *at("UI/Bar").getComponent<eng::Slider>();
    EXPECT_FLOAT_EQ(bar.value(), 1);  // the scene's 3 is brought into range
    bar.setValue(-2);
    EXPECT_FLOAT_EQ(bar.value(), 0);
    // A loading bar that steps by 0.004 stops exactly at its maximum.
    for (int i = 0; i < 260; ++i) bar.setValue(bar.value() + 0.004f);
    EXPECT_FLOAT_EQ(bar.value(), 1);

    // This slider runs from 0 to 10 in whole numbers: 3.6 rounds to 4, which is 0.4 of the range,
    // and a normalized 2 is held at 1 and gives 10.
    auto& steps = *at("UI/Steps").getComponent<eng::Slider>();
    steps.setValue(3.6f);
    EXPECT_FLOAT_EQ(steps.value(), 4);
    EXPECT_FLOAT_EQ(steps.normalizedValue(), 0.4f);
    steps.setNormalizedValue(2);
    EXPECT_FLOAT_EQ(steps.value(), 10);
}

TEST_F(WidgetsTest, ImageFillAmountStaysInRange) {
    auto& image = *at("UI/Panel/Play").getComponent<eng::Image>();
    image.setFillAmount(-0.003f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0);
    image.setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
}

// A wrong scene must fail while loading, with a message that names both the file and the faulty
// field. One engine serves every case, so each load after the first also follows a failed one.
TEST(WidgetSceneErrors, BadBindingsAndClipsAreLoadErrorsNamingTheField) {
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"bad_unknown_operation.json", "WidgetProbe has no operation \"Missing\""},
        {"bad_missing_arg.json", "needs an \"arg\""},
        {"bad_target_lacks_component.json", "has no WidgetProbe"},
        {"bad_clip_end.json", "takes an argument"},
        {"bad_track_property.json", "track property"},
    };
    eng::Engine engine;
    engine.log().setConsole(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            engine.loadSceneFile(fixtures + c.file);
            // Reached only when the load did not throw, which would otherwise pass unnoticed. The
            // failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
}

struct AnimatorTest : ::testing::Test {
    void run(int frames) {
        // With 0.1 s per frame, run(5) moves the clips on by half a second and run(10) by a full
        // one.
        for (int i = 0; i < frames; ++i) engine.runFrame(0.1f);
    }
    eng::Engine engine;
    // Members are initialized in the order they are declared. load() uses engine, and the two
    // references below use gate, so these four must stay in this order.
    eng::SceneObject& gate = load();
    eng::Animator& animator = *gate.getComponent<eng::Animator>();
    WidgetProbe& probe = *gate.getComponent<WidgetProbe>();
    eng::SceneObject& load() {
        engine.log().setConsole(false);
        engine.loadSceneFile(fixtures + "animator.json");
        return *engine.findByPath("Gate");
    }
    // Both helpers read the animated objects themselves, so the tests check what the animator has
    // written and not only its own state.
    float barAngle() { return eng::deltaAngle(0, gate.findChild("Bar")->transform().localEulerAngles().z); }
    float lampAlpha() { return gate.findChild("Bar/Lamp")->getComponent<eng::Image>()->color.a; }
};

TEST_F(AnimatorTest, TheDefaultClipLoopsWhileNoFlagIsSet) {
    run(5);
    EXPECT_EQ(animator.currentClip()->name, "Idle");
    EXPECT_NEAR(lampAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(gate.transform().localScale().x, 1.5f, 1e-4f);
    run(20);  // 2.5 s: looped once
    EXPECT_NEAR(lampAlpha(), 0.5f, 1e-3f);
}

// The flag is set after 0.3 s of Idle, yet Bar stands at 45 degrees exactly 0.5 s later. The new
// clip therefore starts from its own beginning and does not take over the time already played.
TEST_F(AnimatorTest, AFlagStartsItsClipWhichCallsTheEndOperationOnce) {
    run(3);
    animator.setBool("OpenGate", true);
    EXPECT_TRUE(animator.getBool("OpenGate"));
    run(5);
    EXPECT_EQ(animator.currentClip()->name, "Open");
    EXPECT_NEAR(barAngle(), 45, 1e-3f);
    EXPECT_EQ(probe.hits, 0);
    run(5);
    EXPECT_NEAR(barAngle(), 90, 1e-3f);
    EXPECT_TRUE(animator.clipEnded());
    EXPECT_EQ(probe.hits, 1);
    run(10);  // the ended clip holds its pose and does not end again
    EXPECT_NEAR(barAngle(), 90, 1e-3f);
    EXPECT_EQ(probe.hits, 1);

    // Back to the default clip; setting the flag again plays the clip again.
    animator.setBool("OpenGate", false);
    // The flag has to be off for a frame so that Idle becomes current. Only then does setting it
    // again start the clip from the beginning, and its end adds the second hit.
    run(1);
    EXPECT_EQ(animator.currentClip()->name, "Idle");
    animator.setBool("OpenGate", true);
    run(10);
    EXPECT_EQ(probe.hits, 2);
}

// The ten frames spent disabled would be enough to finish the clip, so the unchanged angle and the
// missing hit show that time stood still. Once enabled again, the clip time is 0.1 after one
// frame, not 0.6: the clip starts over.
TEST_F(AnimatorTest, DisabledAnimatorsStandStillAndRestartWhenEnabled) {
    animator.setBool("OpenGate", true);
    run(5);
    animator.setEnabled(false);
    run(10);
    EXPECT_NEAR(barAngle(), 45, 1e-3f);
    EXPECT_EQ(probe.hits, 0);
    animator.setEnabled(true);
    run(1);
    EXPECT_NEAR(animator.clipTime(), 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
    const auto since = engine.log().nextSerial();
    animator.setBool("Rotate", true);
    // Reading an undeclared parameter gives false even right after it was set to true, so the
    // failed set has not created it.
    EXPECT_FALSE(animator.getBool("Rotate"));
    EXPECT_TRUE(engine.log().containsSince(since, "parameter 'Rotate' does not exist"));
    EXPECT_TRUE(animator.hasParameter("Spare"));
    EXPECT_TRUE(animator.hasParameter("OpenGate"));
}

}  // namespace
