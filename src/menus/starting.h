// Switches on the scene's world objects on the first frame, so a designer
// may keep them off in the scene file while laying out the screens.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class Starting : public eng::Component {
public:
    std::vector<eng::SceneObject*> WorldObjects;  // activated on the first frame; empty entries are skipped

    void start() override;  // activates every entry
};
