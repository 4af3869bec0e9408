// SDL events into the engine's input: pointer positions flip to a
// bottom-left origin, fingers become touches with phases, Escape is Back.
#include <gtest/gtest.h>

#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/sdl/sdl_input.h"

namespace {

// Hand-made SDL events go through SdlInput into an eng::Input, and the tests read the outcome back
// through the engine's own queries, with no window or event queue. Held states change as soon as
// an event is fed, while one-frame states last until input_.endFrame(). Where a test calls
// endFrame() is therefore part of what it checks.
constexpr int kWidth = 1280, kHeight = 720;

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards, not as
// pixels like the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() : translate_(log_) { log_.setConsole(false); }
    void feed(const SDL_Event& e) { translate_.handle(e, input_, kWidth, kHeight); }
    // Declared before translate_, which is constructed from it: members are built in declaration
    // order and destroyed in reverse.
    eng::Log log_;
    eng::Input input_;
    eng::sdl::SdlInput translate_;
};

TEST_F(SdlInputTest, MouseIsThePrimaryPointerWithABottomLeftOrigin) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20));
    EXPECT_TRUE(input_.pointerPressed(0));
    EXPECT_TRUE(input_.pointerHeld(0));
    EXPECT_EQ(input_.pointerPosition(), eng::Vec2(100, kHeight - 20));
    feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 30));
    EXPECT_TRUE(input_.pointerReleased(0));
    EXPECT_FALSE(input_.pointerHeld(0));
    // Ends the left button's one-frame press, which must no longer show when the right button goes
    // down.
    input_.endFrame();

    // The right button is the secondary one; motion feeds the motion axes; the wheel scrolls.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 110, 30));
    EXPECT_TRUE(input_.pointerPressed(1));
    EXPECT_FALSE(input_.pointerPressed(0));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    // The event's relative fields stay zero, so the axes have to come from the change in position:
    // x from 110 to 130, y from 30 to 10.
    move.motion.x = 130;
    move.motion.y = 10;  // 20 pixels up the screen
    feed(move);
    EXPECT_GT(input_.axis("Mouse X"), 0.0f);
    EXPECT_GT(input_.axis("Mouse Y"), 0.0f);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise field is set, the whole-number one stays zero, so the scroll has to be read
    // from here.
    wheel.wheel.preciseY = 1;
    feed(wheel);
    EXPECT_FLOAT_EQ(input_.axis("Mouse ScrollWheel"), eng::sdl::SdlInput::kScrollPerNotch);
}

TEST_F(SdlInputTest, FingersAreTouchesWithPhases) {
    feed(finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touches()[0].phase, eng::TouchPhase::Began);
    // SDL's id 77 becomes 0: the engine numbers fingers from zero, whatever ids SDL hands out.
    EXPECT_EQ(input_.touches()[0].fingerId, 0);
    // 0.25 of 1280 is 320; 0.25 of 720 is 180 down from the top, which is 540 up from the bottom.
    EXPECT_EQ(input_.touches()[0].position, eng::Vec2(320, 540));
    feed(finger(SDL_FINGERMOTION, 77, 0.3f, 0.25f));
    EXPECT_EQ(input_.touches()[0].phase, eng::TouchPhase::Began) << "a finger that began this frame reports Began";
    input_.endFrame();
    EXPECT_EQ(input_.touches()[0].phase, eng::TouchPhase::Stationary);

    feed(finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f));  // a second finger gets the next number
    feed(finger(SDL_FINGERMOTION, 77, 0.4f, 0.25f));
    ASSERT_EQ(input_.touchCount(), 2);
    EXPECT_EQ(input_.touches()[0].phase, eng::TouchPhase::Moved);
    // From 0.3 to 0.4 of 1280 pixels: 384 to 512, a move of 128. The motion in the earlier frame
    // is not counted again.
    EXPECT_NEAR(input_.touches()[0].deltaPosition.x, 128.0f, 1e-3f);
    EXPECT_EQ(input_.touches()[1].fingerId, 1);
    input_.endFrame();

    feed(finger(SDL_FINGERUP, 77, 0.4f, 0.25f));
    // A lifted finger stays in the list until the frame ends, so that code polling once a frame
    // can still see it end.
    EXPECT_EQ(input_.touches()[0].phase, eng::TouchPhase::Ended);
    input_.endFrame();
    ASSERT_EQ(input_.touchCount(), 1);
    feed(finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f));  // the freed number is taken again
    // Finger 91 keeps number 1 while the newcomer takes 0 at the back of the list, so a touch's
    // index and its fingerId can differ.
    EXPECT_EQ(input_.touches().back().fingerId, 0);
}

TEST_F(SdlInputTest, KeysAndTheBackKey) {
    feed(key(SDL_KEYDOWN, SDLK_UP));
    feed(key(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_TRUE(input_.keyHeld("up"));
    EXPECT_TRUE(input_.keyPressed("space"));
    EXPECT_FLOAT_EQ(input_.axis("Vertical"), 1.0f);
    feed(key(SDL_KEYUP, SDLK_UP));
    EXPECT_FALSE(input_.keyHeld("up"));
    EXPECT_FALSE(input_.backReleased());
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_FALSE(input_.backReleased()) << "Back counts when the key goes up";
    feed(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(input_.backReleased());
    EXPECT_EQ(eng::sdl::SdlInput::keyName(SDLK_LSHIFT), "left shift");
}

TEST_F(SdlInputTest, PadButtonsAreKeysAndALostFocusLetsGoOfEverything) {
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    feed(pad);
    EXPECT_TRUE(input_.keyHeld("pad a"));
    EXPECT_FLOAT_EQ(input_.action("Handbrake"), 1.0f);  // through the default bindings
    feed(key(SDL_KEYDOWN, SDLK_w));
    // Carries both keys into a new frame, so they are being held, not freshly pressed, when the
    // focus goes.
    input_.endFrame();

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // A key let go while another window has the focus may send no key-up here, so without this
    // release it would stay held.
    feed(focus);
    EXPECT_TRUE(input_.focusLost());
    EXPECT_FALSE(input_.keyHeld("w"));
    EXPECT_FALSE(input_.keyHeld("pad a"));
    EXPECT_FLOAT_EQ(input_.action("Gas"), 0.0f);
    input_.endFrame();
    // The loss is reported for one frame only.
    EXPECT_FALSE(input_.focusLost());
}

}  // namespace
