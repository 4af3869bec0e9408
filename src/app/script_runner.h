// The automation script runner: a line-based script that drives the real
// game between frames (load scenes, advance time, press buttons, touch,
// drive, set up state) and checks what happened (expect ...). The README
// lists every command.
//
// Headless, run() owns the frame loop. A windowed backend owns its loop
// instead and calls next() before each frame.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Engine;
}

namespace app {

struct ScriptSummary {
    int passed = 0;   // expectations that held
    int failed = 0;   // expectations that did not
    int errors = 0;   // lines that could not be run
    int skipped = 0;  // lines this backend cannot run (a screenshot when headless)
    bool ok() const { return failed == 0 && errors == 0; }
};

class ScriptRunner {
public:
    ScriptRunner(eng::Engine& engine, std::ostream& out);  // results are written to out
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Loading. Relative paths in a script (scene file ...) start at baseDir,
    // for a file its folder.
    // False when it cannot be read: the message goes to `error` when given, else to the results.
    bool loadFile(const std::filesystem::path& file, std::string* error = nullptr);
    void loadText(std::string_view text, std::filesystem::path baseDir = {});

    void setFrameTime(float seconds);  // headless frame time; the fps command changes it too
    float frameTime() const;
    // Runs under the windowed backend: it paces the frames and feeds the
    // widgets itself; screenshots go through the given function.
    void setWindowed(std::function<bool(const std::string& file)> screenshot);

    // Headless: the whole script with its frames, then the summary line.
    ScriptSummary run();

    // For a backend with its own frame loop: runs lines until the script
    // needs a frame. True: run one frame now; false: the script has ended.
    bool next();
    // Runs what is left with no more frames (the window closed, the game
    // quit): a line that needs a frame is an error giving the reason.
    void finishWithoutFrames(const std::string& reason);
    bool finished() const;

    const ScriptSummary& summary() const;
    void printSummary();  // "N passed, M failed", and any errors and skips
    int exitCode() const { return summary().ok() ? 0 : 1; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
