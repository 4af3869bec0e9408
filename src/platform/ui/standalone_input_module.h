// The scene's pointer input for widgets (on an "EventSystem" object). With
// no enabled one in the loaded scenes, the pointer presses no button.
#pragma once

#include "platform/core/component.h"

namespace eng {

class StandaloneInputModule : public Component {};

}  // namespace eng
