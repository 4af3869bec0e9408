// The dashboard a driver reads: the speed of the player's vehicle in km/h
// and the gear it is really in. D while it drives forwards, R whenever the
// gearbox is in reverse (also when holding the brake has put it there on
// its own), N while the hold gear keeps it from driving.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

class DriveReadout : public eng::Component {
public:
    eng::Text* SpeedText = nullptr;        // designer setting: "12 km/h"
    eng::Text* GearText = nullptr;         // designer setting: "D", "N" or "R"
    eng::SceneObject* Player = nullptr;    // looked up each frame until found: tagged "Player"

    std::string gear = "D";                // what GearText shows, readable by scripts
    int speed = 0;                         // what SpeedText shows, whole km/h

    // The letter for a gearbox state: reverse wins, then the hold gear.
    static char gearLetter(bool inReverse, int gearType);

    void update() override;  // reads the vehicle and writes both texts
};
