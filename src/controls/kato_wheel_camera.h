// Marks the child of a vehicle where the camera manager places its wheel view.
#pragma once

#include "vehicle/view_markers.h"

class KatoWheelCamera : public vehicle::WheelViewMarker {};
