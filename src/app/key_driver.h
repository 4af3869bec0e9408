// The autoplay's hands on the keyboard: turns the analog driving the
// autoplay works out into the driving keys, each pressed or let go, the way
// a person does it, and a person's reaction time late. The keys are the
// first keyboard slot of each driving action, so a rebinding is obeyed.
#pragma once

#include <deque>
#include <string>

#include "platform/device/input.h"
#include "vehicle/drive_input.h"

namespace app {

class KeyDriver {
public:
    static constexpr double kReactionSeconds = 0.15;  // from seeing the car to the finger moving
    static constexpr float kPedalOn = 0.25f;          // a wanted pedal from here on holds its key
    static constexpr float kSteerBand = 0.12f;        // steering this close to the wanted value needs no key

    explicit KeyDriver(eng::Input& input) : input_(input) {}

    // What the driver wants now, and the steering the car is given now (as
    // a player sees it on the wheel): decides the keys, which go down or up
    // a reaction time later.
    void want(const vehicle::DriveInput& wanted, float steerNow, double now);
    void releaseAll();  // every driving key up at once (the run is over)

private:
    struct Keys {
        double at = 0;  // when the decision was made
        bool gas = false, brake = false, handbrake = false, left = false, right = false;
    };
    Keys decide(const vehicle::DriveInput& wanted, float steerNow) const;
    void apply(const Keys& keys);
    void set(const char* action, bool down);

    eng::Input& input_;
    std::deque<Keys> pending_;  // decisions on their way to the fingers, oldest first
    Keys applied_;              // what the fingers hold now
};

}  // namespace app
