// Markers on a vehicle's children that offer camera views: the camera
// manager puts its cockpit view at the child carrying a CockpitViewMarker
// and its wheel view at the child carrying a WheelViewMarker. They have no
// behaviour; the game's own marker types derive from them.
#pragma once

#include "platform/core/component.h"

namespace vehicle {

class CockpitViewMarker : public eng::Component {};
class WheelViewMarker : public eng::Component {};

}  // namespace vehicle
