// Marks the child of a vehicle where the camera manager places its cockpit view.
#pragma once

#include "vehicle/view_markers.h"

class KatoCockpitCamera : public vehicle::CockpitViewMarker {};
