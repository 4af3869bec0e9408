// A held on-screen control of the dashboard: the gas pedal, the brake
// pedal, the handbrake or an arrow button. While a finger (or the mouse
// button) is on it, its input rises towards 1; released, it falls to 0.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vehicle {

class TouchControl : public eng::Component {
public:
    // Designer fields.
    eng::Rect rect{0.8f, 0.6f, 0.1f, 0.3f};  // fractions of the screen, from the top-left corner; follows the object's RectTransform when it has one
    std::string label;                        // drawn on the control
    std::string texture = "white";            // overlay texture name
    float sensitivity = 8;                    // input gained per second while held
    float gravity = 10;                       // input lost per second once released
    bool visible = true;                      // hidden controls neither draw nor react
    bool pressed = false;                     // held by a script (or a button binding) whatever the pointer does

    float input() const { return input_; }    // 0..1 now
    bool held() const { return held_; }       // a finger, the pointer or a script holds it this frame

    void Press() { pressed = true; }          // held until Release()
    void Release() { pressed = false; }

    void update() override;
    void onGUI() override;
    void onDisable() override;

private:
    bool pointerInside() const;
    void followLayout();  // rect from the object's RectTransform, when it has one

    float input_ = 0;
    bool held_ = false;
};

}  // namespace vehicle
