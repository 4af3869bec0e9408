// The program in a web page: what runProgram does in a window, with the
// frames on the browser's animation frames. Starting returns at once; the
// page hears the exit code through Module.parkingEnded(code) when the run
// ends (a script's summary line, the autoplay's outcome, the player quit).
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

// 0 once the run has started; 2 for bad options, 3 when no window opens.
int startProgramInBrowser(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
