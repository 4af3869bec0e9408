// The rear-view mirror: a camera that rides at the back of the player's car
// looking back, drawn into the `Frame` widget of the in-level display
// (top centre, under the timer) and mirrored left to right, as a mirror
// shows the road. The REAR button shows and hides this object, and the
// frame comes and goes with it. The view is drawn only while its frame is
// on screen, so it goes whenever a dialog or the pause menu hides the
// in-level display.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Camera;
class SceneObject;
}  // namespace eng

class RearViewMirror : public eng::Component {
public:
    eng::SceneObject* Frame = nullptr;       // designer setting: the widget the view fills
    float border = 4;                        // designer setting: canvas pixels of the frame left round the view
    eng::Vec3 mount{0, 1.05f, -2.0f};        // designer setting: where it rides, in the car's frame
    float pitch = 16;                        // designer setting: degrees down from straight back
    eng::SceneObject* Player = nullptr;      // looked up each frame until found: tagged "Player"

    bool drawing = false;                    // the view is drawn this frame (scripts read it)

    void onEnable() override;    // the frame shows
    void onDisable() override;   // the frame hides
    void lateUpdate() override;  // follows the car, fits the frame, drawn or not

private:
    void showFrame(bool on);
};
