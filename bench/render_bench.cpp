// Frames per second of the windowed game at 1280 x 720 with vsync off, at
// the quality levels. Each iteration is one whole frame: events, the
// engine's frame, the 3D scene, the widgets and overlay, the copy to the
// window and the swap. Besides the mean frame time (the time column) it
// reports frames per second, the median and the 99th percentile frame time
// in milliseconds, the draw calls and triangles of a frame, and the CPU
// time a frame costs: the whole process (llvmpipe's raster threads
// included) and the main thread alone, split into the 3D scene (the render
// list's gather and the renderer's GL calls), the overlay (widgets, Dear
// ImGui's draw lists and their GL draw) and the rest (events, the engine's
// ticks and onGUI calls, the copy to the window and the swap). On a loaded
// machine the CPU figures hold better than the frame times: they count
// work, not waiting.
//
// Scenes: "Fixture", the windowed test's scene (a road, cones, crates, a
// car, a minimap camera and a full HUD), and "Gameplay/<level>/<quality>",
// the game's gameplay scene at each designed level (every level root of
// gameplay/levels.json with a course of its own, not the test lane), the
// chase camera behind the player's car at the start.
//
// "Startup/FirstFrame" runs the game itself, `parking --level 1 --frames 1`,
// from its start to its exit: the time to the first drawn frame of level 1
// plus the shut-down. "Startup/EmptyWindow" runs an empty SDL + OpenGL
// window the same way: the floor under that figure.
//
// It needs a display. With none, it starts itself again under
// xvfb-run -a -s "-screen 0 1280x720x24" when that is installed.

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/render/rendering.h"
#include "platform/sdk/outside_services.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/window_app.h"

