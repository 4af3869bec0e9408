// Every input that ever upset the script fuzz target, run the way the
// target runs it: against the probe scene without frames. Each must end
// with the summary line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/text_file.h"

namespace {

namespace fs = std::filesystem;

TEST(ScriptFuzzFindings, EachRunsToItsSummaryLine) {
    const fs::path findings = fs::path(PARKING_TEST_DIR) / "fixtures" / "fuzz" / "script";
    ASSERT_TRUE(fs::is_directory(findings));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(findings))
        if (entry.is_regular_file() && entry.path().extension() == ".script") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    eng::Engine engine;
    engine.log().setConsole(false);
    engine.loadSceneFile(PARKING_TEST_DIR "/fixtures/scripts/probe_scene.json");
    for (const fs::path& finding : files) {
        std::string text, error;
        ASSERT_TRUE(eng::readTextFile(finding, 1024 * 1024, text, error)) << finding << ": " << error;
        std::ostringstream out;
        app::ScriptRunner runner(engine, out);
        runner.loadText(text, PARKING_TEST_DIR "/fixtures/scripts");
        runner.finishWithoutFrames("fuzzing runs no frames");
        runner.printSummary();
        EXPECT_NE(out.str().find(" passed, "), std::string::npos) << finding;
    }
}

}  // namespace
