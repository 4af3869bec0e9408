// The turntable that carries the vehicle round. For now only its
// class-level flag exists: the parking judge reads it so that it does not
// unfreeze a vehicle the turntable holds.
#pragma once

class RotatingPlatform {
public:
    static inline bool IsRotatingPlatform = false;  // a turntable holds the vehicle now; false at program start
};
