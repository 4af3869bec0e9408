// Fuzz target: one input is a JSON file of one of the other kinds the game
// reads, chosen by its first byte: a material, the font table, the
// settings file, a vehicle tuning file, or one action's key bindings as
// the progress store holds them. The rest is the file. Any outcome but a
// clean read or a clean refusal (an error text, the defaults) is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "menus/game_settings.h"
#include "platform/device/input_bindings.h"
#include "platform/device/log.h"
#include "platform/render/resources.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/store/progress_store.h"
#include "vehicle/vehicle_tuning.h"

namespace {

namespace fs = std::filesystem;

struct Workspace {
    fs::path dir = fs::temp_directory_path() / ("parking-json-fuzz-" + std::to_string(::getpid()));
    eng::Log log;

    Workspace() {
        std::error_code ec;
        fs::create_directories(dir / "materials", ec);
        fs::create_directories(dir / "fonts", ec);
        log.setConsole(false);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const fs::path& file, const std::uint8_t* data, std::size_t size) const {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
};

}  // namespace

// The test program links this file too, under another name, to replay the findings.
#ifndef PARKING_FUZZ_ENTRY
#define PARKING_FUZZ_ENTRY LLVMFuzzerTestOneInput
#endif

extern "C" int PARKING_FUZZ_ENTRY(const std::uint8_t* data, std::size_t size) {
    static Workspace space;
    if (size == 0) return 0;
    const std::uint8_t kind = data[0] % 5;
    ++data;
    --size;
    switch (kind) {
        case 0: {
            space.write(space.dir / "materials" / "input.json", data, size);
            eng::Resources resources(space.dir, &space.log);
            resources.loadMaterial("input");
            break;
        }
        case 1: {
            space.write(space.dir / "fonts" / "fonts.json", data, size);
            eng::Resources resources(space.dir, &space.log);
            resources.loadFont("");
            break;
        }
        case 2: {
            space.write(space.dir / "settings.json", data, size);
            eng::sdk::readSdkSettings(space.dir / "settings.json", space.log);
            break;
        }
        case 3: {
            space.write(space.dir / "tuning.json", data, size);
            vehicle::VehicleTuning tuning;
            vehicle::loadVehicleTuning(space.dir / "tuning.json", tuning);
            break;
        }
        default: {
            eng::ProgressStore store(space.log);
            store.setString(GameSettings::bindingKey(eng::kStandardBindings[0].name),
                            std::string(reinterpret_cast<const char*>(data), size));
            GameSettings::load(store);
            break;
        }
    }
    return 0;
}
