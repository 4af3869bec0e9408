// The showroom camera: glides from the selected vehicle to the next as
// the arrow buttons step, always at the same viewing angle, and lets the
// selected vehicle drive out for 3.7 s with its engine started and the
// chase camera on it before CarStop takes it back. Its index runs in step
// with the shop's VehicleSelection::CurrentVehicle, both being driven by
// the same arrow buttons.
//
// selectScreen is shared with the vehicle package, which holds the
// showroom's vehicles by the brake from it. The line-up is always the
// five named vehicles, whatever else the scene holds (see showroom_rig.h).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "menus/showroom_rig.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "vehicle/shared_controls.h"

namespace eng {
class Camera;
class SceneObject;
}  // namespace eng

class KatoCarChange2 : public eng::Component {
public:
    static constexpr float kDriveOutSeconds = 3.7f;
    static constexpr std::array<std::string_view, 5> kVehicleNames{
        "Player_odi", "Player_Sports", "Player_Ferrari", "Player_Camaro", "Player_Capris"};

    std::vector<eng::SceneObject*> objects;   // the line-up, built on the first frame; empty places are null
    int activeObjectIdx = 0;                  // the selected place
    eng::Camera* mainCamera = nullptr;        // found on the first frame
    // True in the showroom view, false during a drive-out; the package owns the variable.
    static inline bool& selectScreen = vehicle::controls::showroomSelectScreen;
    eng::Vec3 cameraOffset{10, -70, 0};       // the showroom view's Euler angles, degrees

    void Right();    // the next place, wrapping to the first
    void Left();     // the previous place, wrapping to the last
    void CarMove();  // starts the drive-out of the selected vehicle
    void CarStop();  // ends it (a delayed call 3.7 s after CarMove)

    void start() override;   // line-up, held vehicles, main camera
    void update() override;  // the glide, in the showroom view only

    eng::SceneObject* selected() const;      // the selected vehicle, or null for an empty place

private:
    showroom::CameraRig rig_;
};
