/*
 * Lists each input module with the flag it had before set() first touched it, and restore() writes
 * those flags back and empties the list.
 */
#include "menus/navigation_switch.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/standalone_input_module.h"

void NavigationSwitch::set(eng::Engine& engine, bool on) {
    for (eng::StandaloneInputModule* m : engine.findObjectsOfType<eng::StandaloneInputModule>(true)) {
        const bool known = std::any_of(saved_.begin(), saved_.end(), [m](const auto& s) { return s.first == m; });
        // Must come before the write below: after set(true) and then set(false), the list still
        // holds the original flag.
        if (!known) saved_.emplace_back(m, m->keyboardNavigation);
        m->keyboardNavigation = on;
    }
}

void NavigationSwitch::restore() {
    // A module whose scene has gone since is no longer among the live ones.
    if (!saved_.empty() && eng::Engine::exists()) {
        // Saved pointers are only compared until one is found live.
        const auto live = eng::Engine::current().findObjectsOfType<eng::StandaloneInputModule>(true);
        for (auto& [module, was] : saved_)
            if (std::find(live.begin(), live.end(), module) != live.end()) module->keyboardNavigation = was;
    }
    saved_.clear();
}
