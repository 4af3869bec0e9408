// A showroom variant with an overlay of its own: "Previous", "Next" and
// "Select" step through the vehicles and hand the selected one to the
// player, with the chase camera on it and no time limit; "Select Screen"
// takes it back to the selection view. The camera glides closer and
// faster than KatoCarChange2's.
//
// Its line-up is the five named vehicles in its own order, then any other
// vehicle controllers of the scene as the engine lists them; a missing
// name leaves an empty place (see showroom_rig.h).
//
// The overlay's buttons sit in one row at 12 % of the screen height from
// the top: "Previous" at 12 %, "Select" at 40 % and "Next" at 75 % of the
// width, each 17.5 % of the width and height in size.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "menus/showroom_rig.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Camera;
class SceneObject;
}  // namespace eng

class KatoCarChange : public eng::Component {
public:
    static constexpr std::array<std::string_view, 5> kVehicleNames{
        "Player_Ferrari", "Player_odi", "Player_Sports", "Player_Capris", "Player_Camaro"};

    std::vector<eng::SceneObject*> objects;   // the line-up, built on the first frame; empty places are null
    int activeObjectIdx = 0;                  // the selected place
    eng::Camera* mainCamera = nullptr;        // found on the first frame
    bool selectScreen = true;                 // true in the selection view, false while the player drives
    eng::Vec3 cameraOffset{10, -70, 0};       // the selection view's Euler angles, degrees

    void Right();  // the next place, wrapping to the first
    void Left();   // the previous place, wrapping to the last

    void start() override;   // line-up, held vehicles, main camera
    void update() override;  // the glide, in the selection view only
    void onGUI() override;   // the selection buttons, or "Select Screen" while driving

    eng::SceneObject* selected() const;      // the selected vehicle, or null for an empty place

private:
    void Select();         // hands the selected vehicle to the player
    void SelectScreen();   // takes it back

    showroom::CameraRig rig_;
};
