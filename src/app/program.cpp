#include "app/program.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "app/autoplay.h"
#include "app/run_replay.h"
#include "app/script_runner.h"
#include "keys/store_keys.h"
#include "menus/game_settings.h"
#include "platform/core/engine.h"
#include "platform/store/progress_store.h"
#include "platform/render/rendering.h"
#include "platform/sdk/outside_services.h"
#include "platform/sdl/window_app.h"
#include "platform/ui/key_navigation.h"
#include "platform/ui/ui_input.h"

namespace app {

namespace {

constexpr int kDefaultHeadlessFrames = 600;  // ten seconds at 60 frames a second

// Removes the progress store's files (progress.db and its -wal and -shm
// companions) and nothing else from the folder.
bool removeProgress(const std::filesystem::path& dir, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec) || !entry.path().filename().string().starts_with("progress.db")) continue;
        std::filesystem::remove(entry.path(), ec);
        if (ec) {
            err << "parking: --fresh-data cannot remove " << entry.path().string() << ": " << ec.message() << '\n';
            return false;
        }
    }
    if (ec) {
        err << "parking: --fresh-data cannot read " << dir.string() << ": " << ec.message() << '\n';
        return false;
    }
    return true;
}

// The build index of --scene (an index or a name); -1 with a message when unknown.
int startScene(const CommandLine& o, eng::Engine& engine, std::ostream& err) {
    if (o.scene.empty()) return 0;
    const bool isIndex = o.scene.size() <= 6 && o.scene.find_first_not_of("0123456789") == std::string::npos;
    const int index = isIndex ? std::stoi(o.scene) : engine.sceneIndex(o.scene);
    if (index < 0 || index >= engine.sceneCount()) {
        err << "parking: --scene: no scene '" << o.scene << "' in the build order (";
        for (int i = 0; i < engine.sceneCount(); ++i) err << (i ? ", " : "") << i << " " << engine.sceneName(i);
        err << ")\n";
        return -1;
    }
    return index;
}

eng::sdl::WindowOptions windowOptions(const CommandLine& o, eng::Engine& engine) {
    eng::sdl::WindowOptions w;
    w.fpsCap = engine.time().frameRateCap();  // the player's setting, or --fps-cap
    w.width = o.width;
    w.height = o.height;
    w.vsync = o.vsync;
    w.fullscreen = o.fullscreen;
    w.frames = o.frames.value_or(-1);
    if (o.screenshot) w.screenshot = o.screenshot->string();
    // Only a run that writes a picture pays for keeping its frames readable.
    w.readableFrames = o.screenshot.has_value() || o.script.has_value();
    return w;
}

int runScript(const CommandLine& o, eng::Engine& engine, bool windowed, int scene, std::ostream& out, std::ostream& err) {
    ScriptRunner runner(engine, out);
    runner.setFrameTime(1.0f / static_cast<float>(o.fps));
    if (std::string error; !runner.loadFile(*o.script, &error)) {
        err << "parking: " << error << '\n';
        return 2;
    }
    if (scene >= 0 && !engine.loadSceneNow(scene)) return 2;
    if (!windowed) {
        runner.run();
        return runner.exitCode();
    }
    // The script decides the frames and their length, as when headless, so
    // a script gives the same results in a window; it opens no browser.
    eng::sdl::WindowOptions w = windowOptions(o, engine);
    w.frames = -1;
    w.openUrls = false;
    w.fpsCap = o.fpsCap.value_or(0);  // a script runs at its own speed unless asked to keep a pace
    w.fixedDeltaTime = runner.frameTime();
    bool started = false;
    const int rc = eng::sdl::runWindowed(engine, w, [&runner, &w, &started](eng::Engine& e) {
        if (!started) {
            started = true;
            runner.setWindowed([&e](const std::string& file) { return eng::sdl::saveScreenshot(e, file); });
        }
        const bool more = runner.next();
        w.fixedDeltaTime = runner.frameTime();  // the loop reads it after this hook: an fps line takes effect at once
        return more;
    });
    if (!started) {
        out << "the window did not open: running the script headless\n";
        runner.run();
        return runner.exitCode();
    }
    if (!runner.finished())
        runner.finishWithoutFrames(engine.quitRequested() ? "the game has quit" : "the window was closed");
    runner.printSummary();
    return runner.exitCode() != 0 ? runner.exitCode() : rc;
}

// One frame with no window: the pointer and the keys reach the buttons as a window's would.
void headlessFrame(eng::Engine& engine, float dt) {
    eng::dispatchPointerToButtons(engine);
    eng::dispatchKeysToButtons(engine);
    engine.runFrame(dt);
}

int runHeadless(const CommandLine& o, eng::Engine& engine, int scene, std::ostream& out, std::ostream& err) {
    if (!engine.loadSceneNow(scene)) return engine.exitCode() != 0 ? engine.exitCode() : 2;
    const int frames = o.frames.value_or(kDefaultHeadlessFrames);
    const float dt = 1.0f / static_cast<float>(o.fps);
    int ran = 0;
    while (ran < frames && !engine.quitRequested()) {
        headlessFrame(engine, dt);
        ++ran;
    }
    if (o.record) writeRecordedRun(engine, *o.record, true, out, err);
    out << "headless run: " << ran << (ran == 1 ? " frame" : " frames") << ", scene " << engine.activeSceneIndex() << " \""
        << engine.activeSceneName() << "\"\n";
    return engine.exitCode();
}

