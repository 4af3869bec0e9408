// The parking game: docs/command-line.md lists the options, docs/scripting.md the script language.
#include <iostream>
#include <string>
#include <vector>

#include "app/browser_program.h"
#include "app/command_line.h"
#include "app/program.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::CommandLineResult parsed = app::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "parking: " << parsed.error << "\n(parking --help lists the options)\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::usage();
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The page calls the frames from here on; the runtime stays after main returns.
    return app::startProgramInBrowser(parsed.options, std::cout, std::cerr);
#else
    return app::runProgram(parsed.options, std::cout, std::cerr);
#endif
}
