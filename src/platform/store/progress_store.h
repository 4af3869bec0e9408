// The progress store: every stored setting and bit of progress of the game.
//
// A flat namespace of keys holding 32-bit integers or strings. Reads come
// from memory; a write is visible at once; save() makes every write so far
// durable in one SQLite transaction. Absent keys read 0 and "".
// Single reads and writes are safe from a second thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Log;

class ProgressStore {
public:
    // Opens (or creates) DIR/progress.db. Bad storage never throws: the store
    // then runs in memory and says why in the log.
    ProgressStore(const std::filesystem::path& dataDir, Log& log);
    // An in-memory store that is never written to disk (tests, tools).
    explicit ProgressStore(Log& log);
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    std::int32_t getInt(std::string_view key) const;             // 0 when absent
    void setInt(std::string_view key, std::int32_t value);       // visible at once
    std::string getString(std::string_view key) const;           // "" when absent
    void setString(std::string_view key, std::string_view value);
    void save();                                                 // every write so far becomes durable

    bool persistent() const;                                     // false when running in memory only
    static std::filesystem::path defaultDataDir();               // $XDG_DATA_HOME or ~/.local/share, then the game's folder

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
