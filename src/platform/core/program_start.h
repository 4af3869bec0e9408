// Class-level fields start a program with fixed values. Each such field
// registers how to reset itself, so tests can begin a fresh program in
// the same process.
//
//   int GamePlayController::Chances = 3;
//   PROGRAM_START(GamePlayController::Chances = 3);
#pragma once

#include <functional>

namespace eng {

bool addProgramStartReset(std::function<void()> reset);  // remembered for resetProgramState()
void resetProgramState();                                 // every class-level field back to its start value

}  // namespace eng

#define PROGRAM_START_CONCAT2(a, b) a##b
#define PROGRAM_START_CONCAT(a, b) PROGRAM_START_CONCAT2(a, b)
#define PROGRAM_START(...)                                                              \
    namespace {                                                                          \
    [[maybe_unused]] const bool PROGRAM_START_CONCAT(programStart_, __LINE__) =          \
        eng::addProgramStartReset([] { __VA_ARGS__; });                                  \
    }
