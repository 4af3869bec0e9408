// The progress store: every stored setting and bit of progress of the game.
//
// A flat namespace of keys holding 32-bit integers or strings. Reads come
// from memory; a write is visible at once; save() makes every write so far
// durable in one SQLite transaction. Absent keys read 0 and "".
// Single reads and writes are safe from a second thread.
//
// One copy of the game writes a data folder at a time (it holds
// progress.lock). Where the folder cannot be written (read only, a full
// disk, another copy's lock) the saved values are read and played with,
// and changes stay in memory, with a warning in the log and a notice for
// the player (savingNotice()).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Log;

class ProgressStore {  // the player's progress: int and string keys, saved in SQLite, never lost once save() said so
public:
    // Opens (or creates) DIR/progress.db. Bad storage never throws: the store
    // then runs in memory and says why in the log.
    ProgressStore(const std::filesystem::path& dataDir, Log& log);
    // An in-memory store that is never written to disk (tests, tools).
    explicit ProgressStore(Log& log);
    ~ProgressStore();  // drops unsaved writes on purpose (the game decides with save()), then releases the folder
    ProgressStore(const ProgressStore&) = delete;  // owns a database connection and a folder lock: never copied
    ProgressStore& operator=(const ProgressStore&) = delete;  // nor assigned

    std::int32_t getInt(std::string_view key) const;             // 0 when absent
    void setInt(std::string_view key, std::int32_t value);       // visible at once
    std::string getString(std::string_view key) const;           // "" when absent
    void setString(std::string_view key, std::string_view value);  // visible at once; durable at the next save()
    // Every write so far becomes durable. True when it is (or was already);
    // false when it could not be written (the writes stay in memory and the
    // next save tries again) or the store keeps nothing on disk.
    bool save();

    bool persistent() const;                                     // false when running in memory only
    // While held, writes are seen by reads but never saved, and letting go
    // forgets them: a replay plays the level without paying or keeping anything.
    void holdWrites(bool hold);
    bool holdingWrites() const;
    // For the player, "" while saving works: why progress is not kept (read
    // only, another copy of the game, a broken folder), or that saves have
    // failed for more than a few seconds.
    std::string savingNotice() const;
    static std::filesystem::path defaultDataDir();               // $XDG_DATA_HOME or ~/.local/share, then the game's folder

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;  // SQLite, the lock and the checkpoint worker, out of the header
};

}  // namespace eng
