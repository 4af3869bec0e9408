// Paints a vehicle body with one of eight body materials, chosen by the
// stored "CarDesign": 2 to 8 pick that paint, anything else paint 1. The
// paint is chosen on the first frame; in the main menu it is chosen again
// every frame, so a new "CarDesign" shows there on the next frame.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace eng {
class Material;
}

class ChangeVehicleMaterial : public eng::Component {
public:
    static std::string paintPath(int carDesign);  // "CarMaterials/car_body 1" .. "CarMaterials/car_body 8"
    eng::Material* carMaterial() const { return CarMaterial; }  // the body material last loaded, or null

    void start() override;   // paints the body
    void update() override;  // repaints, in the main menu only

private:
    void paint();

    eng::Material* CarMaterial = nullptr;
    std::string lastPath_;  // the path last loaded, so a missing paint is reported once, not every frame
};
