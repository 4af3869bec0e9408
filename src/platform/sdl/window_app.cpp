#include "platform/sdl/window_app.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/game_window.h"

namespace eng::sdl {

namespace {
constexpr float kMaxFrameTime = 0.1f;  // a long stall (loading, a debugger) is not a leap in the game
constexpr float kFirstFrameTime = 1.0f / 60.0f;
constexpr int kVideoStartTries = 3;
constexpr Uint32 kVideoRetryMillis = 200;
}  // namespace

bool startVideo(std::uint32_t subsystems) {
    // Unless someone names a driver, only a real display will do: when the
    // display cannot be reached SDL would otherwise fall back to its
    // offscreen driver, whose window nobody sees (and whose frames the
    // window tests cannot read from the X server).
#ifndef __EMSCRIPTEN__  // a page has its canvas, SDL's one driver there
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
#endif
    // A display server that is busy (a loaded machine, a virtual one just
    // started) can refuse a connection for a moment: a few tries, briefly apart.
    for (int attempt = 0;; ++attempt) {
        if (SDL_InitSubSystem(subsystems) == 0) return true;
        if (attempt == kVideoStartTries - 1) return false;
        SDL_Delay(kVideoRetryMillis);
    }
}

bool displayAvailable(bool keepConnected) {
#ifdef __EMSCRIPTEN__
    (void)keepConnected;
    return true;  // the page's canvas
#endif
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    // The variable may name a display that is gone: try to reach it.
    if (!startVideo(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver && (std::string(driver) == "x11" || std::string(driver) == "wayland");
    // Connecting again costs tens of milliseconds of the start.
    if (!real || !keepConnected) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

int runWindowed(Engine& engine, const WindowOptions& options, const std::function<bool(Engine&)>& beforeFrame) {
    GameWindow window(engine);
    if (!window.open(options)) return 3;
    engine.time().setFrameRateCap(options.fpsCap);
    FramePacer pacer;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    while (!engine.quitRequested() && (options.frames < 0 || frames < options.frames)) {
        if (!window.pumpEvents()) break;
        if (beforeFrame && !beforeFrame(engine)) break;
        if (engine.quitRequested()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        if (frames == 0) dt = kFirstFrameTime;
        if (options.fixedDeltaTime > 0) dt = options.fixedDeltaTime;
        window.frame(std::clamp(dt, 0.0f, kMaxFrameTime));
        ++frames;
        // A display that paces the swaps needs no cap; the settings may change it at any frame.
        pacer.setRate(window.displayPaces() ? 0 : engine.time().frameRateCap());
        pacer.waitForNextFrame();
    }
    int code = engine.exitCode();
    if (!options.screenshot.empty() && !window.screenshot(options.screenshot)) code = std::max(code, 1);
    window.close();
    return code;
}

bool saveScreenshot(Engine& engine, const std::string& file) {
    auto* window = dynamic_cast<GameWindow*>(engine.frameBackend());
    if (!window) {
        engine.log().error("screenshot " + file + ": no window is open");
        return false;
    }
    return window->screenshot(file);
}

}  // namespace eng::sdl
