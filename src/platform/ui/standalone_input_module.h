// The scene's input for widgets (on an "EventSystem" object). With no
// enabled one in the loaded scenes, the pointer presses no button. With
// keyboardNavigation, the arrow keys, Tab and Enter reach the buttons too
// (key_navigation.h): menus allow it; the gameplay scene, where the arrow
// keys drive, does not.
#pragma once

#include "platform/core/component.h"

namespace eng {

class Button;

class StandaloneInputModule : public Component {  // a scene's switch for pointer and keyboard routing to its buttons
public:
    bool keyboardNavigation = false;  // the keyboard moves a selection between the buttons
    Button* firstSelected = nullptr;  // the button the first navigation key selects, when it can be
};

}  // namespace eng
