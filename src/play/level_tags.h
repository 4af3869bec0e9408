// The tags the level's rules match on the other party of a contact (the
// player, traffic, fail zones, the ground). Tags compare exactly, letter case included.
#pragma once

#include "platform/core/scene_object.h"

namespace level {

inline constexpr const char* kPlayerTag = "Player";                  // the driven vehicle's root (its body)
inline constexpr const char* kPlayerColliderTag = "PlayerCollider";  // the vehicle's collider objects
inline constexpr const char* kTrafficCarTag = "TrafficCar";          // traffic the player must not hit
inline constexpr const char* kGameOverTag = "GameOver";              // fail zones: water, drops
inline constexpr const char* kGroundTag = "Ground";                  // what a falling object must not touch
inline constexpr const char* kCanvasName = "KatoCanvas";             // the object carrying the level flow

// True for the player's vehicle. A contact names the other party's body
// object, so a vehicle with its body on the root shows as "Player";
// "PlayerCollider" is what a collider object without a body above it shows.
inline bool isPlayer(const eng::SceneObject& object) {
    return object.compareTag(kPlayerColliderTag) || object.compareTag(kPlayerTag);
}

}  // namespace level
