// The menus' light: on the first frame the ambient light drops to 0.3 and
// the fog comes on, so the backdrop fades into the scene's fog colour.
#pragma once

#include "platform/core/component.h"

class GameAppearanceOveride : public eng::Component {
public:
    void start() override;  // ambient intensity 0.3, fog on
};
