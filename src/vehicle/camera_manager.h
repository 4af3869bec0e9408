// The camera manager: the views of the driven vehicle, stepped through one
// per ChangeCamera() call in the order chase, cockpit, wheel, top, orbit.
// A counter at or beyond the last view wraps to the first, so setting it to
// 5 or 10 and changing camera always lands on the chase view. Views the
// vehicle does not offer (no cockpit or wheel marker, no orbit camera) are
// stepped over.
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

namespace vehicle {

class ChaseCamera;
class OrbitCamera;

enum class CameraView { Chase = 0, Cockpit = 1, Wheel = 2, Top = 3, Orbit = 4 };
inline constexpr int kCameraViewCount = 5;

class CameraManager : public eng::Component {
public:
    // Designer fields.
    int cameraMode = 0;                  // the view counter: 0 chase, 1 cockpit, 2 wheel, 3 top, 4 orbit
    eng::SceneObject* target = nullptr;  // the vehicle; null: the chase camera's target on this object
    float topHeight = 22;                // the top view's height above the vehicle

    void ChangeCamera();                 // the next view (wrapping to the chase view)
    void SetCameraMode(int mode);        // sets the counter only; ChangeCamera() acts on it
    void setTarget(eng::SceneObject* vehicle) { target = vehicle; }
    eng::SceneObject* vehicle() const;   // the vehicle the views are of
    CameraView view() const { return view_; }  // the view in use

    void onEnable() override;
    void lateUpdate() override;

private:
    bool offers(CameraView view) const;  // the vehicle and this object can show it
    void apply();                        // enables the chase and orbit cameras for the view in use
    eng::SceneObject* marker(CameraView view) const;

    CameraView view_ = CameraView::Chase;
};

}  // namespace vehicle
