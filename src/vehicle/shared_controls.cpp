/*
 * Defines the shared control settings and registers start statements that restore the same
 * defaults, so each default must be changed in both places.
 */
#include "vehicle/shared_controls.h"

#include "platform/core/program_start.h"

namespace vehicle::controls {

int gearType = kGearDrive;
std::string steeringScheme;
bool showroomSelectScreen = true;

}  // namespace vehicle::controls

PROGRAM_START(vehicle::controls::gearType = vehicle::controls::kGearDrive);
PROGRAM_START(vehicle::controls::steeringScheme.clear());
PROGRAM_START(vehicle::controls::showroomSelectScreen = true);
