// Put on a canvas object, lets the pointer reach that canvas's widgets.
// A canvas without one shows its buttons but never presses them by pointer.
#pragma once

#include "platform/core/component.h"

namespace eng {

class GraphicRaycaster : public Component {};  // marks a canvas whose widgets take pointer presses

}  // namespace eng