namespace {

constexpr int kWarmUpFrames = 30;  // the first frames bake fonts and warm the driver
constexpr int kFrames = 900;       // 15 s of game at 60 frames a second
constexpr int kGameplayFrames = 300;  // a row's frames; RENDER_BENCH_FRAMES sets another count
constexpr int kAutoWarmUpFrames = 600;  // auto quality's time to settle; RENDER_BENCH_AUTO_WARMUP sets another

const std::filesystem::path kFixtures = std::filesystem::path(PARKING_ASSET_DIR) / ".." / "tests" / "fixtures" / "sdl";

enum class SceneKind { Fixture, Gameplay };

// The designed levels: the level roots ("Level<N>") whose course is not the
// shared test lane that stands in for levels still to be built.
std::vector<int> designedLevels() {
    std::ifstream in(std::filesystem::path(PARKING_ASSET_DIR) / "scenes" / "gameplay" / "levels.json");
    std::vector<int> levels;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return levels;
    for (const auto& object : doc.value("objects", nlohmann::json::array())) {
        if (object.value("name", "") != "Levels") continue;
        for (const auto& root : object.value("children", nlohmann::json::array())) {
            const std::string name = root.value("name", "");
            if (name.rfind("Level", 0) != 0) continue;
            bool own = false;
            for (const auto& child : root.value("children", nlohmann::json::array()))
                own = own || (child.contains("include") && child.value("include", "") != "gameplay/level_test.json");
            if (own) levels.push_back(std::stoi(name.substr(5)));
        }
    }
    return levels;
}

// CPU seconds used so far: by every thread of the process, or by this one.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Passes the window's frame hooks through, counting the main thread's CPU
// seconds spent inside them.
class TimedBackend : public eng::FrameBackend {
public:
    explicit TimedBackend(eng::FrameBackend& window) : window_(window) {}
    void render(eng::Engine& engine) override { timed(scene, [&] { window_.render(engine); }); }
    void beginOverlay(eng::Engine& engine) override { timed(overlay, [&] { window_.beginOverlay(engine); }); }
    void endOverlay(eng::Engine& engine) override { timed(overlay, [&] { window_.endOverlay(engine); }); }
    double scene = 0;    // in render: the gather and the 3D passes
    double overlay = 0;  // in beginOverlay and endOverlay

private:
    template <class F> static void timed(double& sum, F&& call) {
        const double start = threadCpuSeconds();
        call();
        sum += threadCpuSeconds() - start;
    }
    eng::FrameBackend& window_;
};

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

int envCount(const char* name, int fallback);

// `level` -1: auto quality, as a window on a software rasteriser starts
// when nobody chose a level; it gets kAutoWarmUpFrames to settle first.
void frames(benchmark::State& state, SceneKind kind, int gameLevel, int level) {
    eng::EngineConfig config;
    if (kind == SceneKind::Fixture) config.assetDir = kFixtures / "assets";
    eng::Engine engine(config);
    engine.log().setConsole(false);
    if (level >= 0) {
        engine.rendering().setQualityLevel(level);
        // The scenes' Device_Spec sets the quality from the API level the device
        // reports: the desktop stand-in reports the one that keeps this choice.
        engine.outside().desktopAndroid().setChosenQuality(level);
    }

    eng::sdl::GameWindow window(engine);
    eng::sdl::WindowOptions options;
    options.vsync = false;
    options.fpsCap = 0;  // as fast as it draws
    options.openUrls = false;
    options.readableFrames = false;  // the frames a player gets: drawn straight onto the window
    if (!window.open(options)) {
        state.SkipWithError("the window cannot open");
        return;
    }
    loadScene(engine, kind, gameLevel);
    constexpr float dt = 1.0f / 60.0f;
    const int warmUp = level >= 0 ? kWarmUpFrames : envCount("RENDER_BENCH_AUTO_WARMUP", kAutoWarmUpFrames);
    for (int i = 0; i < warmUp; ++i) {
        window.pumpEvents();
        window.frame(dt);
    }

    TimedBackend timed(window);
    engine.setFrameBackend(&timed);
    std::vector<double> ms;
    ms.reserve(kFrames);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const double process0 = processCpuSeconds(), thread0 = threadCpuSeconds();
    for (auto _ : state) {
        window.pumpEvents();
        window.frame(dt);
        const auto now = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    const double frameCount = static_cast<double>(ms.size());
    state.counters["cpu_ms"] = 1000.0 * (processCpuSeconds() - process0) / frameCount;
    const double mainCpu = threadCpuSeconds() - thread0;
    state.counters["main_cpu_ms"] = 1000.0 * mainCpu / frameCount;
    state.counters["main_scene_ms"] = 1000.0 * timed.scene / frameCount;
    state.counters["main_overlay_ms"] = 1000.0 * timed.overlay / frameCount;
    state.counters["main_rest_ms"] = 1000.0 * (mainCpu - timed.scene - timed.overlay) / frameCount;
    engine.setFrameBackend(&window);  // the window takes its services back when it closes
    std::sort(ms.begin(), ms.end());
    double total = 0;
    for (double m : ms) total += m;
    state.counters["fps"] = 1000.0 * static_cast<double>(ms.size()) / total;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draws"] = window.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(window.stats().triangles);
    state.counters["shadow_triangles"] = static_cast<double>(window.stats().shadowTriangles);
    const eng::Rendering& look = engine.rendering();
    std::string quality = eng::Rendering::qualityName(look.qualityLevel());
    if (level < 0) {
        // Where auto quality ended: the level and the share of its resolution.
        quality = "auto: " + quality + " at " + std::to_string(std::lround(look.resolutionFactor() * 100)) + "%";
        state.counters["auto_level"] = look.qualityLevel();
        state.counters["auto_factor"] = look.resolutionFactor();
    }
    state.SetLabel(quality + ", " + std::to_string(window.width()) + "x" + std::to_string(window.height()));
    window.close();
}

// A count from the environment, or `fallback` when unset or too small.
int envCount(const char* name, int fallback) {
    const char* chosen = std::getenv(name);
    return chosen && std::atoi(chosen) > 10 ? std::atoi(chosen) : fallback;
}

void fixtureFrames(benchmark::State& state) { frames(state, SceneKind::Fixture, 0, static_cast<int>(state.range(0))); }

BENCHMARK(fixtureFrames)->Name("Render/Fixture")->DenseRange(0, 5)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
// One row per designed level and quality, registered from levels.json at start.
void onTwoCores(benchmark::State& state, const std::string& row);

// "auto" rows (-1) run with auto quality.
void registerGameplayRows() {
    const int count = envCount("RENDER_BENCH_FRAMES", kGameplayFrames);
    for (int gameLevel : designedLevels())
        for (int quality = -1; quality < eng::kQualityLevelCount; ++quality) {
            const std::string level = quality < 0 ? "auto" : std::to_string(quality);
            benchmark::RegisterBenchmark(
                ("Render/Gameplay/" + std::to_string(gameLevel) + "/" + level).c_str(),
                [gameLevel, quality](benchmark::State& state) { frames(state, SceneKind::Gameplay, gameLevel, quality); })
                ->Iterations(count)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
            // The same row on two cores, as a small laptop without a graphics card runs it.
            benchmark::RegisterBenchmark(("Render/TwoCores/" + std::to_string(gameLevel) + "/" + level).c_str(),
                                         [gameLevel, level](benchmark::State& state) {
                                             onTwoCores(state, "Render/Gameplay/" + std::to_string(gameLevel) + "/" + level);
                                         })
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
}

// The two cores a pinned row runs on: RENDER_BENCH_CORES ("12,13"), or
// the last two this process may run on.
std::vector<int> twoCores() {
    std::vector<int> cores;
    if (const char* chosen = std::getenv("RENDER_BENCH_CORES")) {
        int a = -1, b = -1;
        if (std::sscanf(chosen, "%d,%d", &a, &b) == 2 && a >= 0 && b >= 0) return {a, b};
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int c = CPU_SETSIZE - 1; c >= 0 && cores.size() < 2; --c)
            if (CPU_ISSET(c, &allowed)) cores.insert(cores.begin(), c);
    return cores;
}

// Runs `row` in a child process pinned to two cores with two raster
// threads: the affinity and LP_NUM_THREADS are set before the child starts
// (and so before its GL driver loads). The child is this program, or
// RENDER_BENCH_BINARY (another build's render_bench, for a side-by-side
// run); its counters become this row's.
void onTwoCores(benchmark::State& state, const std::string& row) {
    const std::vector<int> cores = twoCores();
    if (cores.size() < 2) {
        state.SkipWithError("fewer than two cores to pin to");
        return;
    }
    const char* other = std::getenv("RENDER_BENCH_BINARY");
    std::string binary = other && *other ? other : std::filesystem::read_symlink("/proc/self/exe").string();
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("render_bench_two_cores_" + std::to_string(getpid()) + ".json");
    std::vector<std::string> args{binary, "--benchmark_filter=^" + row + "/", "--benchmark_format=json",
                                  "--benchmark_out=" + out.string(), "--benchmark_out_format=json"};
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int c : cores) CPU_SET(c, &set);
            sched_setaffinity(0, sizeof set, &set);
            setenv("LP_NUM_THREADS", "2", 1);
            freopen("/dev/null", "w", stdout);
            execv(raw[0], raw.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError((binary + " did not run " + row).c_str());
            return;
        }
    }
    std::ifstream in(out);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::filesystem::remove(out);
    const nlohmann::json rows = doc.is_discarded() ? nlohmann::json::array() : doc.value("benchmarks", nlohmann::json::array());
    const nlohmann::json* found = nullptr;
    for (const auto& b : rows)
        if (b.value("name", "").rfind(row + "/", 0) == 0) found = &b;
    if (!found) {
        state.SkipWithError((binary + " has no row " + row).c_str());
        return;
    }
    for (const auto& [key, value] : found->items())
        if (value.is_number() && (key.find("_ms") != std::string::npos || key == "fps" || key == "draws" ||
                                  key == "triangles" || key.rfind("auto_", 0) == 0))
            state.counters[key] = value.get<double>();
    state.SetLabel(found->value("label", "") + ", cores " + std::to_string(cores[0]) + "," + std::to_string(cores[1]));
}

// Runs a program to its exit `iterations` times in this display, its
// output thrown away; the median and fastest run in seconds as counters,
// and the median CPU time the run cost (all its threads: a loaded
// machine stretches the wall time, not the work).
void runToExit(benchmark::State& state, std::vector<std::string> args) {
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::vector<double> seconds, cpu;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            // Quiet: the program's log is not part of the figure.
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execv(raw[0], raw.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        auto secondsOf = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
        cpu.push_back(secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError((args[0] + " did not run").c_str());
            return;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_s"] = seconds[seconds.size() / 2];
    state.counters["min_s"] = seconds.front();
    state.counters["cpu_s"] = cpu[cpu.size() / 2];
}

// The whole game from its start to its exit with one frame of level 1
// drawn, in this display; a fresh progress store each time.
// STARTUP_BENCH_BINARY names another build of the game to time instead
// (a side-by-side run with an older build).
void startupFirstFrame(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() / "parking_startup_bench").string();
    const char* other = std::getenv("STARTUP_BENCH_BINARY");
    const std::string binary = other && *other ? other : PARKING_BINARY;
    state.SetLabel(binary);
    std::vector<std::string> args{binary, "--level", "1", "--frames", "1", "--no-vsync", "--data-dir", data, "--fresh-data"};
    if (!other || !*other) args.push_back("--fps-cap=0");  // uncapped; an older build may not know the option
    runToExit(state, args);
}
BENCHMARK(startupFirstFrame)->Name("Startup/FirstFrame/1")->Iterations(7)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor under that figure: an empty SDL + OpenGL window opened, one
// cleared frame swapped, closed (bench/empty_window.cpp).
void startupEmptyWindow(benchmark::State& state) { runToExit(state, {EMPTY_WINDOW_BINARY}); }
BENCHMARK(startupEmptyWindow)->Name("Startup/EmptyWindow")->Iterations(7)->UseRealTime()->Unit(benchmark::kMillisecond);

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
    registerGameplayRows();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
