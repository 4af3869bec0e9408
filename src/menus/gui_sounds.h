// The click of the menu buttons: a button binds ButtonClicked, which plays
// ButtonClick on the sound source of this component's object.
#pragma once

#include <string>

#include "platform/core/component.h"

class GUISounds : public eng::Component {
public:
    std::string ButtonClick = "click";  // the clip played, a name of the sound bank

    void ButtonClicked();  // sets the source's clip to ButtonClick and plays it
    void start() override {}   // nothing on the first frame
    void update() override {}  // nor on the others

private:
    bool warned_ = false;  // the missing sound source is logged once
};
