// Parking sensors on the rear bumper: while the car reverses (the gearbox
// in reverse, or R chosen on the gear buttons) and the level is being
// played, three sensors across the bumper look straight back for
// obstacles, and the closed end of the parking box counts as one too. The
// nearer the nearest, the quicker the beeps; within `toneDistance` they
// run into one continuous tone; beyond `range`, and whenever the car is
// not reversing, they are silent.
//
// The component sits on an object at the middle of the rear bumper, a
// child of the vehicle, facing the way the car faces.
#pragma once

#include "platform/core/component.h"

namespace eng {
class AudioSource;
class SceneObject;
}  // namespace eng

class ParkingSensors : public eng::Component {
public:
    // Designer fields.
    eng::AudioSource* Sound = nullptr;   // the beeper; its clip and looping are set here
    float sensorSpread = 1.3f;           // from the left sensor to the right one, units
    float range = 3.0f;                  // the beeps begin this close
    float toneDistance = 0.35f;          // closer than this: the continuous tone
    float slowestInterval = 0.8f;        // seconds between beeps at the edge of the range
    float fastestInterval = 0.1f;        // seconds between beeps at the tone distance
    float boxHalfLength = 2.63f;         // from the box's centre (ParkingLevelComplete) to its closed end
    float boxHalfWidth = 1.45f;          // from the box's centre line to a side line

    // State, readable by scripts.
    bool sensing = false;      // reversing while the level is played
    float distance = -1;       // bumper to the nearest obstacle or the box's end; -1: nothing in range
    float beepInterval = -1;   // seconds between beeps; 0: the continuous tone; -1: silent
    int beeps = 0;             // single beeps sounded since the level began

    // Seconds between beeps for a distance: -1 beyond the range, 0 within the tone distance.
    float intervalFor(float metres) const;

    void update() override;     // measures and beeps
    void onDisable() override;  // falls silent

private:
    bool reversing() const;
    float nearestObstacle() const;  // -1 when none within range
    float boxEnd();                 // -1 when the box's end is not behind the bumper within range
    void sound(float dt);

    eng::SceneObject* box_ = nullptr;  // the active level's ParkingLevelComplete
    float sinceBeep_ = 0;
    bool toneOn_ = false;
};
