// Where the game's assets are when nobody names a folder.
//
// An installed game keeps them beside its program: bin/parking reads
// share/parking/, whatever the prefix (/usr, /usr/local, a folder a
// package was unpacked into). A program run from its build folder has no
// such folder and reads the checkout's assets/ it was built from. The
// command line's --asset-dir wins over both.
#pragma once

#include <filesystem>

namespace eng {

// The installed folder of the running program when it holds the game, else the checkout's assets/.
std::filesystem::path defaultAssetDir();

// Where an installed game's assets would be for the running program; empty when the program is not known.
std::filesystem::path installedAssetDir();

// The rule behind defaultAssetDir(): program's folder / installedRelative
// when it holds scenes/build.json, else checkout. An empty program (not
// known) goes straight to checkout.
std::filesystem::path findAssetDir(const std::filesystem::path& program, const std::filesystem::path& installedRelative,
                                   const std::filesystem::path& checkout);

// The running program's file with links resolved (/proc/self/exe); empty when the system does not say.
std::filesystem::path runningProgram();

}  // namespace eng
