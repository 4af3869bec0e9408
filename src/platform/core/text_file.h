// Reading a whole text file that comes from outside the program (a scene,
// a script, a tuning file) without trusting it: only a regular file under a
// size limit is read, so a FIFO, a device such as /dev/zero or a folder
// gives a clear error instead of a hang or an endless read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Reads `file` into `text`. False with `error` worded for a message after
// the file's name ("is a folder, not a file", "is larger than 4 MB") when it
// is not a readable regular file of at most maxBytes.
bool readTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text, std::string& error);

// A path as a message shows it: whole, with NUL and other control
// characters written as \0, \n, \x1b so nothing cuts or garbles the line.
std::string printablePath(const std::filesystem::path& file);

// A short quote of outside text for a message: control characters escaped
// as in printablePath, cut to at most maxChars with "..." when longer.
std::string excerpt(std::string_view text, std::size_t maxChars = 60);

}  // namespace eng
