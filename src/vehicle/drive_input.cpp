/*
 * Keeps the held drive in the engine's package state, an empty optional meaning none.
 */
#include "vehicle/drive_input.h"

#include <optional>

#include "platform/core/engine.h"

namespace vehicle {

namespace {
struct HeldDrive {  // the engine's package state for the held drive
    std::optional<DriveInput> drive;
};
}  // namespace

void holdDrive(eng::Engine& engine, const DriveInput& drive) { engine.packageState<HeldDrive>().drive = drive; }

void releaseDrive(eng::Engine& engine) { engine.packageState<HeldDrive>().drive.reset(); }

// The pointer refers to the stored value itself, so don't use it after releaseDrive().
const DriveInput* heldDrive(eng::Engine& engine) {
    const std::optional<DriveInput>& held = engine.packageState<HeldDrive>().drive;
    return held ? &*held : nullptr;
}

}  // namespace vehicle
