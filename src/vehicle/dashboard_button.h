// A dashboard button that acts on the vehicle now driven: start or kill
// its engine, switch its headlights, or step the camera manager's view.
// Check() binds the button to the vehicle that accepts control at that
// moment; the showroom calls it on every button when it hands a car over.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace vehicle {

class VehicleController;

class DashboardButton : public eng::Component {
public:
    // Designer fields.
    std::string action = "StartEngine";   // "StartEngine", "Headlights" or "ChangeCamera"
    eng::SceneObject* indicator = nullptr; // shown while the bound vehicle's engine runs or its headlights are on

    void Check();                          // binds to the first controllable vehicle in the loaded scenes
    void Press();                          // does the action on the bound vehicle
    VehicleController* vehicle() const;    // the bound vehicle, or null (also once it has gone)

    static bool anyExists(eng::Engine& engine);                        // any dashboard button in the loaded scenes
    static std::vector<DashboardButton*> all(eng::Engine& engine);     // every one of them

    void start() override;

private:
    void showIndicator();

    VehicleController* bound_ = nullptr;
};

}  // namespace vehicle
