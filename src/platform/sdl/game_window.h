// The game's window: SDL2 window and OpenGL 3.3 core context, the GL
// renderer, Dear ImGui, and the windowed services (overlay, audio, device)
// put into the engine while the window is open. It is the engine's frame
// backend: it draws the scenes after the late ticks and brackets the
// overlay events with an ImGui frame.
//
// One frame: pumpEvents (SDL events into the engine's input) -> the
// caller's hook -> frame(dt) (buttons, Engine::runFrame, present, swap).
// On a software rasteriser the swap is the presenter's, on its own thread,
// while the next frame is issued (see FramePresenter).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/render/auto_quality.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/render_list.h"
#include "platform/sdl/window_app.h"

namespace eng::sdl {

class SdlInput;
class UiPainter;
}  // namespace eng::sdl
struct ImDrawData;
namespace eng::sdl {

// The quality a window starts at when nobody chose one (no --quality, no
// saved choice): Medium (2) on a software rasteriser such as llvmpipe, Ultra
// (5) on a graphics card. `glRenderer` is GL_RENDERER's text.
int startQualityFor(const std::string& glRenderer);

// How many raster threads llvmpipe gets on a machine with `cores` cores:
// three quarters of them (at least 1, at most llvmpipe's 16). Its own
// default, one per core, leaves the main thread, the presenter and the X
// server to fight the raster threads for a core. On a 15-core machine, with
// the presenter, 11 and 14 threads draw quality 2 alike (Ultra, with more
// raster work, about 10 % faster with 14); 6 or 8 lose a quarter.
int rasteriserThreadsFor(unsigned cores);
// Sets LP_NUM_THREADS to that for this machine unless the player set it;
// only llvmpipe reads it. GameWindow::open calls it before the driver loads.
void chooseRasteriserThreads();

class GameWindow : public FrameBackend {  // the windowed game: an SDL window with a GL 3.3 context, ImGui, SDL input and audio around the engine
public:
    explicit GameWindow(Engine& engine);  // opens nothing yet: see open()
    ~GameWindow() override;  // closes the window if still open
    GameWindow(const GameWindow&) = delete;  // owns the window and the GL context: never copied
    GameWindow& operator=(const GameWindow&) = delete;  // nor assigned

    bool open(const WindowOptions& options);  // false (and a log line) when no window or GL 3.3 context
    void close();                             // gives the engine its headless services back
    bool pumpEvents();                        // false once the window was closed
    void frame(float deltaTime);              // one engine frame, drawn and shown
    bool screenshot(const std::string& file); // PNG of the last shown frame
    void waitUntilShown();                    // returns once the last frame is on the window

    SDL_Window* sdlWindow() const { return window_; }  // null until open()
    bool displayPaces() const { return displayPaces_; }  // swaps wait for the display's refresh (vsync took)
    int width() const { return width_; }      // drawable size in pixels
    int height() const { return height_; }  // drawable size in pixels
    const RenderStats& stats() const { return renderer_.stats(); }  // what the last frame cost
    const RenderQuality& quality() const { return renderer_.quality(); }  // what the renderer draws with now

    // FrameBackend
    void render(Engine& engine) override;  // the world through every camera into the scene target
    void beginOverlay(Engine& engine) override;  // starts the ImGui frame that onGUI draws into
    void endOverlay(Engine& engine) override;  // ads, statistics and the saving notice on top, then presents

private:
    // The phases of open(), in order; a false leaves the cleaning up to close().
    bool openContext(const WindowOptions& options);  // SDL's video, the window and its GL 3.3 core context
    bool startRenderer(bool vsync);  // the GL renderer, and the presenter on a software rasteriser
    void startImGui();               // Dear ImGui's context, its GL backend, the painter's fonts and icons
    void serveEngine(const WindowOptions& options);  // the window's input, overlay, audio and device into the engine
    void toggleFullscreen();  // F11: desktop full screen and back
    void drawStatistics();  // F3: frame times and render statistics in a corner
    void followFrameTimes();  // with auto quality on, this frame's time to the controller and its choice to the engine

    Engine& engine_;  // the engine it runs
    SDL_Window* window_ = nullptr;  // null until open()
    SDL_GLContext context_ = nullptr;  // the GL 3.3 core context of window_
    bool imguiReady_ = false;  // ImGui and its backends are set up
    bool displayPaces_ = false;  // see displayPaces()
    bool videoStarted_ = false;  // this window started SDL's video subsystem and stops it on close
    GlRenderer renderer_;  // draws the world
    FramePresenter presenter_;  // shows the frames from a thread of its own, on a software rasteriser
    AdOverlay adOverlay_;                     // the stand-in ad networks' banners and full-screen ads
    RenderList list_;  // the world as gathered for this frame
    std::unique_ptr<UiPainter> painter_;  // icons and fonts for the overlay; made once the context exists
    std::unique_ptr<SdlInput> input_;  // feeds the engine's input from SDL events
    std::uint64_t qualityVersion_ = ~0ull;  // the quality the renderer was last given; ~0: none yet
    int width_ = 0, height_ = 0;  // drawable size in pixels
    float lastDelta_ = 1.0f / 60.0f;  // the last frame's time, for ImGui
    bool showStatistics_ = false;  // F3 switches the statistics panel
    std::vector<float> recentFrames_;         // seconds, for the statistics line
    std::optional<AutoQuality> autoQuality_;  // while the engine's auto quality is on
    Uint64 lastFrameAt_ = 0;  // performance counter at the end of the last frame; 0: none yet
    std::uint64_t fontsBaked_ = 0;  // font bakes so far: a new bake draws the overlay again
};

// A digest of everything an overlay's draw data would draw; `salt` changes
// it for the same data (the font texture was baked again).
std::uint64_t overlayDigest(const ImDrawData& data, std::uint64_t salt);

}  // namespace eng::sdl
