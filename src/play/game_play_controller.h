// The parking judge and the state of the running level. The level is won
// when the vehicle's rear is in the parking-box trigger, the park-gear
// button is pressed within one unit of the box's centre, and the gauge
// then reads exactly full. A vehicle in the box front first gets a typed
// warning instead. The judge hands success and failure to the level flow
// and keeps the vehicle frozen while the game is paused.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace eng {
class Rigidbody;
class SceneObject;
class Text;
}  // namespace eng

class CanvasController;

// Set by a turntable (hazards/rotating_platform.h, as
// RotatingPlatform::IsRotatingPlatform) while it carries the vehicle, so the
// parking judge leaves the vehicle frozen. The level owns the flag because
// the judge reads it; the turntable only writes it.
namespace level {
extern bool turntableHoldsVehicle;  // false at program start
}

class GamePlayController : public eng::Component {
public:
    // The level state, one set for the whole program. Reset at level start:
    // TargetsReached, Chances, isSuccess, isFailed, isReverse.
    static int RequiredTargets;      // ring count for inverted ring orders; nothing assigns it
    static int TargetsReached;       // rings passed in order in this level
    static bool isSuccess;           // the level has been won
    static bool isFailed;            // the chances ran out and the game-over flow began
    static bool IsRedialShow;        // the gauge has been shown (never set back)
    static int Chances;              // chances left
    static bool isReverse;           // the vehicle's rear is in the parking-box trigger
    static bool isFrontParking;      // a front part was in the trigger without the rear
    static std::string abc;          // the warning typed for front parking

    // Designer fields, in the order the designers see them.
    eng::SceneObject* RedialImage = nullptr;   // the parking gauge
    CanvasController* MainCanvas = nullptr;    // the level flow
    eng::SceneObject* MainPlayer = nullptr;    // looked up on the first frame: tagged "Player"
    eng::SceneObject* parkingSign = nullptr;   // looked up on the first frame: "ParkingLevelComplete"
    eng::SceneObject* Warning = nullptr;       // the front-parking warning panel
    eng::Text* AutoText = nullptr;             // where the warning is typed
    eng::SceneObject* ParkGairBtn = nullptr;   // the park-gear button (its Animator pulses it)

    void ParkingGear();     // the park-gear button
    void WarningDisable();  // the warning's close control

    void start() override;   // level start
    void update() override;  // button hint, success, failure, pause freeze

private:
    eng::Routine autostringfn();
    eng::Rigidbody* playerBody() const;
};
