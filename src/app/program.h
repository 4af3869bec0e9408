// The program around the engine: builds the engine from the command line,
// then runs the game or a script, in a window or headless.
#pragma once

#include <iosfwd>
#include <memory>

#include "app/command_line.h"

namespace eng {
class Engine;
}

namespace app {

// The engine the options ask for, with the player's settings applied and the
// store set up for --level; `scene` is the build index to start with (-1: a
// script picks it). Null (and a message on err) for bad options.
std::unique_ptr<eng::Engine> prepareProgram(const CommandLine& options, std::ostream& err, int& scene);

// Runs what the options ask for; returns the process exit code (0 fine,
// 1 a script failed, 2 bad options or a scene that cannot load).
int runProgram(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
