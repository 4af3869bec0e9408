// A turntable. A vehicle that stops on its centre is frozen, attached to the
// turntable and carried round by the turntable's rotation animation (flag
// "Rotate"); the animation's end calls PlayerMakeActive, which lets it go.
// While it is held, the class-level flag tells the parking judge not to
// unfreeze it. The flag "Rotate" stays true after the release, so the same
// turntable takes the vehicle again only once it has been 10 units away.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "play/game_play_controller.h"

namespace eng {
class SceneObject;
}

class RotatingPlatform : public eng::Component {
public:
    static inline bool& IsRotatingPlatform = level::turntableHoldsVehicle;  // a turntable holds the vehicle now; false at program start
    eng::SceneObject* MainPlayer = nullptr;   // the vehicle, found by the tag "Player" on the first frame
    eng::SceneObject* PlayerParent = nullptr; // the vehicle's parent at capture, given back at release

    static constexpr double kCaptureHalfWidth = 0.8;  // of the capture square round the centre, bounds included
    static constexpr float kRearmDistance = 10;       // the vehicle this far away re-arms the turntable

    // The capture square on the ground plane, in double precision.
    static bool onCentre(eng::Vec3 turntable, eng::Vec3 vehicle);

    void start() override;    // finds the vehicle, clears the flag
    void update() override;   // re-arm, then the capture test, while the level is played
    void PlayerMakeActive();  // the release; called by the end of the rotation animation
    void onDestroy() override;  // a turntable that goes while it holds the vehicle clears the flag

private:
    bool holding_ = false;  // this turntable took the vehicle and has not let it go
};
