/*
 * Feeds SDL's event stream into the engine's Input. handle takes one event at a time and turns it
 * into pointer, key, touch or scroll calls, and it also opens and closes gamepads. Sticks and
 * triggers are not taken from events: finishEvents polls them from the first open pad, so it has
 * to run after the frame's events. The list of open pads is shared by handle, finishEvents, rumble
 * and the destructor, while the finger table links the down, move and up events of one finger.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/device/input.h"
#include "platform/device/log.h"

namespace eng::sdl {

namespace {

// SDL counts the middle button before the right one, so the numbers are mapped one by one. Extra
// buttons give -1, which handle drops.
int pointerButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// Turns a raw axis value into -1 to 1 with a dead zone. A raw 16384 is about 0.5 and comes out as
// (0.5 - 0.15) / 0.85, about 0.41, so the value grows from 0 at the zone's edge without a jump.
float stick(Sint16 raw) {
    // The raw range reaches -32768, which would land just below -1 without the clamp.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < SdlInput::kStickDeadZone) return 0;
    // Rescale past the dead zone so the stick still reaches full lock.
    return (v - std::copysign(SdlInput::kStickDeadZone, v)) / (1 - SdlInput::kStickDeadZone);
}

}  // namespace

SdlInput::~SdlInput() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

std::string SdlInput::keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // tolower is undefined for negative values, and bytes of a non-ASCII key name can be negative
    // as plain char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Numbers are reused: with fingers 0 and 1 down, lifting 0 makes the next new finger 0 again,
// while the other stays 1.
int SdlInput::fingerNumber(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int n = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [n](const auto& f) { return f.second == n; })) ++n;
    fingers_[finger] = n;
    return n;
}

// SDL gives finger positions as fractions of the window with y downward, so they are scaled and
// flipped here: y 0.25 in a window 800 high becomes 600. The mouse's pointer scale plays no part.
void SdlInput::touch(const SDL_TouchFingerEvent& e, Input& input, int width, int height) {
    const Vec2 position{e.x * static_cast<float>(width), (1.0f - e.y) * static_cast<float>(height)};
    std::vector<Touch> touches = input.touches();
    const bool down = e.type == SDL_FINGERDOWN;
    const int id = fingerNumber(e.fingerId, down);
    // A move or lift of a finger whose press was never seen is ignored.
    if (id < 0) return;
    auto it = std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (down) {
        if (it == touches.end()) touches.push_back({id, TouchPhase::Began, position, {0, 0}});
    } else if (it != touches.end()) {
        // Added up rather than set, because several moves can arrive in one frame: steps of 3 and
        // 5 pixels report 8.
        it->deltaPosition += position - it->position;
        it->position = position;
        if (e.type == SDL_FINGERUP) {
            it->phase = TouchPhase::Ended;
            // The number is free from here on, but the touch stays in the list as Ended; nothing
            // here removes it.
            fingers_.erase(e.fingerId);
        } else if (it->phase != TouchPhase::Began) {
            it->phase = TouchPhase::Moved;  // a finger that began this frame still reports Began
        }
    }
    input.setTouches(std::move(touches));
}

void SdlInput::handle(const SDL_Event& e, Input& input, int width, int height) {
    const auto h = static_cast<float>(height);
    switch (e.type) {
    case SDL_MOUSEMOTION:
        // The scale is applied before the flip, since height is in pixels and the mouse is in
        // window units. At scale 2 and height 1200, a mouse y of 100 becomes 1000.
        input.pointerMove({static_cast<float>(e.motion.x) * pointerScale_, h - static_cast<float>(e.motion.y) * pointerScale_});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int b = pointerButton(e.button.button);
        if (b < 0) break;
        const Vec2 p{static_cast<float>(e.button.x) * pointerScale_, h - static_cast<float>(e.button.y) * pointerScale_};
        if (e.type == SDL_MOUSEBUTTONDOWN) input.pointerDown(b, p);
        else input.pointerUp(b, p);
        break;
    }
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports its values with the opposite sign, which the factor -1 undoes.
        // preciseY can be a fraction of a notch: 0.5 scrolls by 0.05.
        input.scroll(e.wheel.preciseY * kScrollPerNotch * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        touch(e.tfinger, input, width, height);
        break;
    case SDL_KEYDOWN:
        // The system's key repeat is filtered out, so holding a key gives one keyDown.
        if (!e.key.repeat) input.keyDown(keyName(e.key.keysym.sym));
        break;
    case SDL_KEYUP:
        input.keyUp(keyName(e.key.keysym.sym));
        // Back fires on release, in addition to the key's own keyUp.
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.pressBack();
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For this event, which is a device index; for the removal below it is an instance id, so
        // the two cannot be compared directly.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            pads_.push_back(pad);
            const char* name = SDL_GameControllerName(pad);
            log_.info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                // erase invalidates the iterator, so the loop must stop here. If the first pad
                // goes, the next one in the list is the one finishEvents reads.
                pads_.erase(it);
                break;
            }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        // Buttons without a name here give an empty string and are ignored.
        if (const std::string name = padButtonName(e.cbutton.button); !name.empty()) input.keyDown(name);
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (const std::string name = padButtonName(e.cbutton.button); !name.empty()) input.keyUp(name);
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) input.pressBack();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.loseFocus();
        break;
    default:
        break;
    }
}

std::string SdlInput::padButtonName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "pad a";
    case SDL_CONTROLLER_BUTTON_B: return "pad b";
    case SDL_CONTROLLER_BUTTON_X: return "pad x";
    case SDL_CONTROLLER_BUTTON_Y: return "pad y";
    case SDL_CONTROLLER_BUTTON_BACK: return "pad back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "pad guide";
    case SDL_CONTROLLER_BUTTON_START: return "pad start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "pad left stick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "pad right stick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "pad left shoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "pad right shoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "pad dpad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "pad dpad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "pad dpad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "pad dpad right";
    default: return "";
    }
}

void SdlInput::finishEvents(Input& input) {
    // Without a pad every analog control rests at 0, so a pad pulled out mid-turn lets go.
    SDL_GameController* pad = pads_.empty() ? nullptr : pads_.front();
    // The dead zone works on each axis by itself, and on the triggers too.
    auto axis = [pad](SDL_GameControllerAxis a) { return pad ? stick(SDL_GameControllerGetAxis(pad, a)) : 0.0f; };
    const float lx = axis(SDL_CONTROLLER_AXIS_LEFTX), ly = axis(SDL_CONTROLLER_AXIS_LEFTY);
    const float rx = axis(SDL_CONTROLLER_AXIS_RIGHTX), ry = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    // Each axis feeds two opposite controls with opposite signs, so a push to the right also sets
    // the left half to a negative value.
    input.setControlValue("pad left stick left", -lx);
    input.setControlValue("pad left stick right", lx);
    input.setControlValue("pad left stick up", -ly);  // SDL's y grows downward
    input.setControlValue("pad left stick down", ly);
    input.setControlValue("pad right stick left", -rx);
    input.setControlValue("pad right stick right", rx);
    input.setControlValue("pad right stick up", -ry);
    input.setControlValue("pad right stick down", ry);
    input.setControlValue("pad left trigger", axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    input.setControlValue("pad right trigger", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

void SdlInput::rumble() {
    // The low-frequency motor runs at about a third of full strength and the high-frequency one at
    // about two thirds, for 250 ms, as long as SdlDevice's camera shake.
    for (SDL_GameController* pad : pads_) SDL_GameControllerRumble(pad, 0x5000, 0xA000, 250);
}

}  // namespace eng::sdl
