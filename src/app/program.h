// The program around the engine: builds the engine from the command line,
// then runs the game or a script, in a window or headless.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

// Runs what the options ask for; returns the process exit code (0 fine,
// 1 a script failed, 2 bad options or a scene that cannot load).
int runProgram(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
