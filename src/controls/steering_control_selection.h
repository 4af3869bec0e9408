// The steering chooser of a settings panel: buttons, tilt or wheel. It
// marks the choice and writes it under "SteerControl"; nothing reads the
// key back, and every start of the chooser resets it to "Buttons".
#pragma once

#include "platform/core/component.h"

namespace eng {
class SceneObject;
}

class SteeringControlSelection : public eng::Component {
public:
    // Designer fields: the three marks (one shown at a time) and the panel.
    eng::SceneObject* ButtonOn = nullptr;
    eng::SceneObject* TiltOn = nullptr;
    eng::SceneObject* SteerOn = nullptr;
    eng::SceneObject* SettingsPanel = nullptr;

    void SelectButton();     // arrow buttons
    void SelectTilt();       // tilting the device
    void SelectSteering();   // the wheel
    void back();             // closes the settings panel
    void start() override;   // as SelectButton()

private:
    void choose(bool buttons, bool tilt, bool wheel, const char* scheme);  // marks and the stored key, unsaved
};
