// How a vehicle drives, as data: engine, gearbox, brakes, steering,
// suspension, tyres and air. Each vehicle type has a tuning file under
// assets/vehicles/; its geometry (body, wheel places, mass) is in its prefab.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vehicle {

struct TorquePoint {
    float rpm = 0;
    float torque = 0;  // N·m at the crankshaft at full throttle
};

struct EngineTuning {
    float idleRpm = 800;
    float maxRpm = 6500;                       // the rev limiter cuts the throttle above this
    std::vector<TorquePoint> torqueCurve{{800, 140}, {2500, 190}, {4500, 210}, {6500, 160}};
    float engineBrakeTorque = 35;              // N·m drag at the crankshaft with the throttle closed, at max rpm
    float startUpSeconds = 0.8f;               // from the starter to a running engine
};

struct GearboxTuning {
    std::vector<float> ratios{3.4f, 2.1f, 1.45f, 1.1f, 0.88f};  // forward gears, first to top
    float reverseRatio = 3.3f;
    float finalDrive = 3.9f;
    float efficiency = 0.85f;
    float shiftUpRpm = 5600;
    float shiftDownRpm = 2300;
    float shiftSeconds = 0.25f;                // no drive torque while a gear changes
    float reverseEngageSpeed = 1.0f;           // km/h: below this the car counts as standing
    float reverseEngageSeconds = 0.15f;        // the brake must be held this long at standstill
};

enum class DrivenWheels { Rear, Front, All };

struct BrakeTuning {
    float brakeTorque = 1800;                  // N·m per wheel at full pedal
    float frontBias = 0.6f;                    // share of the braking on the front axle
    float handbrakeTorque = 3000;              // N·m per rear wheel
    float rollingResistance = 0.012f;          // fraction of the wheel load that always resists rolling
    float coastDeceleration = 1.4f;            // m/s² of engine braking and rolling with neither pedal down
};

struct SteeringTuning {
    float lowSpeedAngle = 36;                  // degrees of the inner front wheel at walking pace
    float highSpeedAngle = 8;                  // degrees at highSpeed and above
    float highSpeed = 110;                     // km/h
    float rate = 3.5f;                         // steering input units per second (full lock in under 0.3 s)

    float limitAt(float speedKmh) const;       // degrees at full lock at this speed: narrows linearly up to highSpeed
};

struct SuspensionTuning {
    float restLength = 0.16f;                  // m from the mount to the wheel centre at rest, unloaded
    float travel = 0.22f;                      // m of compression available
    float stiffness = 32;                      // N per m per kg of the car (Bullet's convention)
    float compressionDamping = 2.6f;
    float relaxationDamping = 3.4f;
    float maxForce = 60000;                    // N per wheel
    float rollInfluence = 0.12f;               // 0 keeps cornering forces from rolling the body at all
    float antiRoll = 9000;                     // N per m of compression difference across an axle
};

struct TyreTuning {
    float radius = 0.32f;                      // m
    float frontGrip = 1.6f;                    // friction coefficient
    float rearGrip = 1.6f;
};

struct AeroTuning {
    float drag = 0.38f;                        // N per (m/s)^2
    float downforce = 0.25f;                   // N per (m/s)^2, pressing the car down
};

struct VehicleTuning {
    std::string name = "default";
    EngineTuning engine;
    GearboxTuning gearbox;
    DrivenWheels drivenWheels = DrivenWheels::Rear;
    BrakeTuning brakes;
    SteeringTuning steering;
    SuspensionTuning suspension;
    TyreTuning tyres;
    AeroTuning aero;
    float maxSpeed = 200;                      // km/h forward; throttle fades out near it
    float maxReverseSpeed = 22;                // km/h
};

// Reads a tuning file: "" when read, else the reason, naming the file and
// the key (unknown keys, wrong types and impossible values are errors), and
// the tuning is left as given.
std::string loadVehicleTuning(const std::filesystem::path& file, VehicleTuning& tuning);

// Every number of the tuning, hashed bit for bit: two tunings that drive
// alike have the same fingerprint (a recorded run names the one it drove on).
std::uint64_t tuningFingerprint(const VehicleTuning& tuning);

// The checks loadVehicleTuning applies, for tunings built in code: "" when sound.
std::string checkVehicleTuning(const VehicleTuning& tuning);

}  // namespace vehicle
