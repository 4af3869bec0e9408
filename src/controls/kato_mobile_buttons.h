// The gear selector and the camera buttons of the level's controls. The
// gear type lives in LocalType, which the vehicle package reads for the
// pedals, the handbrake, the brake lights and its chase camera.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "vehicle/shared_controls.h"

namespace eng {
class SceneObject;
}

class KatoMobileButtons : public eng::Component {
public:
    std::vector<eng::SceneObject*> Tick;  // the gear marks: drive, hold, reverse
    // 1 drive, 2 hold, 3 reverse; the package owns the variable.
    static inline int& LocalType = vehicle::controls::gearType;

    void AdjustGear(int Type);   // stores any value; 1 to 3 also move the marks
    void RearCameraEnable();     // in reverse only: shows or hides the rear view
    void ChangeCamera();         // the camera manager's next view
    void start() override;       // back to drive, except in the showroom

    // The rear view the button toggles: the scene file assigns it (field
    // "RearCamera"), the class itself never does.
    void setRearCamera(eng::SceneObject* camera) { RearCamera = camera; }
    static constexpr auto rearCameraMember() { return &KatoMobileButtons::RearCamera; }  // for the type description

private:
    void showMarks(bool drive, bool hold, bool reverse);  // marks the scene lacks are skipped

    eng::SceneObject* RearCamera = nullptr;
};
