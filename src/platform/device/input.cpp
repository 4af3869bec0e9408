#include "platform/device/input.h"

#include <algorithm>

namespace eng {

float Input::axis(std::string_view name) const {
    for (const auto& [n, v] : axisOverrides_)
        if (n == name) return v;
    if (name == "Mouse X") return motion_.x * kPointerAxisScale;
    if (name == "Mouse Y") return motion_.y * kPointerAxisScale;
    if (name == "Mouse ScrollWheel") return scroll_;
    auto pair = [this](const char* neg1, const char* neg2, const char* pos1, const char* pos2) {
        float v = 0;
        if (keyHeld(neg1) || keyHeld(neg2)) v -= 1;
        if (keyHeld(pos1) || keyHeld(pos2)) v += 1;
        return v;
    };
    if (name == "Horizontal") return pair("left", "a", "right", "d");
    if (name == "Vertical") return pair("down", "s", "up", "w");
    return 0;
}

bool Input::keyHeld(std::string_view key) const { return keysHeld_.count(std::string(key)) > 0; }
bool Input::keyPressed(std::string_view key) const { return keysPressed_.count(std::string(key)) > 0; }

void Input::pointerDown(int button, Vec2 position) {
    if (button < 0 || button > 2) return;
    pointerMove(position);
    if (!held_[button]) pressed_[button] = true;
    held_[button] = true;
}

void Input::pointerUp(int button, Vec2 position) {
    if (button < 0 || button > 2) return;
    pointerMove(position);
    if (held_[button]) released_[button] = true;
    held_[button] = false;
}

void Input::pointerMove(Vec2 position) {
    motion_ += position - pointer_;
    pointer_ = position;
}

void Input::keyDown(const std::string& key) {
    if (keysHeld_.insert(key).second) keysPressed_.insert(key);
}

void Input::keyUp(const std::string& key) { keysHeld_.erase(key); }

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
    // Touches that ended are gone; the others stand still unless moved again.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

}  // namespace eng
