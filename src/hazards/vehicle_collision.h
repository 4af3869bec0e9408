// On the player's vehicle: hitting a traffic car costs one chance (outside
// the grace period), and entering a fail zone (water, a drop) ends the
// level at once. A scene raises the fail zone's failure only once, even
// after the player has continued.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class VehicleCollision : public eng::Component {
public:
    eng::SceneObject* MainCanvas = nullptr;  // looked up on the first frame: "KatoCanvas"
    bool IsGameOver = false;                 // a fail zone has ended the level in this scene

    void start() override;                                            // finds the level flow
    void onTriggerEnter(eng::Collider& other) override;               // the fail-zone rule
    void onCollisionEnter(const eng::Collision& collision) override;  // the traffic rule
};
