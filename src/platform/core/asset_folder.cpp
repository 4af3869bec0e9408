#include "platform/core/asset_folder.h"

#include <system_error>

// The build says where the checkout's assets are and where the installed
// ones lie from the installed program (CMakeLists.txt, the asset folder).
#ifndef PARKING_ASSET_DIR
#error "PARKING_ASSET_DIR names the checkout's asset folder"
#endif
#ifndef PARKING_INSTALLED_ASSET_DIR
#error "PARKING_INSTALLED_ASSET_DIR names the installed asset folder relative to the program's folder"
#endif

namespace eng {

namespace {

std::filesystem::path besideProgram(const std::filesystem::path& program, const std::filesystem::path& installedRelative) {
    if (program.empty()) return {};
    return (program.parent_path() / installedRelative).lexically_normal();
}

}  // namespace

std::filesystem::path findAssetDir(const std::filesystem::path& program, const std::filesystem::path& installedRelative,
                                   const std::filesystem::path& checkout) {
    if (program.empty()) return checkout;
    const std::filesystem::path installed = besideProgram(program, installedRelative);
    // The build order is the first file the engine reads: a folder without
    // it (a stray share/parking of something else) is not the game's.
    std::error_code ec;
    if (std::filesystem::is_regular_file(installed / "scenes" / "build.json", ec)) return installed;
    return checkout;
}

std::filesystem::path runningProgram() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return program;
}

std::filesystem::path installedAssetDir() { return besideProgram(runningProgram(), PARKING_INSTALLED_ASSET_DIR); }

std::filesystem::path defaultAssetDir() {
    return findAssetDir(runningProgram(), PARKING_INSTALLED_ASSET_DIR, PARKING_ASSET_DIR);
}

}  // namespace eng
