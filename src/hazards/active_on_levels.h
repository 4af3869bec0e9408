// An object that exists only on some levels. The gameplay scene holds every
// level at once; an object outside the level roots carries this to say on
// which levels it belongs. On its first frame it looks for the stored
// "level" in its list and, when the level is not there, switches its
// object off for the rest of the scene (an absent "level" reads as 0).
#pragma once

#include <vector>

#include "platform/core/component.h"

class ActiveOnSpecificLevels : public eng::Component {
public:
    std::vector<int> SpecificLevels;  // designer setting: the level numbers the object exists on
    bool IsActive = false;            // the stored level was found in the list

    void start() override;  // the level test, once
};
