#include "platform/sdl/browser_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <memory>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/sdl/game_window.h"

namespace eng::sdl {

namespace {

constexpr float kMaxFrameTime = 0.1f;  // a background tab's pause is not a leap in the game
constexpr float kFirstFrameTime = 1.0f / 60.0f;

struct BrowserLoop {  // what the frames share, alive until the run ends
    BrowserLoop(Engine& e, const WindowOptions& o) : engine(e), options(o), window(e) {}
    Engine& engine;
    const WindowOptions& options;
    GameWindow window;
    std::function<bool(Engine&)> beforeFrame;
    std::function<void(int)> ended;
    Uint64 last = 0;
    int frames = 0;
};

BrowserLoop* running = nullptr;  // one window a page

void end(BrowserLoop& loop) {
    emscripten_cancel_main_loop();
    int code = loop.engine.exitCode();
    if (!loop.options.screenshot.empty() && !loop.window.screenshot(loop.options.screenshot)) code = std::max(code, 1);
    loop.window.close();
    const std::function<void(int)> ended = std::move(loop.ended);
    running = nullptr;
    delete &loop;
    if (ended) ended(code);
}

// One animation frame: the body of runWindowed's loop.
void frame(void* state) {
    BrowserLoop& loop = *static_cast<BrowserLoop*>(state);
    Engine& engine = loop.engine;
    const WindowOptions& options = loop.options;
    const bool go = !engine.quitRequested() && (options.frames < 0 || loop.frames < options.frames) &&
                    loop.window.pumpEvents() && (!loop.beforeFrame || loop.beforeFrame(engine)) && !engine.quitRequested();
    if (!go) {
        end(loop);
        return;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - loop.last) / static_cast<double>(SDL_GetPerformanceFrequency()));
    loop.last = now;
    if (loop.frames == 0) dt = kFirstFrameTime;
    if (options.fixedDeltaTime > 0) dt = options.fixedDeltaTime;
    loop.window.frame(std::clamp(dt, 0.0f, kMaxFrameTime));
    ++loop.frames;
    EM_ASM({ if (Module.parkingFrame) Module.parkingFrame(); });  // the page times the frames
}

}  // namespace

bool startWindowedInBrowser(Engine& engine, const WindowOptions& options, std::function<bool(Engine&)> beforeFrame,
                            std::function<void(int)> ended) {
    if (running) return false;
    auto loop = std::make_unique<BrowserLoop>(engine, options);
    if (!loop->window.open(options)) return false;
    loop->beforeFrame = std::move(beforeFrame);
    loop->ended = std::move(ended);
    loop->last = SDL_GetPerformanceCounter();
    running = loop.release();
    // 0 frames a second: on the browser's animation frame. The call returns
    // (no simulated endless loop), so no stack frame needs to stay alive.
    emscripten_set_main_loop_arg(frame, running, 0, 0);
    return true;
}

}  // namespace eng::sdl
#endif
