// A key for an on-screen button: when one of the controls bound to the
// action goes down, the button on the same object is pressed, exactly as a
// click would press it (only while it takes presses: a hidden button
// ignores its key too).
//
// In scene files: { "type": "ActionButton", "action": "Camera" }
#pragma once

#include <string>

#include "platform/core/component.h"

namespace eng {

// Goes beside a Button; the action's controls press it as a click would.
class ActionButton : public Component {
public:
    std::string action;      // an action of the input's bindings ("Park", "Camera", ...)

    void update() override;  // presses the button on the action's press
};

}  // namespace eng