// The autoplay driver plays the level; the exit code says whether it won.
int runAutoplay(const CommandLine& o, eng::Engine& engine, bool windowed, int scene, std::ostream& out, std::ostream& err) {
    Autoplay driver(engine, out, o.keyDriver ? AutoplayDriver::Keys : AutoplayDriver::Analog);
    if (windowed) {
        bool loaded = false;
        const int rc = eng::sdl::runWindowed(engine, windowOptions(o, engine), [&](eng::Engine& e) {
            if (!loaded) {
                loaded = true;
                return e.loadSceneNow(scene);
            }
            return driver.beforeFrame();
        });
        driver.giveUp(engine.quitRequested() ? "the game has quit" : "the window was closed");
        if (rc != 0) return rc;
    } else {
        if (!engine.loadSceneNow(scene)) return engine.exitCode() != 0 ? engine.exitCode() : 2;
        const float dt = 1.0f / static_cast<float>(o.fps);
        int ran = 0;
        while (driver.beforeFrame()) {
            if (engine.quitRequested()) driver.giveUp("the game has quit");
            else if (o.frames && ran >= *o.frames) driver.giveUp("the frame limit was reached");
            else {
                headlessFrame(engine, dt);
                ++ran;
            }
        }
    }
    if (o.record) writeRecordedRun(engine, *o.record, true, out, err);
    return driver.outcome().result == AutoplayResult::Won ? 0 : 1;
}

int runWindowedGame(const CommandLine& o, eng::Engine& engine, int scene, std::ostream& out, std::ostream& err) {
    // The scene loads inside the window's loop, once the window's own
    // services (overlay, audio, device) are in place.
    bool loaded = false;
    bool recorded = false;  // --record: the first run that ends is written
    const int rc = eng::sdl::runWindowed(engine, windowOptions(o, engine), [&](eng::Engine& e) {
        if (o.record && !recorded) recorded = writeRecordedRun(e, *o.record, false, out, err);
        if (loaded) return true;
        loaded = true;
        return e.loadSceneNow(scene);
    });
    if (o.record && !recorded) writeRecordedRun(engine, *o.record, true, out, err);
    return std::max(rc, engine.exitCode());
}

}  // namespace

std::unique_ptr<eng::Engine> prepareProgram(const CommandLine& o, std::ostream& err, int& scene) {
    const std::filesystem::path dataDir = o.dataDir ? *o.dataDir : eng::ProgressStore::defaultDataDir();
    if (o.freshData && !removeProgress(dataDir, err)) return nullptr;

    eng::EngineConfig config;
    if (!o.replay) config.dataDir = dataDir;  // a replay keeps nothing: its store lives in memory
    if (o.assetDir) config.assetDir = *o.assetDir;
    config.screenWidth = o.width;
    config.screenHeight = o.height;
    auto made = std::make_unique<eng::Engine>(config);
    eng::Engine& engine = *made;

    if (o.remoteConfig) engine.outside().httpRemoteConfig().setUrl(*o.remoteConfig);
    // The player's settings (volumes, quality, key bindings) from the store;
    // --quality still wins for this run, and the settings file's quality
    // counts only while the player has chosen none in the game.
    const GameSettings settings = GameSettings::load(engine.store());
    settings.apply(engine);
    if (o.quality) {
        engine.rendering().setQualityLevel(*o.quality);
        // The scenes' Device_Spec picks the quality from the API level: the stand-in reports the one that keeps this choice.
        engine.outside().desktopAndroid().setChosenQuality(*o.quality);
    } else if (const auto chosen = engine.outside().settings().graphicsQuality; chosen && !settings.quality) {
        engine.rendering().setQualityLevel(*chosen);  // the player's choice in the settings file
    }
    if (o.fpsCap) engine.time().setFrameRateCap(*o.fpsCap);  // for this run, over the player's setting

    // With a script, no scene loads unless asked: the script sets up the store first.
    scene = -1;
    if (!o.script || !o.scene.empty()) {
        scene = startScene(o, engine, err);
        if (scene < 0) return nullptr;
    }
    if (o.level) {
        // Straight into a level, as the level selection would send the player.
        eng::ProgressStore& store = engine.store();
        store.setInt(keys::level, *o.level);
        const int stored = store.getInt(keys::VehicleType);
        store.setInt(keys::VehicleType, o.vehicle ? *o.vehicle : (stored >= 1 && stored <= 5 ? stored : 1));
        store.save();
        if (o.scene.empty()) scene = engine.sceneIndex("GamePlayParkingGame");
    }
    return made;
}

int runProgram(const CommandLine& o, std::ostream& out, std::ostream& err) {
    int scene = -1;
    const std::unique_ptr<eng::Engine> made = prepareProgram(o, err, scene);
    if (!made) return 2;
    eng::Engine& engine = *made;

    bool windowed = false;
    if (!o.headless) {
        windowed = eng::sdl::displayAvailable(/*keepConnected=*/true);  // the run opens one window
        if (!windowed) out << (o.script ? "no display: running the script headless\n" : "no display: running the headless game\n");
    }
    if (!windowed && o.screenshot) out << "--screenshot needs the windowed backend: no screenshot is taken\n";

    if (o.replay) return runReplay(o, engine, windowed, out, err);
    if (o.script) return runScript(o, engine, windowed, scene, out, err);
    if (o.autoplay) return runAutoplay(o, engine, windowed, scene, out, err);
    if (windowed) return runWindowedGame(o, engine, scene, out, err);
    return runHeadless(o, engine, scene, out, err);
}

}  // namespace app
