// What the level tiles of the level selection show: for every level, the
// most stars won and the best finishing time, written when the level is won
// beside the game's own keys (whose meaning stays as it is: "BestTimeL1" ..
// "BestTimeL20" keep their rules and their bonus).
//
// Store keys: "LevelStars1" .. "LevelStars24", the most stars a win of that
// level has shown (as the success dialog counts them, 1 to 3; absent reads
// 0: never won); "LevelBest1" .. "LevelBest24", the best winning time in
// whole seconds (absent reads 0: no record).
#pragma once

#include <string>

#include "platform/core/component.h"

class LevelRecord : public eng::Component {
public:
    static std::string starsKey(int level);  // "LevelStars" and the number
    static std::string bestKey(int level);   // "LevelBest" and the number
    static constexpr int kLevelCount = 24;

    void update() override;  // once the level is won: the stars and the time, saved

private:
    bool recorded_ = false;
};
