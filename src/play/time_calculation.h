// The level clock. It runs from the scene's start, stops only while the
// game is paused, and shows itself as minutes and seconds. The first tick
// that sees the level won records the time as the level's best when it
// beats the record (levels 1 to 20; the others keep no record), shows the
// finishing time on the success dialog, and pays 50 coins for beating a
// recorded best.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace eng {
class Text;
}

class TimeCalculation : public eng::Component {
public:
    static constexpr int kLastTimedLevel = 20;  // levels above this have no best-time key
    static constexpr int kRecordBonus = 50;     // coins for beating a recorded best time

    // Fields, in the order the designers see them.
    float TimeVal = 0;                      // seconds played in this level
    int TimeInt = 0;                        // TimeVal in whole seconds
    bool once = true;                       // the success step has not run yet
    int level = 0;                          // the level whose best time is kept
    eng::Text* CurrentTime = nullptr;       // the running clock
    eng::Text* ThisLevelsTime = nullptr;    // the finishing time, on the success dialog
    int BestTimeOfLevel = 0;                // the record read at the success step; 0: none

    static std::string clockText(int seconds);  // 9 -> "0:09", 65 -> "1:05", 3600 -> "60:00"
    static std::string bestTimeKey(int level);  // "BestTimeL" and the number

    void start() override;   // picks the level
    void update() override;  // the clock, then the success step once

private:
    void recordFinish();
};
