// The window's frame loop in a web page. A page may not loop: the browser
// calls the game once per animation frame instead, so starting the loop
// returns at once, and what runWindowed does after its loop (the last
// screenshot, closing the window) happens when the run ends, followed by
// the caller's `ended`.
//
// Everything a frame touches (the engine, the options, what the hooks
// capture) must outlive the call: the caller keeps it on the heap.
#pragma once

#include <functional>

#include "platform/sdl/window_app.h"

namespace eng::sdl {

// Opens the window on the page's canvas and schedules the frames; false
// (and a log line) when no window opens. `options` is read every frame, as
// runWindowed reads it. `ended` gets the run's exit code once.
bool startWindowedInBrowser(Engine& engine, const WindowOptions& options, std::function<bool(Engine&)> beforeFrame,
                            std::function<void(int)> ended);

}  // namespace eng::sdl
