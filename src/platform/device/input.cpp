/*
 * Turns input events into state the game can query: what is held now, and what was pressed or
 * released during this frame. Event methods set both and queries only read them. endFrame() clears
 * the per-frame part, while held keys, buttons and analog values carry over, so it must run once a
 * frame, after the game has read its input.
 */
#include "platform/device/input.h"

#include <algorithm>

namespace eng {

// An override wins over the built-in names, even with 0, and can also answer a name not listed
// below. Equal left and right actions cancel to 0.
float Input::axis(std::string_view name) const {
    for (const auto& [n, v] : axisOverrides_)
        if (n == name) return v;
    if (name == "Mouse X") return motion_.x * kPointerAxisScale;
    if (name == "Mouse Y") return motion_.y * kPointerAxisScale;
    if (name == "Mouse ScrollWheel") return scroll_;
    if (name == "Horizontal") return action(actions::kSteerRight) - action(actions::kSteerLeft);
    if (name == "Vertical") return action(actions::kGas) - action(actions::kBrake);
    return 0;
}

bool Input::keyHeld(std::string_view key) const { return keysHeld_.count(std::string(key)) > 0; }
bool Input::keyPressed(std::string_view key) const { return keysPressed_.count(std::string(key)) > 0; }
bool Input::keyReleased(std::string_view key) const { return keysReleased_.count(std::string(key)) > 0; }

const Input::Analog* Input::findAnalog(std::string_view name) const {
    for (const Analog& a : analog_)
        if (a.name == name) return &a;
    return nullptr;
}

float Input::control(std::string_view name) const {
    if (const Analog* a = findAnalog(name)) return a->value;
    return keyHeld(name) ? 1.0f : 0.0f;
}

// For an analog control the press is the frame in which its value reaches kAnalogHeld from below,
// measured against what endFrame() stored. An analog entry hides a key of the same name.
bool Input::controlPressed(std::string_view name) const {
    if (const Analog* a = findAnalog(name)) return a->value >= kAnalogHeld && a->previous < kAnalogHeld;
    return keyPressed(name);
}

bool Input::controlReleased(std::string_view name) const {
    if (const Analog* a = findAnalog(name)) return a->value < kAnalogHeld && a->previous >= kAnalogHeld;
    return keyReleased(name);
}

std::vector<std::string> Input::pressedControls() const {
    std::vector<std::string> out(keysPressed_.begin(), keysPressed_.end());
    std::sort(out.begin(), out.end());  // the same order every run
    for (const Analog& a : analog_)
        if (controlPressed(a.name)) out.push_back(a.name);
    return out;
}

void Input::setControlValue(const std::string& name, float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    for (Analog& a : analog_)
        if (a.name == name) {
            a.value = value;
            return;
        }
    // The previous value starts at 0, so a control's first value can already count as a press.
    analog_.push_back({name, value, 0});
}

void Input::loseFocus() {
    // The window hears no key-up for keys let go while another window has
    // the focus: nothing stays held behind the player's back.
    for (const std::string& key : keysHeld_) keysReleased_.insert(key);
    keysHeld_.clear();
    // The previous value is kept, so controlReleased() reports the drop this frame.
    for (Analog& a : analog_) a.value = 0;
    for (int b = 0; b < 3; ++b) {
        if (held_[b]) released_[b] = true;
        held_[b] = false;
    }
    focusLost_ = true;
}

void Input::pointerDown(int button, Vec2 position) {
    if (button < 0 || button > 2) return;
    pointerMove(position);
    // A repeated down is no new press. Down and up within one frame leave pressed_ and released_
    // both set.
    if (!held_[button]) pressed_[button] = true;
    held_[button] = true;
}

void Input::pointerUp(int button, Vec2 position) {
    if (button < 0 || button > 2) return;
    pointerMove(position);
    if (held_[button]) released_[button] = true;
    held_[button] = false;
}

// Sums the moves of a frame: x going from 10 to 13 to 17 gives a motion of 7.
void Input::pointerMove(Vec2 position) {
    motion_ += position - pointer_;
    pointer_ = position;
}

void Input::keyDown(const std::string& key) {
    // insert() tells whether the key was new, so key repeat while held is not a second press.
    if (keysHeld_.insert(key).second) keysPressed_.insert(key);
}

void Input::keyUp(const std::string& key) {
    if (keysHeld_.erase(key)) keysReleased_.insert(key);
}

void Input::setAxisOverride(const std::string& name, float value) {
    for (auto& [n, v] : axisOverrides_)
        if (n == name) { v = value; return; }
    axisOverrides_.emplace_back(name, value);
}

void Input::endFrame() {
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    std::fill(std::begin(released_), std::end(released_), false);
    motion_ = {0, 0};
    scroll_ = 0;
    back_ = false;
    keysPressed_.clear();
    keysReleased_.clear();
    for (Analog& a : analog_) a.previous = a.value;
    focusLost_ = false;
    // Touches that ended are gone; the others stand still unless moved again.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Ended touches must be erased first: this loop overwrites the phase that marks them.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

}  // namespace eng
