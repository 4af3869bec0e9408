// [SECTION] Opening and closing
// [SECTION] Events and frames
// [SECTION] Frame backend
// [SECTION] Screenshots
#include "platform/sdl/game_window.h"
#include "platform/sdl/saving_notice.h"
#include "platform/sdl/window_app.h"

#include "platform/sdl/gl_api.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <thread>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <stb_image_write.h>

#include "platform/device/device.h"
#include "platform/device/headless_device.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/ui/recording_overlay.h"
#include "platform/render/rendering.h"
#include "platform/sdk/outside_services.h"
#include "platform/sdl/imgui_overlay.h"
#include "platform/sdl/scene_gather.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/ui_painter.h"
#include "platform/sdl/widget_painter.h"
#include "platform/ui/key_navigation.h"
#include "platform/ui/ui_input.h"

namespace eng::sdl {

// [SECTION] Opening and closing

namespace {
// What the application is called stays the same whichever device serves it.
void carryIdentity(const Device& from, Device& to) {
    to.setApplicationIdentifier(from.applicationIdentifier());
    to.setProductName(from.productName());
    to.setAndroidApiLevel(from.androidApiLevel());
}
}  // namespace

GameWindow::GameWindow(Engine& engine) : engine_(engine) {}

GameWindow::~GameWindow() { close(); }

bool GameWindow::open(const WindowOptions& options) {
    chooseRasteriserThreads();
    if (!openContext(options) || !startRenderer(options.vsync)) {
        close();
        return false;
    }
    startImGui();
    serveEngine(options);
    return true;
}

bool GameWindow::openContext(const WindowOptions& options) {
    Log& log = engine_.log();
    // Gamepads are welcome but not needed: without them the window still opens.
    if (!startVideo(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) && !startVideo(SDL_INIT_VIDEO)) {
        log.error(std::string("no window: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlContextMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlContextProfile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // With readable frames the scene has its own depth buffer off screen;
    // without, the scene may draw straight onto the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.readableFrames ? 0 : 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;  // the canvas at the device's pixel ratio, sharp on phones
#endif
    window_ = SDL_CreateWindow(engine_.device().productName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(64, options.width), std::max(64, options.height), flags);
    if (!window_) {
        log.error(std::string("no window: ") + SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || !glContextIsRecentEnough()) {
        log.error(std::string("no OpenGL 3.3 core context: ") + (context_ ? "the driver is older" : SDL_GetError()));
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Under Xvfb the swap interval cannot be set: the frame loop's cap paces the frames there.
    const bool intervalSet = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0;
    displayPaces_ = options.vsync && intervalSet && SDL_GL_GetSwapInterval() != 0;

    renderer_.setReadableFrames(options.readableFrames);
    return true;
}

bool GameWindow::startRenderer(bool vsync) {
    std::string error;
    if (!renderer_.init(error)) {
        engine_.log().error("the renderer cannot start: " + error);
        return false;
    }
    // A software rasteriser draws a frame while the next is issued only when
    // another thread swaps: without a presenter the window still works, only slower.
    if (renderer_.softwareRasteriser() && FramePresenter::available()) {
        if (presenter_.start(window_, context_, vsync, error)) renderer_.setPresenter(&presenter_);
        else engine_.log().warning("frames are shown without a presenter thread: " + error);
    }
    return true;
}

void GameWindow::startImGui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui_ImplOpenGL3_Init(kOverlayGlslVersion);
    imguiReady_ = true;
    painter_ = std::make_unique<UiPainter>(engine_.resources(), engine_.log());
    painter_->fonts().rebuildIfNeeded();
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    painter_->createTextures();
}

void GameWindow::serveEngine(const WindowOptions& options) {
    Log& log = engine_.log();
    input_ = std::make_unique<SdlInput>(log);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    engine_.setScreenSize(width_, height_);
    engine_.setOverlay(std::make_unique<ImGuiOverlay>(*painter_, engine_.input()));
    engine_.setAudio(SdlAudio::open(log));
    SdlInput* pads = input_.get();
    auto device = std::make_unique<SdlDevice>(engine_, [pads] { pads->rumble(); }, options.openUrls);
    carryIdentity(engine_.device(), *device);
    engine_.setDevice(std::move(device));
    engine_.setFrameBackend(this);
    const std::string rendererName = glRendererName();
    log.info("window " + std::to_string(width_) + "x" + std::to_string(height_) + ", " + rendererName);
    engine_.outside().desktopAndroid().setGraphicsRenderer(rendererName);  // the API level the desktop reports follows it
    // The desktop's share function: the text goes to the clipboard (not in tests, which leave the desktop alone).
    if (options.openUrls) {
#ifdef __EMSCRIPTEN__
        // In a page: the browser's share sheet (Web Share) where it has one, else the clipboard (parking-page.js).
        engine_.outside().desktopShare().setClipboard([](const std::string& text) {
            EM_ASM({ if (Module.parkingShare) Module.parkingShare(UTF8ToString($0)); }, text.c_str());
        });
#else
        engine_.outside().desktopShare().setClipboard([log = &log](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) != 0) log->warning(std::string("the clipboard could not be set: ") + SDL_GetError());
        });
#endif
    }
    // Nobody chose a quality yet (no --quality, no saved choice): suit the machine.
    Rendering& look = engine_.rendering();
    if (look.qualityVersion() == 0) {
        look.setQualityLevel(startQualityFor(rendererName));
        // A software rasteriser's speed depends on the cores it gets: follow the frame times.
        if (isSoftwareRasteriser(rendererName)) look.setAutoQuality(true);
        log.info(std::string("quality ") + Rendering::qualityName(look.qualityLevel()) + " for " + rendererName);
    }
}

int rasteriserThreadsFor(unsigned cores) {
    return std::clamp(static_cast<int>(cores) * 3 / 4, 1, 16);
}

void chooseRasteriserThreads() {
    const unsigned cores = std::thread::hardware_concurrency();  // 0: not known
    if (cores == 0) return;
    // Not overwriting: a count the player set stays.
    setenv("LP_NUM_THREADS", std::to_string(rasteriserThreadsFor(cores)).c_str(), 0);
}

int startQualityFor(const std::string& glRenderer) {
    // Software rasterisers draw every pixel on the CPU: Medium keeps them fluid.
    return isSoftwareRasteriser(glRenderer) ? 2 : kQualityLevelCount - 1;
}

void GameWindow::close() {
    if (engine_.frameBackend() == this) {
        engine_.setFrameBackend(nullptr);
        // The overlay and device point into this window: back to the headless ones.
        // The audio system stays (sources keep their voices) but falls silent.
        engine_.setOverlay(std::make_unique<RecordingOverlay>());
        auto device = std::make_unique<HeadlessDevice>(engine_.log(), [this](int code) { engine_.requestQuit(code); });
        carryIdentity(engine_.device(), *device);
        engine_.setDevice(std::move(device));
        engine_.outside().desktopShare().setClipboard(nullptr);
        if (auto* audio = dynamic_cast<SdlAudio*>(&engine_.audio())) audio->closeDevice();
    }
    input_.reset();
    if (context_) {
        presenter_.stop();  // before the textures it shows go
        renderer_.setPresenter(nullptr);
        if (painter_) painter_->destroyTextures();
        if (imguiReady_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui::DestroyContext();
            imguiReady_ = false;
        }
        renderer_.shutdown();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    painter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    videoStarted_ = false;
}

// [SECTION] Events and frames

void GameWindow::toggleFullscreen() {
    // The desktop flag contains the plain fullscreen bit, so a nonzero result means either kind of
    // fullscreen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool GameWindow::pumpEvents() {
    if (!window_) return false;
    bool open = true;
    // The mouse comes in window units; the game counts drawing pixels.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (windowWidth > 0 && width_ > 0) input_->setPointerScale(static_cast<float>(width_) / static_cast<float>(windowWidth));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) toggleFullscreen();
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F3) showStatistics_ = !showStatistics_;
        input_->handle(e, engine_.input(), width_, height_);
    }
    input_->finishEvents(engine_.input());
    return open;
}

void GameWindow::frame(float deltaTime) {
    lastDelta_ = deltaTime;
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    engine_.setScreenSize(width_, height_);
    syncAudioSources(engine_);
    adOverlay_.takeInput(engine_, width_, height_);  // a full-screen ad keeps the pointer and keys from the game
    dispatchPointerToButtons(engine_);
    dispatchKeysToButtons(engine_);
    engine_.runFrame(deltaTime);
    renderer_.present();
    if (!presenter_.running()) SDL_GL_SwapWindow(window_);
    followFrameTimes();
}

void GameWindow::followFrameTimes() {
    Rendering& look = engine_.rendering();
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 before = std::exchange(lastFrameAt_, now);
    if (!look.autoQuality()) {
        autoQuality_.reset();
        return;
    }
    if (!autoQuality_) autoQuality_.emplace(look.qualityLevel());
    else if (before != 0)
        autoQuality_->addFrame(static_cast<float>(static_cast<double>(now - before) /
                                                  static_cast<double>(SDL_GetPerformanceFrequency())));
    // Every frame: a scene's own choice of level (Device_Spec) does not last while auto is on.
    look.setAutoChoice(autoQuality_->level(), autoQuality_->resolutionFactor());
}

void GameWindow::waitUntilShown() {
    if (presenter_.running()) presenter_.waitUntilShown();
    else if (context_) glFinish();
}

// [SECTION] Frame backend

void GameWindow::render(Engine& engine) {
    Rendering& look = engine.rendering();
    // A scene loaded in this frame may have set its own level (Device_Spec): auto quality's stands.
    if (autoQuality_ && look.autoQuality()) look.setAutoChoice(autoQuality_->level(), autoQuality_->resolutionFactor());
    if (look.qualityVersion() != qualityVersion_) {
        qualityVersion_ = look.qualityVersion();
        RenderQuality quality = RenderQuality::of(look.quality());
        quality.resolutionScale *= look.resolutionFactor();
        renderer_.setQuality(quality);
    }
    renderer_.beginFrame(width_, height_);
    const auto* device = dynamic_cast<const SdlDevice*>(&engine.device());
    const Vec3 shake = device ? device->shakeOffset(engine.time().unscaledTime()) : Vec3(0);
    gatherRenderList(engine, list_, shake);
    renderer_.drawScene(list_);
    for (const std::string& error : renderer_.takeErrors()) engine.log().error(error);
}

void GameWindow::beginOverlay(Engine& engine) {
    // New text sizes from the last frame are baked now, between ImGui frames.
    if (painter_->fonts().rebuildIfNeeded()) {
        ++fontsBaked_;
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = std::max(lastDelta_, 1e-4f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    paintWidgets(engine, *painter_, *ImGui::GetBackgroundDrawList());
    if (auto* overlay = dynamic_cast<ImGuiOverlay*>(&engine.overlay())) overlay->setDrawList(ImGui::GetForegroundDrawList());
}

void GameWindow::drawStatistics() {
    recentFrames_.push_back(lastDelta_);
    if (recentFrames_.size() > 120) recentFrames_.erase(recentFrames_.begin());
    if (!showStatistics_) return;
    const float mean = std::accumulate(recentFrames_.begin(), recentFrames_.end(), 0.0f) /
                       static_cast<float>(recentFrames_.size());
    const RenderStats& s = renderer_.stats();
    char line[160];
    const Rendering& look = engine_.rendering();
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  quality %d%s %d%%  %d draws  %d items  %d culled",
                  mean > 0 ? 1 / mean : 0.0f, mean * 1000, look.qualityLevel(), look.autoQuality() ? " auto" : "",
                  static_cast<int>(std::lround(renderer_.quality().resolutionScale * 100)), s.drawCalls, s.instances, s.culled);
    TextStyle style;
    style.fontSize = 16;
    style.color = {1, 1, 0.6f, 1};
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list.AddRectFilled(ImVec2(4, 4), ImVec2(520, 28), UiPainter::packColor({0, 0, 0, 0.55f}), 4);
    painter_->textBox(list, {10, 7, 510, 20}, line, style);
}

void GameWindow::endOverlay(Engine& engine) {
    if (auto* overlay = dynamic_cast<ImGuiOverlay*>(&engine.overlay())) overlay->setDrawList(nullptr);
    adOverlay_.draw(engine, *painter_, *ImGui::GetForegroundDrawList(), width_, height_);
    drawStatistics();
    drawSavingNotice(engine, *painter_, *ImGui::GetForegroundDrawList(), width_, height_);
    ImGui::Render();
    ImDrawData* drawn = ImGui::GetDrawData();
    if (renderer_.bindOverlayTarget(overlayDigest(*drawn, fontsBaked_))) ImGui_ImplOpenGL3_RenderDrawData(drawn);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::uint64_t overlayDigest(const ImDrawData& data, std::uint64_t salt) {
    // FNV-1a over every vertex, index and command: a few tens of kilobytes,
    // a small fraction of what drawing them costs a software rasteriser.
    std::uint64_t h = 1469598103934665603ull ^ salt;
    const auto mix = [&h](const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(&data.DisplaySize, sizeof data.DisplaySize);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        mix(list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        mix(list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            mix(&cmd.ClipRect, sizeof cmd.ClipRect);
            mix(&cmd.TextureId, sizeof cmd.TextureId);
            mix(&cmd.VtxOffset, sizeof cmd.VtxOffset);
            mix(&cmd.IdxOffset, sizeof cmd.IdxOffset);
            mix(&cmd.ElemCount, sizeof cmd.ElemCount);
        }
    }
    return h == 0 ? 1 : h;
}

// [SECTION] Screenshots

bool GameWindow::screenshot(const std::string& file) {
    Log& log = engine_.log();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer_.readPixels(rgba, w, h)) {
        log.error("screenshot " + file + (renderer_.readableFrames() ? ": no frame has been drawn yet"
                                                          : ": this window does not keep its frames for screenshots"));
        return false;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    const std::filesystem::path path(file);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(file.c_str(), w, h, 3, rgb.data(), w * 3)) {
        log.error("screenshot " + file + ": the file cannot be written");
        return false;
    }
    log.info("screenshot " + file + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

}  // namespace eng::sdl
