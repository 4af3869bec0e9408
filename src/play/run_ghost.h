// The ghost of the level's best run: while a level whose best winning run
// is kept is played, a see-through copy of the player's car drives that
// run's recorded track beside the player. It is drawn only: it has no body,
// no collider and no trigger, so nothing in the level feels it. At each
// checkpoint the timer shows the time ahead of (green, "-1.2") or behind
// (red, "+0.8") the best run there, right of the timer. The stored "GhostHidden" 1 hides both.
//
// It sits on the level's logic after the RunRecorder; a replay shows no ghost.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "play/run_record.h"

namespace eng {
class Material;
class SceneObject;
}  // namespace eng

class RunGhost : public eng::Component {
public:
    static constexpr float kSplitSeconds = 3;                      // a split stays on screen this long

    float opacity = 0.45f;  // designer field: how much of the ghost is seen

    RunGhost();
    ~RunGhost() override;

    eng::SceneObject* ghost() const { return ghost_; }  // null when no ghost drives
    const std::string& split() const { return split_; }  // the split shown now, "" when none

    void start() override;   // reads the kept best run and builds the ghost from the player's car
    void update() override;  // poses the ghost at the level clock; notes a new split
    void onGUI() override;   // the split under the timer

private:
    void buildGhost(const eng::SceneObject& car);
    void pose(float clock);
    void noteSplit();

    RunRecord best_;
    eng::SceneObject* ghost_ = nullptr;
    std::vector<std::unique_ptr<eng::Material>> materials_;  // the ghost's see-through copies of the car's
    std::size_t splitsSeen_ = 0;
    std::string split_;
    bool ahead_ = false;
    bool even_ = false;  // within a twentieth of a second
    double splitUntil_ = 0;  // unscaled time
};
