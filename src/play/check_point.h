// A checkpoint: a trigger volume along the course. When the vehicle's root
// (tagged "Player"; its collider parts do not count) enters it, this
// checkpoint becomes the save-me reset's place to put the vehicle back,
// facing LookAt1 on levels 1 to 3 and LookAt2 on later levels. A later
// checkpoint replaces an earlier one.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class CheckPoint : public eng::Component {
public:
    static constexpr int kLastLookAt1Level = 3;  // LookAt1 serves levels up to this one

    eng::SceneObject* MainCanvas = nullptr;  // carries the ResetPlayer to tell
    eng::SceneObject* LookAt1 = nullptr;     // what the vehicle faces when put back here, levels 1 to 3
    eng::SceneObject* LookAt2 = nullptr;     // the same for levels above 3

    void onTriggerEnter(eng::Collider& other) override;  // records this checkpoint
};
