// The game's window: SDL2 window and OpenGL 3.3 core context, the GL
// renderer, Dear ImGui, and the windowed services (overlay, audio, device)
// put into the engine while the window is open. It is the engine's frame
// backend: it draws the scenes after the late ticks and brackets the
// overlay events with an ImGui frame.
//
// One frame: pumpEvents (SDL events into the engine's input) -> the
// caller's hook -> frame(dt) (buttons, Engine::runFrame, present, swap).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/render_list.h"
#include "platform/sdl/window_app.h"

namespace eng::sdl {

class SdlInput;
class UiPainter;

// The quality a window starts at when nobody chose one (no --quality, no
// saved choice): Medium (2) on a software rasteriser such as llvmpipe, Ultra
// (5) on a graphics card. `glRenderer` is GL_RENDERER's text.
int startQualityFor(const std::string& glRenderer);

class GameWindow : public FrameBackend {
public:
    explicit GameWindow(Engine& engine);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool open(const WindowOptions& options);  // false (and a log line) when no window or GL 3.3 context
    void close();                             // gives the engine its headless services back
    bool pumpEvents();                        // false once the window was closed
    void frame(float deltaTime);              // one engine frame, drawn and shown
    bool screenshot(const std::string& file); // PNG of the last shown frame

    int width() const { return width_; }      // drawable size in pixels
    int height() const { return height_; }
    const RenderStats& stats() const { return renderer_.stats(); }
    const RenderQuality& quality() const { return renderer_.quality(); }

    // FrameBackend
    void render(Engine& engine) override;
    void beginOverlay(Engine& engine) override;
    void endOverlay(Engine& engine) override;

private:
    void toggleFullscreen();
    void drawStatistics();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool imguiReady_ = false;
    bool videoStarted_ = false;
    GlRenderer renderer_;
    AdOverlay adOverlay_;                     // the stand-in ad networks' banners and full-screen ads
    RenderList list_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<SdlInput> input_;
    std::uint64_t qualityVersion_ = ~0ull;
    int width_ = 0, height_ = 0;
    float lastDelta_ = 1.0f / 60.0f;
    bool showStatistics_ = false;
    std::vector<float> recentFrames_;         // seconds, for the statistics line
};

}  // namespace eng::sdl
