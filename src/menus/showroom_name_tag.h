// A widget that floats over a vehicle of the showroom: each frame it moves
// its rectangle to where the main camera sees a point above the vehicle,
// and out of sight while that point is behind the camera. The widget keeps
// its size; its children (the name text) move with it.
//
// Tags never overlap: of the tags under one parent, the one nearest the
// middle of the screen shows first, then each next nearest that overlaps
// none already shown; the others, and any that would be cut by the
// screen's edge, go out of sight for that frame. So the
// selected vehicle's name always reads, and a neighbour's shows where
// there is room beside it.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class SceneObject;
}

class ShowroomNameTag : public eng::Component {
public:
    eng::SceneObject* target = nullptr;  // the vehicle
    float height = 2.2f;                 // above the vehicle's origin

    void lateUpdate() override;          // after the cameras have moved

    // Where the tag would stand, as a fraction of the screen (the canvas
    // fills it), or nothing while its point is behind the camera.
    std::optional<eng::Vec2> wantedAnchor() const;
};
