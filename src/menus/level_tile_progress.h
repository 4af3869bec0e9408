// The level tiles' progress: on the screen's first frame, every unlocked
// level's tile shows the stars its wins have earned (three star marks,
// gold for those won) and its best time under them; a locked tile, or a
// level never won, shows empty star marks and no time. The tiles are the
// LevelSelector's buttons on the same object; each has a "Progress" child
// with "Star1" .. "Star3" images and a "Best" text.
#pragma once

#include "platform/core/component.h"

class LevelTileProgress : public eng::Component {
public:
    void start() override;
};
