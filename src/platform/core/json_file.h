// Reading JSON that comes from outside the program (a settings file, a
// material, a font table, a tuning file, a stored value, a server's answer)
// with the same limits everywhere: only a regular file under a size limit,
// lists and objects nested at most kMaxJsonNesting deep (counted before
// anything recursive sees the text), and messages that quote a short
// excerpt, never the whole value.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

inline constexpr int kMaxJsonNesting = 64;                    // the shipped files nest at most 16 deep
inline constexpr std::size_t kMaxJsonFileBytes = 1024 * 1024;  // a settings, material, font or tuning file

// The line where `text`'s lists and objects first nest deeper than `limit`, or 0 when they never do.
long lineBeyondNesting(std::string_view text, int limit);

// Parses `text` into `out`. False with `error` (a short reason, no file name) when it is not JSON or nests too deep.
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error, int maxNesting = kMaxJsonNesting);

// Reads and parses `file`. False with `error` worded for a message after the
// file's name ("is not a regular file...", "is not JSON: ...", "nests lists
// and objects deeper than 64 levels (line 3)").
bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                  std::size_t maxBytes = kMaxJsonFileBytes);

// A value quoted for a message: at most about maxChars characters, written without walking a huge value whole.
std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 60);

}  // namespace eng
