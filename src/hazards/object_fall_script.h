// On a scene object that must never reach the ground (a crate on a shelf,
// a load the player may knock off): each new contact with the ground ends
// the level, with no once-only guard, so a bouncing object fails it on
// every landing.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class CanvasController;

class ObjectFallScript : public eng::Component {
public:
    eng::SceneObject* GUICanvas = nullptr;  // overwritten on the first frame with "KatoCanvas"
    CanvasController* GUIScript = nullptr;  // that object's level flow

    void start() override;                                            // finds the level flow
    void onCollisionEnter(const eng::Collision& collision) override;  // the ground rule
};
