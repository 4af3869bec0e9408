// The coins counting up into the balance on the success dialog: the
// balance text (StarsAndRewards writes the new balance there at once) is
// drawn counting from the balance the level began with up to the new one
// over `seconds`, then shows as written. The text itself always holds the
// new balance; only what is drawn counts. Sits on the balance's Text.
#pragma once

#include "platform/core/component.h"

namespace eng {
class Text;
}

class CoinCountUp : public eng::Component {
public:
    eng::Text* From = nullptr;  // designer setting: the display's coin label, which shows the balance the level began with
    float seconds = 1.0f;       // designer setting: the count's length

    int shown = -1;             // the number drawn this frame; -1 once the count is over

    void start() override;      // takes the two balances and hides the text while it counts
    void update() override;
    void onGUI() override;      // the count
    void onDisable() override;  // the text shows as written again

private:
    int from_ = 0, to_ = 0;
    float since_ = 0;
    eng::Text* text_ = nullptr;
};
