// Fuzz target: one input is an automation script, tokenised and run line by
// line against the script runner's probe scene without frames (a line
// that needs frames is an error, as after the game has quit). Any outcome
// but results and a summary is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string_view>

#include "app/script_runner.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"

namespace {

// Swallows the results.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

struct Workspace {
    std::unique_ptr<eng::Engine> engine;
    NullBuffer sink;
    std::ostream out{&sink};

    Workspace() {
        engine = std::make_unique<eng::Engine>();  // progress kept in memory only
        engine->log().setConsole(false);
        engine->loadSceneFile(PARKING_TEST_DIR "/fixtures/scripts/probe_scene.json");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace space;
    app::ScriptRunner runner(*space.engine, space.out);
    runner.loadText(std::string_view(reinterpret_cast<const char*>(data), size), PARKING_TEST_DIR "/fixtures/scripts");
    runner.finishWithoutFrames("fuzzing runs no frames");
    runner.printSummary();
    return 0;
}
