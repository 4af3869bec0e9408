// Frames per second of the windowed game at 1280 x 720 with vsync off, at
// the quality levels. Each iteration is one whole frame: events, the
// engine's frame, the 3D scene, the widgets and overlay, the copy to the
// window and the swap. Besides the mean frame time (the time column) it
// reports frames per second, the median and the 99th percentile frame time
// in milliseconds and the draw calls of a frame.
//
// Scenes: "Fixture", the windowed test's scene (a road, cones, crates, a
// car, a minimap camera and a full HUD), and "Gameplay/<level>/<quality>",
// the game's gameplay scene at each designed level, the chase camera behind
// the player's car at the start.
//
// "Startup/FirstFrame" runs the game itself, `parking --level 1 --frames 1`,
// from its start to its exit: the time to the first drawn frame of level 1
// plus the shut-down.
//
// It needs a display. With none, it starts itself again under
// xvfb-run -a -s "-screen 0 1280x720x24" when that is installed.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/render/rendering.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/window_app.h"

namespace {

constexpr int kWarmUpFrames = 30;  // the first frames bake fonts and warm the driver
constexpr int kFrames = 900;       // 15 s of game at 60 frames a second
constexpr int kGameplayFrames = 600;
constexpr int kDesignedLevels = 3;  // the levels built so far

const std::filesystem::path kFixtures = std::filesystem::path(PARKING_ASSET_DIR) / ".." / "tests" / "fixtures" / "sdl";

enum class SceneKind { Fixture, Gameplay };

void loadScene(eng::Engine& engine, SceneKind kind, int gameLevel) {
    if (kind == SceneKind::Fixture) {
        engine.rendering().fog = {true, eng::FogMode::Linear, engine.rendering().horizonColor, 0.01f, 40, 260};
        engine.loadSceneFile(kFixtures / "window_scene.json");
        return;
    }
    engine.store().setInt("level", gameLevel);
    engine.store().setInt("VehicleType", 1);
    engine.loadSceneNow(engine.sceneIndex("GamePlayParkingGame"));
}

void frames(benchmark::State& state, SceneKind kind) {
    // Fixture rows take the quality; gameplay rows the game's level, then the quality.
    const int gameLevel = kind == SceneKind::Gameplay ? static_cast<int>(state.range(0)) : 0;
    const int level = static_cast<int>(state.range(kind == SceneKind::Gameplay ? 1 : 0));
    eng::EngineConfig config;
    if (kind == SceneKind::Fixture) config.assetDir = kFixtures / "assets";
    eng::Engine engine(config);
    engine.log().setConsole(false);
    engine.rendering().setQualityLevel(level);

    eng::sdl::GameWindow window(engine);
    eng::sdl::WindowOptions options;
    options.vsync = false;
    options.openUrls = false;
    if (!window.open(options)) {
        state.SkipWithError("the window cannot open");
        return;
    }
    loadScene(engine, kind, gameLevel);
    constexpr float dt = 1.0f / 60.0f;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        window.pumpEvents();
        window.frame(dt);
    }

    std::vector<double> ms;
    ms.reserve(kFrames);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (auto _ : state) {
        window.pumpEvents();
        window.frame(dt);
        const auto now = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    std::sort(ms.begin(), ms.end());
    double total = 0;
    for (double m : ms) total += m;
    state.counters["fps"] = 1000.0 * static_cast<double>(ms.size()) / total;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draws"] = window.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(window.stats().triangles);
    state.SetLabel(std::string(eng::Rendering::qualityName(level)) + ", " + std::to_string(window.width()) + "x" +
                   std::to_string(window.height()));
    window.close();
}

void fixtureFrames(benchmark::State& state) { frames(state, SceneKind::Fixture); }
void gameplayFrames(benchmark::State& state) { frames(state, SceneKind::Gameplay); }

BENCHMARK(fixtureFrames)->Name("Render/Fixture")->DenseRange(0, 5)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(gameplayFrames)
    ->Name("Render/Gameplay")
    ->ArgsProduct({benchmark::CreateDenseRange(1, kDesignedLevels, 1), benchmark::CreateDenseRange(0, 5, 1)})
    ->Iterations(kGameplayFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The whole game from its start to its exit with one frame of level 1
// drawn, in this display; a fresh progress store each time.
void startupFirstFrame(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() / "parking_startup_bench").string();
    std::vector<std::string> args{PARKING_BINARY, "--level", "1", "--frames", "1", "--no-vsync", "--data-dir", data, "--fresh-data"};
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            // Quiet: the game's log is not part of the figure.
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execv(raw[0], raw.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not run");
            return;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_s"] = seconds[seconds.size() / 2];
    state.counters["min_s"] = seconds.front();
}
BENCHMARK(startupFirstFrame)->Name("Startup/FirstFrame/1")->Iterations(7)->UseRealTime()->Unit(benchmark::kMillisecond);

// With no display, the same program again under a virtual X server.
void restartUnderXvfb(int argc, char** argv) {
    if (std::getenv("PARKING_BENCH_UNDER_XVFB")) return;  // already there: do not loop
    setenv("PARKING_BENCH_UNDER_XVFB", "1", 1);
    std::vector<std::string> args{"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"};
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    execvp("xvfb-run", raw.data());
    std::cerr << "render_bench: no display and no xvfb-run: nothing to measure\n";
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!eng::sdl::displayAvailable()) {
        restartUnderXvfb(argc, argv);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
