// Fuzz target: one input is a scene file, loaded as the game loads a scene
// (objects, components, fields, references, awake). Any outcome but a
// SceneError or a clean load is a finding.
//
// The input is written to a scratch folder whose prefabs/ and gameplay/
// lead to the game's own, so the seeds taken from assets/scenes keep their
// includes and prefabs working.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/device/log.h"

namespace {

namespace fs = std::filesystem;

struct Workspace {
    fs::path dir = fs::temp_directory_path() / ("parking-scene-fuzz-" + std::to_string(::getpid()));
    fs::path file = dir / "input.json";
    std::unique_ptr<eng::Engine> engine;

    Workspace() {
        std::error_code ec;
        fs::create_directories(dir, ec);
        for (const char* room : {"prefabs", "gameplay"}) fs::create_directory_symlink(fs::path(PARKING_ASSET_DIR) / "scenes" / room, dir / room, ec);
        engine = std::make_unique<eng::Engine>();  // progress kept in memory only
        engine->log().setConsole(false);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace space;
    {
        std::ofstream out(space.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        space.engine->loadSceneFile(space.file);
    } catch (const eng::SceneError&) {
        // The expected way for a bad file to end.
    }
    return 0;
}
