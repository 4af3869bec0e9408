/*
 * Compares the coin balance with the shown vehicle's price every frame, so a change of either
 * reaches the button and caption without a call from elsewhere.
 */
#include "menus/showroom_buy_button.h"

#include "keys/store_keys.h"
#include "menus/vehicle_selection.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void ShowroomBuyButton::update() {
    const int index = VehicleSelection::CurrentVehicle;
    // Guards the price lookup below; with no valid vehicle the button and caption keep their last
    // state.
    if (index < 0 || index >= VehicleSelection::kVehicleCount) return;
    // A balance equal to the price is enough.
    const bool affordable = engine().store().getInt(keys::EarnedCoins) >= VehicleSelection::kPrices[index];
    if (button) button->interactable = affordable;
    if (caption) caption->text = affordable ? ownText : shortText;
}

EXPORT_COMPONENT(ShowroomBuyButton, [](eng::TypeBuilder<ShowroomBuyButton>& t) {
    t.field("button", &ShowroomBuyButton::button);
    t.field("caption", &ShowroomBuyButton::caption);
    t.field("ownText", &ShowroomBuyButton::ownText);
    t.field("shortText", &ShowroomBuyButton::shortText);
});
