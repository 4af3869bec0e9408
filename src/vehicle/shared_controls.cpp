/*
 * Defines the shared driving settings: gear starts in drive, showroom flag true.
 */
#include "vehicle/shared_controls.h"

#include "platform/core/class_field.h"

namespace vehicle::controls {

PROGRAM_FIELD(gearType, kGearDrive);
PROGRAM_FIELD(steeringScheme);
PROGRAM_FIELD(showroomSelectScreen, true);

}  // namespace vehicle::controls
