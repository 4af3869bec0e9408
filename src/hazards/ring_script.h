// A ring the player drives through, in a fixed order, for the collectible
// items ("EarnedItems") the plane shop takes. Only the next eight rings are
// drawn, the next one to pass in the next-ring material. A ring passed in
// its turn by one of the vehicle's collider parts (a tag containing
// "PlayerCollider") counts once, pays one item (written, not saved: the
// next save by anyone makes it durable), asks for the ding and vanishes.
// A ring entered out of turn does nothing and stays.
//
// Renumbering: the rings of a level can be laid out in the order a course
// is driven one way and flagged IsInverted to be driven the other way.
// Each ring on its first frame sets GamePlayController::RequiredTargets to
// the number of rings in play (active) then; from the first tick on which
// that count is at least 1, a flagged ring takes the number
// RequiredTargets - SerialNumber + 1, once, and clears its flag.
#pragma once

#include "platform/core/component.h"

namespace eng {
class Material;
class Renderer;
}  // namespace eng

class RingScript : public eng::Component {
public:
    static constexpr int kVisibleAhead = 8;  // rings drawn beyond those passed

    int SerialNumber = 0;                   // designer setting: the place in the order, from 1
    bool IsInverted = false;                // designer setting: renumber from the far end (above)
    bool isReached = false;                 // passed
    eng::Material* NormalRing = nullptr;    // loaded on the first frame: "Materials/RingNormal"
    eng::Material* CurrentRing = nullptr;   // loaded on the first frame: "Materials/NextRing"

    void start() override;                               // the materials and the ring count
    void update() override;                              // renumbering, visibility and material
    void onTriggerEnter(eng::Collider& other) override;  // passing

private:
    eng::Renderer* renderer() const;  // its own renderer, else the first below it (the hoop); or null
};
