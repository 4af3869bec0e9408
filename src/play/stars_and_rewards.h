// The reward on the success dialog. When the dialog first opens it pays
// 30 coins per chance left, shows the new balance, and reveals the stars
// the chances earn, one every half second, each with the award sound of
// the dialog's own audio source.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

class StarsAndRewards : public eng::Component {
public:
    static constexpr int kCoinsPerChance = 30;
    static constexpr float kStarInterval = 0.5f;  // seconds between two stars

    // Designer fields.
    std::vector<eng::SceneObject*> Stars;  // the star images, in the order they appear
    eng::Text* TotalCoins = nullptr;       // the coin balance after the award

    static int starCount(int chances);     // 1-2 -> 1, 3-4 -> 2, 5-6 -> 3, else 0

    void start() override;  // the award, then the stars one by one

private:
    eng::Routine StartStars();
};
