// Switches the keyboard's button navigation of every input module in the
// loaded scenes on or off for a while, and puts each back as it was. The
// settings panel turns it on over the gameplay scene (where the arrow keys
// otherwise drive); the rebind screen turns it off while it waits for a key.
#pragma once

#include <utility>
#include <vector>

namespace eng {
class Engine;
class StandaloneInputModule;
}  // namespace eng

class NavigationSwitch {
public:
    void set(eng::Engine& engine, bool on);  // remembers how each module was, the first time only
    void restore();                          // every module as it was before the first set
    bool active() const { return !saved_.empty(); }

private:
    std::vector<std::pair<eng::StandaloneInputModule*, bool>> saved_;
};
