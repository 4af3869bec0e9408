// The command line's recorded runs: --record FILE writes the level's run
// once it has ended (or when the program stops), --replay FILE plays one
// back in the gameplay scene, headless or in a window, and says whether it
// reached the recorded end. Both print the run's end in the same line.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace eng {
class Engine;
}

namespace app {

struct CommandLine;

// Writes the active level's run to the file when one is there and not yet
// written; true once written. With `evenUnfinished`, a run that has not ended is written too.
bool writeRecordedRun(eng::Engine& engine, const std::filesystem::path& file, bool evenUnfinished, std::ostream& out,
                      std::ostream& err);

// --replay: 0 when the replay ends as recorded, 1 when it does not, 2 for
// a file that cannot be read, 4 for a run this build refuses to play.
int runReplay(const CommandLine& options, eng::Engine& engine, bool windowed, std::ostream& out, std::ostream& err);

}  // namespace app
