// The showroom's play button: the selected vehicle drives out under the
// chase camera, and when the drive-out is over the shop goes on to the
// level selection. The showroom's buttons are hidden meanwhile, so the
// selection cannot move under the departing car, and a curtain covers
// the last frames before the next scene.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class KatoCarChange2;
class VehicleSelection;

class ShowroomPlay : public eng::Component {
public:
    KatoCarChange2* carChange = nullptr;   // the showroom camera's switcher
    VehicleSelection* shop = nullptr;      // the shop that leaves the scene
    eng::SceneObject* controls = nullptr;  // hidden from the drive-out on
    eng::SceneObject* curtain = nullptr;   // shown when the drive-out ends

    void DriveOutAndPlay();  // starts the drive-out; a second press while departing does nothing
    void Leave();            // the shop's GoToNextScene (a delayed call, after the drive-out ends)

    bool departing() const { return departing_; }

private:
    bool departing_ = false;
};
