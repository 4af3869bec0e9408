// Types the class-level text abc into a text widget, one character every
// 0.1 s from the first frame, onto whatever the widget holds already.
// Nothing in the game assigns abc, so out of the box it types nothing.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace eng {
class Text;
}

class autotest : public eng::Component {
public:
    static std::string abc;            // the text to type; "" at program start
    eng::Text* AutoText = nullptr;     // designer setting: receives the typed text

    void start() override;  // starts the typing

private:
    eng::Routine autostringfn();
};
