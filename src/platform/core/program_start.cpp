/*
 * Keeps reset callbacks in registration order and runs them on demand.
 */
#include "platform/core/program_start.h"

#include <vector>

namespace eng {

namespace {
std::vector<std::function<void()>>& resets() {
    // Built on first use, so registrations during static initialisation find it ready.
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

bool addProgramStartReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void resetProgramState() {
    for (const auto& reset : resets()) reset();
}

}  // namespace eng
