// The autoplay driver: plays the loaded level the way a player would, with
// the real vehicle and the real buttons. It follows the level's route
// (DriveRoute) forwards with closed-loop steering and speed control, stops,
// selects reverse and backs along the last leg into the parking box, holds
// the handbrake, presses the park-gear button and waits for the result.
//
// The frame loop calls beforeFrame() before each frame; the driver only
// sets the drive input and presses buttons, so the game runs exactly as it
// does for a player.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace eng {
class Engine;
}

namespace app {

enum class AutoplayResult {
    Running,
    Won,       // the level was won
    Lost,      // the chances ran out
    Stranded,  // the driver could not finish: no route, stuck, parked outside the box, out of time
};

// How the driver works the controls: the drive input's analog values, or
// the driving keys, pressed and let go a person's reaction time after it
// sees what the car does.
enum class AutoplayDriver { Analog, Keys };

struct AutoplayOutcome {
    AutoplayResult result = AutoplayResult::Running;
    int level = 0;
    std::string vehicle;   // the vehicle's object name
    float seconds = 0;     // the level clock when the driver finished
    int chances = 0;       // chances left
    int coinsEarned = 0;   // coins this level paid
    int coinsTotal = 0;    // the coin balance afterwards
    std::string notKept;   // why none of it is kept on disk (the store's notice for the player); "" when saving works
    std::string reason;    // why the driver was stranded

    std::string describe() const;  // one line: "won level 1 with Player_odi in 0:24, ..."
};

class Autoplay {
public:
    static constexpr double kTimeLimitSeconds = 300;  // game time before the driver gives up

    // Progress lines go to progress.
    Autoplay(eng::Engine& engine, std::ostream& progress, AutoplayDriver driver = AutoplayDriver::Analog);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Looks at the level and sets the controls for the coming frame; false
    // once the outcome is known (the controls are then released).
    bool beforeFrame();
    void giveUp(const std::string& why);  // ends the run as stranded (the window closed, frames ran out)

    const AutoplayOutcome& outcome() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
