// Guide lines on the ground behind a reversing car, as a rear camera draws
// them: the paths the two rear wheels will take for the steering as it is
// now, a few metres back. They show while the car's parking sensors sense
// (the car reverses in a level being played) and take the sensors'
// colour: green while nothing is near, yellow closer in, red when very
// close. The stored setting "SettingsGuideLines" set to "off" hides them.
//
// Sits on a child of the vehicle; makes its own line pieces below it.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Renderer;
class SceneObject;
}  // namespace eng

class ParkingSensors;

class ReverseGuideLines : public eng::Component {
public:
    static constexpr int kPieces = 8;  // per wheel

    float length = 4.5f;          // designer setting: metres of path, from the rear bumper back
    float lineWidth = 0.15f;      // designer setting: metres
    float yellowWithin = 1.6f;    // designer setting: sensor distance at which the lines turn yellow
    float redWithin = 0.7f;       // designer setting: and red
    ParkingSensors* Sensors = nullptr;  // designer setting: the car's sensors; null: the first below the car

    bool showing = false;  // the lines are on the ground this frame
    int colour = 0;        // 0 green, 1 yellow, 2 red

    // A point of a rear wheel's path in the car's frame (x right, z forward):
    // the wheel `side` metres right of the axle's middle, after the middle
    // has backed `travelled` metres along a circle of the given curvature
    // (1/m, positive turning right).
    static eng::Vec2 pathPoint(float side, float travelled, float curvature);

    void start() override;   // the pieces, hidden
    void lateUpdate() override;  // lays them along the paths

private:
    void show(bool on);
    void lay(int wheel, float side, float curvature, float axleZ, float groundY, float from);

    std::vector<eng::Renderer*> pieces_;  // the left wheel's, then the right's
    int shownColour_ = -1;
};
