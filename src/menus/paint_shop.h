// The showroom's paint shop: eight body paints for the player's car. Paint 1
// is free; each other is bought once with coins and kept. Choosing a paint
// the player owns, or buying one, writes "CarDesign", the key the body
// painter of the main menu and of every level reads, and saves. A paint
// the player cannot afford says how many coins it needs and changes
// nothing; a purchase shows a short celebration.
//
// The car shown in the showroom wears the chosen paint; when the showroom
// camera moves on, the car left behind gets its own showroom paint back.
//
// Store keys (beside the game's own): "PaintOwned2" .. "PaintOwned8", 1 once
// that paint is bought (absent reads 0: not owned).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace eng {
class Material;
class SceneObject;
class Text;
}  // namespace eng

class KatoCarChange2;
class VehicleSelection;

class PaintShop : public eng::Component {
public:
    static constexpr int kPaintCount = 8;
    static constexpr std::array<int, kPaintCount> kPrices{0, 100, 150, 200, 300, 400, 600, 800};
    static constexpr float kCelebrationSeconds = 1.6f;
    static std::string ownedKey(int paint);   // "PaintOwned2" .. "PaintOwned8"
    static std::string paintPath(int paint);  // "CarMaterials/car_body 1" .. "8"

    std::vector<eng::SceneObject*> Swatches;  // eight buttons, paint 1 first; each with a "Price" text and a "Chosen" mark
    eng::Text* Status = nullptr;              // what the last choice did
    eng::SceneObject* Celebration = nullptr;  // shown for a moment after a purchase

    void ChoosePaint(int paint);  // bound to the swatches: choose, buy, or say what it costs

    int chosen() const { return chosen_; }
    bool owns(int paint) const;
    bool celebrating() const { return celebrationLeft_ > 0; }

    void start() override;   // ownership, the chosen paint, the swatches' colours
    void update() override;  // the shown car's paint, the celebration

private:
    void refreshSwatches();
    void dressShownCar();
    void say(const std::string& text);

    std::array<bool, kPaintCount> owned_{true};
    int chosen_ = 1;
    float celebrationLeft_ = 0;
    KatoCarChange2* switcher_ = nullptr;
    VehicleSelection* shop_ = nullptr;
    eng::SceneObject* dressed_ = nullptr;       // the car wearing the chosen paint
    eng::Material* dressedOwnPaint_ = nullptr;  // its showroom paint, given back when the camera moves on
};
