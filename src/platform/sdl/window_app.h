// The windowed game: an SDL2 window with an OpenGL 3.3 renderer, Dear ImGui
// widgets and overlay, SDL audio, mouse, touch, keyboard and gamepad.
//
// Supports: resizable window, F11 full screen, F3 frame statistics, vsync
// switch, a frame-rate cap where the display does not pace the frames,
// screenshots, the six quality levels. Falls back to silence when
// there is no audio device. The measured frame time is capped at 0.1 s.
//
// Does not support: more than one window; device tilt (only scripts set the
// accelerometer); key remapping; image, mesh or sound files (icons, meshes
// and sounds are generated); drawing without OpenGL 3.3.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class Engine;
}

namespace eng::sdl {

// How the windowed run starts and ends; the command line fills it.
struct WindowOptions {
    int width = 1280;           // window size in pixels
    int height = 720;           // the same; each side at least 64
    bool vsync = true;          // swap with the display (a driver may refuse: harmless)
    // Where the swaps do not wait for the display (no vsync, a virtual X
    // server, software GL), at most this many frames a second; 0: uncapped.
    // The engine's Time::frameRateCap starts at it and may change while the game runs.
    int fpsCap = 60;
    bool fullscreen = false;    // start in desktop full screen (F11 toggles it)
    int frames = -1;            // stop after this many frames; -1 runs until the player quits
    std::string screenshot;     // write a PNG of the last frame here, when not empty
    float fixedDeltaTime = 0;   // > 0: every frame advances the game by this much (tests); 0 measures the frame
    bool openUrls = true;       // false: the device logs addresses instead of opening a browser (tests)
    // Keep every shown frame readable for screenshots: one window-sized copy a
    // frame. Off (a player's run), the frame draws straight onto the window.
    bool readableFrames = true;
};

// An X11 or Wayland display can be opened. keepConnected: a reachable
// display stays connected (SDL's video stays started to the process's end)
// for the one window the program opens next, which then does not connect
// again. Only for one window: what a closed window leaves in SDL's event
// queue (its loss of focus) would reach the next one.
bool displayAvailable(bool keepConnected = false);

// Starts SDL's video (and any other subsystems asked for) on a real display
// only, never SDL's offscreen stand-in, trying again briefly when the
// display server refuses at first. False with SDL_GetError() saying why.
bool startVideo(std::uint32_t subsystems);

// Opens the window and runs the engine's frame loop in it until the player
// quits, the engine asks to, or the frame count is reached. beforeFrame runs
// before each frame (the script runner hooks in here); returning false ends
// the run. Returns the process exit code.
int runWindowed(Engine& engine, const WindowOptions& options,
                const std::function<bool(Engine&)>& beforeFrame = {});

// Writes a PNG of what the window shows now (the last finished frame). False
// (and a log line) on failure, or when no window is open.
bool saveScreenshot(Engine& engine, const std::string& file);

}  // namespace eng::sdl
