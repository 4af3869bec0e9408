// Class-level fields start a program with fixed values. Each such field
// registers how to reset itself (CLASS_FIELD and its kin, class_field.h),
// so tests can begin a fresh program in the same process.
#pragma once

#include <functional>

namespace eng {

bool addProgramStartReset(std::function<void()> reset);  // remembered for resetProgramState()
void resetProgramState();                                 // every class-level field back to its start value

}  // namespace eng
