// SDL events into the engine's input: the mouse is the primary pointer
// (buttons 0 left, 1 right, 2 middle; positions with the origin at the
// bottom left) and gives the motion axes and the scroll wheel; fingers are
// touches with phases; keys are held by their lower-case SDL names ("up",
// "w", "space", "left shift"); Escape, the Android back key and a gamepad's
// Back button are the Back key. The first gamepad's buttons are keys named
// "pad a", "pad start", ... and its triggers and stick halves analog
// controls ("pad right trigger", "pad left stick left"), which reach the
// game through the key bindings. A window that loses the focus lets go of
// every key (Input::loseFocus).
//
// Does not support: the accelerometer; a second gamepad (only the first
// one connected is read); text input.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

namespace eng {
class Input;
class Log;
}  // namespace eng

namespace eng::sdl {

class SdlInput {  // turns SDL events into the engine's input: mouse, keys, touch and gamepads
public:
    explicit SdlInput(Log& log) : log_(log) {}  // connecting gamepads are logged here
    ~SdlInput();  // closes the gamepads it opened
    SdlInput(const SdlInput&) = delete;  // owns the open gamepads: never copied
    SdlInput& operator=(const SdlInput&) = delete;  // nor assigned

    // One event; width and height are the window's size in pixels.
    void handle(const SDL_Event& event, Input& input, int width, int height);
    // After the frame's events: the gamepad's sticks and triggers.
    void finishEvents(Input& input);
    void rumble();                                // a short buzz on every gamepad
    // Drawing pixels per window unit of the mouse's coordinates: above 1 in a
    // page on a high-density screen, where the window is measured in CSS pixels.
    void setPointerScale(float scale) { pointerScale_ = scale; }
    static std::string keyName(SDL_Keycode key);  // "up", "w", "space", ...
    static std::string padButtonName(Uint8 button);  // "pad a", "pad left shoulder", ...; "" for none

    static constexpr float kStickDeadZone = 0.15f;  // stick travel below this reads as centred
    static constexpr float kScrollPerNotch = 0.1f;  // axis "Mouse ScrollWheel" per wheel notch

private:
    void touch(const SDL_TouchFingerEvent& e, Input& input, int width, int height);  // a finger event into the engine's touches
    int fingerNumber(SDL_FingerID finger, bool create);  // see fingers_; -1 for an unknown finger unless create

    Log& log_;  // says which gamepad connected
    std::vector<SDL_GameController*> pads_;  // open, in the order they came
    float pointerScale_ = 1;  // see setPointerScale
    std::map<SDL_FingerID, int> fingers_;  // SDL's finger ids to small numbers, lowest free first
};

}  // namespace eng::sdl
