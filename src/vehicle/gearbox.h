// The automatic gearbox: shifts by engine speed, and engages reverse when
// the brake is held with the car standing; in reverse the pedals swap, so
// the brake drives backwards and the gas brakes, until the gas held at
// standstill selects first gear again.
#pragma once

#include "vehicle/vehicle_tuning.h"

namespace vehicle {

class Gearbox {
public:
    explicit Gearbox(const GearboxTuning& tuning) : tuning_(tuning) {}

    int gear() const { return gear_; }                 // -1 reverse, 1.. forward
    bool inReverse() const { return gear_ < 0; }
    bool shifting() const { return shiftLeft_ > 0; }   // drive torque is cut while true
    float ratio() const;                               // overall ratio with the final drive, positive

    // One step. speedKmh is signed (negative rolling backwards); gas and
    // brake are the pedal inputs before the reverse swap.
    void update(float speedKmh, float gas, float brake, float engineRpm, float dt);

    float driveInput(float gas, float brake) const { return inReverse() ? brake : gas; }    // pedal that drives
    float brakingInput(float gas, float brake) const { return inReverse() ? gas : brake; }  // pedal that brakes

    void reset() { gear_ = 1; shiftLeft_ = 0; standing_ = 0; }  // first gear, as after a start

private:
    void shiftTo(int gear);

    const GearboxTuning& tuning_;
    int gear_ = 1;
    float shiftLeft_ = 0;   // seconds until the gear change completes
    float standing_ = 0;    // seconds the pedal asking for the other direction has been held at standstill
};

}  // namespace vehicle
