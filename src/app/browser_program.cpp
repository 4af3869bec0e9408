/*
 * Puts one BrowserRun on the heap and drives its engine in one of three ways: by a script, by the
 * autoplay driver, or as a plain game. Each way hands the browser loop two callbacks, one for a
 * frame and one for the end of the run, and both reach the run by reference. The end callback
 * folds the loop's code and the run's own result into the single code the page receives. All of
 * this compiles only under Emscripten.
 */
#include "app/browser_program.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>

#include "app/autoplay.h"
#include "app/program.h"
#include "app/script_runner.h"
#include "platform/core/engine.h"
#include "platform/sdl/browser_loop.h"
#include "platform/sdl/window_app.h"

namespace app {

namespace {

// Everything the frames use, kept until the page closes: the browser calls
// each frame after startProgramInBrowser has returned.
struct BrowserRun {
    CommandLine options;
    std::unique_ptr<eng::Engine> engine;
    eng::sdl::WindowOptions window;
    std::optional<ScriptRunner> runner;
    std::optional<Autoplay> driver;
    // Negative means no scene was chosen; startScript then loads none before its first step.
    int scene = -1;
    bool started = false;  // the first frame hook ran
};

void tellPage(int code) {
    // A page that defines no parkingEnded hook is skipped without an error.
    EM_ASM({ if (Module.parkingEnded) Module.parkingEnded($0); }, code);
}

eng::sdl::WindowOptions windowOptionsOf(const CommandLine& o) {
    eng::sdl::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.frames = o.frames.value_or(-1);
    w.openUrls = !o.script;
    w.readableFrames = o.script.has_value();  // the script's screenshots read the frames back
    return w;
}

bool startScript(BrowserRun& run, std::ostream& out, std::ostream& err) {
    // Built inside the run, not as a local, because the callbacks still use the runner after this
    // function has returned.
    ScriptRunner& runner = run.runner.emplace(*run.engine, out);
    runner.setFrameTime(1.0f / static_cast<float>(run.options.fps));
    if (std::string error; !runner.loadFile(*run.options.script, &error)) {
        err << "parking: " << error << '\n';
        return false;
    }
    if (run.scene >= 0 && !run.engine->loadSceneNow(run.scene)) return false;
    run.window.fixedDeltaTime = runner.frameTime();
    return eng::sdl::startWindowedInBrowser(
        *run.engine, run.window,
        [&run](eng::Engine& e) {
            // Done on the first frame because the screenshot hook needs the engine the loop passes
            // in.
            if (!run.started) {
                run.started = true;
                run.runner->setWindowed([&e](const std::string& file) {
                    if (!eng::sdl::saveScreenshot(e, file)) return false;
                    // The page takes the browser's own picture of the canvas too.
                    EM_ASM({ if (Module.parkingScreenshot) Module.parkingScreenshot(UTF8ToString($0)); }, file.c_str());
                    return true;
                });
            }
            const bool more = run.runner->next();
            // Copied again after each step, so the window's frame time follows the runner's.
            run.window.fixedDeltaTime = run.runner->frameTime();
            return more;
        },
        [&run](int code) {
            ScriptRunner& r = *run.runner;
            // The loop can end before the script does; the runner must be finished with a reason
            // before its summary is printed.
            if (!r.finished()) r.finishWithoutFrames(run.engine->quitRequested() ? "the game has quit" : "the window was closed");
            r.printSummary();
            tellPage(r.exitCode() != 0 ? r.exitCode() : code);
        });
}

bool startAutoplay(BrowserRun& run, std::ostream& out) {
    run.driver.emplace(*run.engine, out);
    return eng::sdl::startWindowedInBrowser(
        *run.engine, run.window,
        [&run](eng::Engine& e) {
            if (!run.started) {
                run.started = true;
                // The first frame only loads the scene, so beforeFrame first looks at the level on
                // the second.
                return e.loadSceneNow(run.scene);
            }
            return run.driver->beforeFrame();
        },
        [&run](int code) {
            run.driver->giveUp(run.engine->quitRequested() ? "the game has quit" : "the window was closed");
            const bool won = run.driver->outcome().result == AutoplayResult::Won;
            // An error code from the loop comes first; otherwise only a won level gives 0.
            tellPage(code != 0 ? code : (won ? 0 : 1));
        });
}

bool startGame(BrowserRun& run) {
    return eng::sdl::startWindowedInBrowser(
        *run.engine, run.window,
        [&run](eng::Engine& e) {
            if (run.started) return true;
            run.started = true;
            return e.loadSceneNow(run.scene);
        },
        [&run](int code) { tellPage(std::max(code, run.engine->exitCode())); });
}

}  // namespace

int startProgramInBrowser(const CommandLine& o, std::ostream& out, std::ostream& err) {
    auto run = std::make_unique<BrowserRun>();
    run->options = o;
    run->engine = prepareProgram(run->options, err, run->scene);
    if (!run->engine) return 2;
    run->window = windowOptionsOf(run->options);
    const bool started = run->options.script ? startScript(*run, out, err)
                         : run->options.autoplay ? startAutoplay(*run, out)
                                                 : startGame(*run);
    if (!started) return run->options.script && run->runner && !run->started ? 2 : 3;
    // Without this the unique_ptr would destroy the run on return and leave the callbacks with
    // dangling references.
    run.release();  // the frames own it now, for the page's lifetime
    return 0;
}

}  // namespace app
#endif
