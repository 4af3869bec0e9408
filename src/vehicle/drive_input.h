// The player vehicle's controls as one set of values, and the drive a
// script, the autoplay driver or a test holds on an engine. Each fixed step
// the vehicle folds every source of driving (a held drive, the keys, the
// on-screen controls) into one DriveInput and drives by it alone.
#pragma once

namespace eng {
class Engine;
}

namespace vehicle {

struct DriveInput {
    float gas = 0;        // 0..1
    float brake = 0;      // 0..1
    float handbrake = 0;  // 0..1
    float steer = 0;      // -1 (left) .. 1 (right)
};

void holdDrive(eng::Engine& engine, const DriveInput& drive);  // held until changed or released; it alone drives
void releaseDrive(eng::Engine& engine);                        // back to the keys and the on-screen controls
const DriveInput* heldDrive(eng::Engine& engine);              // null unless a drive is held

}  // namespace vehicle
