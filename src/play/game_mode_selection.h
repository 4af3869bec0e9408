// The vehicle placement of the gameplay scene. On its first frame it
// switches on the stored level's root and off every other level, switches
// on the stored vehicle and off the other four, hands that vehicle to the
// chase camera and camera manager on MainCamera, shows the level number
// and the coin balance, and last switches on the parking judge on its own
// object, so that the judge only ever sees the level and vehicle in place.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

class GameModeSelection : public eng::Component {
public:
    // The vehicles by "VehicleType": element i is vehicle i + 1.
    static constexpr const char* kPlayerNames[] = {"Player_odi", "Player_Sports", "Player_Ferrari", "Player_Camaro",
                                                   "Player_Capris"};
    static constexpr int kPlayerCount = 5;

    // Designer fields, in the order the designers see them.
    std::vector<eng::SceneObject*> LevelObjects;  // one root per level: element i is level i + 1
    int sample = 0;                               // test level, read by TimeCalculation while IsTesting is on
    bool IsTesting = false;                       // test switch; turned off on the first frame
    int TruckTypeSample = 0;                      // test vehicle (no effect: its switch goes off first)
    bool IsTruckTesting = false;                  // test vehicle switch; turned off on the first frame
    eng::SceneObject* MainCamera = nullptr;       // carries the chase camera and the camera manager
    eng::Text* LevelLabel = nullptr;              // "Level " and the number
    eng::Text* CoinsLabel = nullptr;              // the coin balance
    std::vector<eng::SceneObject*> Players;       // filled on the first frame with the five vehicles

    int currentLevel() const { return CurrentLevel; }  // "level" as read on the first frame
    int vehicleType() const { return VehicleType; }    // "VehicleType" as read on the first frame

    void start() override;  // places the level and the vehicle, then starts the parking judge

private:
    void handOverToCameras(eng::SceneObject* vehicle);

    int CurrentLevel = 0;
    int VehicleType = 0;
};
