/*
 * Offers one plane at a time and sells it for collected items. update picks the offer into Count
 * each frame and sets the labels and models from it; BuythisPlane sells whatever Count names and
 * leaves it to the next update to move on. Ownership and the balance are read from the progress
 * store each time they are needed.
 */
#include "menus/shopping_panel_script.h"

#include "keys/store_keys.h"
#include "menus/plane_catalogue.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"

namespace {
void setText(eng::Text* text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

ShoppingPanelScript::ShoppingPanelScript() : PricesPlane(plane_catalogue::kPrices.begin(), plane_catalogue::kPrices.end()) {}

void ShoppingPanelScript::start() {
    // With no offer yet, a purchase before the first update does nothing.
    Count = -1;
    showBalance();
}

void ShoppingPanelScript::update() {
    Count = cheapestNotOwned();
    const bool offering = Count >= 0;
    setText(PlaneNameLabel, offering ? plane_catalogue::kNames[Count] : "ALL PLANES OWNED");
    setText(PriceTag, offering ? std::to_string(PricesPlane[Count]) + " ITEMS" : "");
    // With Count at -1 no index matches, so every model is hidden.
    for (int i = 0; i < static_cast<int>(ShopPlaneModels.size()); ++i)
        if (ShopPlaneModels[i]) ShopPlaneModels[i]->setActive(i == Count);
}

// The search starts at index 1, so plane 0 is never offered. Only the exact text "true" counts as
// owned; a key with any other value leaves the plane for sale.
int ShoppingPanelScript::cheapestNotOwned() const {
    const eng::ProgressStore& store = engine().store();
    // Prices rise with the plane number: the first plane not owned is the cheapest.
    for (int i = 1; i < plane_catalogue::kPlaneCount; ++i)
        if (store.getString(plane_catalogue::availableKey(i)) != "true") return i;
    return -1;
}

void ShoppingPanelScript::BuythisPlane() {
    if (Count < 0 || Count >= static_cast<int>(PricesPlane.size()) || Count >= plane_catalogue::kPlaneCount) return;
    eng::ProgressStore& store = engine().store();
    const int price = PricesPlane[Count];
    // At a price of 50 a balance of 50 is refused and 51 leaves 1, so a sale never brings the
    // balance down to zero.
    if (store.getInt(keys::EarnedItems) <= price) return;  // strictly more items than the price
    store.setString(plane_catalogue::availableKey(Count), "true");
    store.setInt(keys::PlanesBought, eng::saturatingAdd(store.getInt(keys::PlanesBought), 1));
    // The price is widened to 64 bits before the minus, so negating it cannot overflow an int.
    store.setInt(keys::EarnedItems, eng::saturatingAdd(store.getInt(keys::EarnedItems), -static_cast<std::int64_t>(price)));
    showBalance();
    store.save();
}

void ShoppingPanelScript::showBalance() { setText(EarnedCoins, " : " + std::to_string(engine().store().getInt(keys::EarnedItems))); }

EXPORT_COMPONENT(ShoppingPanelScript, [](eng::TypeBuilder<ShoppingPanelScript>& t) {
    t.field("EarnedCoins", &ShoppingPanelScript::EarnedCoins);
    t.field("PriceTag", &ShoppingPanelScript::PriceTag);
    t.field("PlaneNameLabel", &ShoppingPanelScript::PlaneNameLabel);
    t.field("ShopPlaneModels", &ShoppingPanelScript::ShopPlaneModels);
    t.field("Count", &ShoppingPanelScript::Count);
    t.operation("BuythisPlane", &ShoppingPanelScript::BuythisPlane);
    t.operation("NextPlane", &ShoppingPanelScript::NextPlane);
    t.operation("PreviousPlane", &ShoppingPanelScript::PreviousPlane);
});
