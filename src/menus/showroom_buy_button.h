// The buy panel's button, dimmed while the coin balance is short of the
// shown car's price, with the panel's caption saying so. The shop refuses
// such a purchase without a word; this lets the player see why first.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class ShowroomBuyButton : public eng::Component {
public:
    eng::Button* button = nullptr;           // the buy button
    eng::Text* caption = nullptr;            // the panel's caption
    std::string ownText = "NOT OWNED YET";   // caption while the balance reaches the price
    std::string shortText = "NEED MORE COINS";

    void update() override;
};
