// The plane shop: shows the item balance (" : " and the number) and sells
// the plane it offers for items collected from rings. It offers the
// cheapest plane not owned yet, chosen afresh each frame, so after a sale
// the next one is on the stand; with every plane owned it offers none.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

class ShoppingPanelScript : public eng::Component {
public:
    // Designer fields.
    eng::Text* EarnedCoins = nullptr;               // the item balance
    eng::Text* PriceTag = nullptr;                  // the offered plane's price
    eng::Text* PlaneNameLabel = nullptr;            // the offered plane's name
    std::vector<eng::SceneObject*> ShopPlaneModels; // the shop view's models, entry i for plane i + 1
    std::vector<int> PricesPlane;                   // items, plane 1 ... 8; fixed on creation
    int Count = -1;                                 // index of the plane offered, -1: none

    ShoppingPanelScript();

    void start() override;   // no offer yet, the balance shown
    void update() override;  // the offer, its labels and its model

    void BuythisPlane();     // sells the offered plane for strictly more items than its price
    void NextPlane() {}      // the offer follows the owned planes, not the buttons
    void PreviousPlane() {}

private:
    int cheapestNotOwned() const;  // -1 when every plane is owned
    void showBalance();
};
