// [SECTION] index
//   values in memory     the hash map every read and write goes through
//   opening              folder, layout check, quarantine of broken files
//   saving               one transaction of the changed keys
//   checkpoints          the worker that folds the WAL back into the file
//
// Why a save survives a kill: the database runs in WAL mode with
// synchronous=NORMAL. A commit appends its pages to progress.db-wal with
// write() and returns without fsync, so once save() returns the pages sit in
// the operating system's cache and a killed process cannot take them back.
// SQLite only trusts the WAL up to the last checksummed commit frame, so a
// kill in the middle of a save leaves the whole previous state or the whole
// new one. We promise survival of a killed or crashed process, not of a
// power cut: after one the file is still sound, but the last saves before it
// may be gone. That is the trade for the physics rate, where "carspeed" is
// saved fifty times a second; synchronous=FULL would fsync at every save and
// cost several times as much.

#include "platform/store/progress_store.h"

#include "platform/device/log.h"

#include <sqlite3.h>

#include <sys/types.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

namespace {

constexpr int kLayoutVersion = 1;             // PRAGMA user_version of the files this build writes
constexpr int kCheckpointAfterPages = 256;    // WAL size (about 1 MB) that wakes the checkpoint worker
constexpr int kOpenBusyMillis = 1000;         // patience with another copy of the game while opening

// Column `type` of the table: which of the two value columns holds the value.
enum class Kind : int { Int = 0, Text = 1 };

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct Entry {
    Kind kind = Kind::Int;
    std::int32_t number = 0;
    std::string text;
    bool dirty = false;  // changed since the last successful save
};

using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

// One changed key, copied out of the map so the SQL runs without the map lock.
// The key is the map's own string: nodes of an unordered_map never move and
// keys are never erased, so the pointer stays valid for the store's life.
struct PendingWrite {
    EntryMap::value_type* entry = nullptr;
    Kind kind = Kind::Int;
    std::int32_t number = 0;
    std::string text;
};

std::string sqliteMessage(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

bool isBrokenFile(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A name for a broken file that is moved aside, e.g. progress.db.corrupt-20250314-101500.
std::filesystem::path quarantineName(const std::filesystem::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.filename().string() + ".corrupt-" + stamp;
    std::filesystem::path candidate = file.parent_path() / base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec) || std::filesystem::exists(candidate.string() + "-wal", ec); ++n)
        candidate = file.parent_path() / (base + "-" + std::to_string(n));
    return candidate;
}

// The layout number in the header of an SQLite file, read without SQLite:
// merely opening a WAL database makes SQLite create -wal and -shm files, and
// a file of a newer game must stay exactly as it is. -1 when the file has no
// readable SQLite header (missing, empty, or not a database).
int headerLayout(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[100];
    if (!in.read(header, sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) return -1;
    const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])); };
    return static_cast<int>(byte(60) << 24 | byte(61) << 16 | byte(62) << 8 | byte(63));
}

// Closes a connection, finalizing whatever statements are still open on it.
void closeConnection(sqlite3*& db) {
    if (db == nullptr) return;
    while (sqlite3_stmt* stmt = sqlite3_next_stmt(db, nullptr)) sqlite3_finalize(stmt);
    sqlite3_close(db);
    db = nullptr;
}

}  // namespace

struct ProgressStore::Impl {
    explicit Impl(Log& l) : log(l) {}

    Log& log;

    // [SECTION] values in memory
    mutable std::mutex dataMutex;  // guards values and dirty
    EntryMap values;
    std::vector<EntryMap::value_type*> dirty;  // entries with dirty set, in order of first change

    // [SECTION] the database; everything below belongs to whoever holds saveMutex
    std::mutex saveMutex;
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* commitStmt = nullptr;
    sqlite3_stmt* rollbackStmt = nullptr;
    std::vector<PendingWrite> pending;  // reused by every save
    bool saveFailing = false;           // the last save failed; said once until one succeeds
    std::atomic<bool> onDisk{false};

    // [SECTION] checkpoints
    sqlite3* checkpointDb = nullptr;  // used only by the worker
    std::thread worker;
    std::mutex workerMutex;
    std::condition_variable workerWake;
    bool checkpointWanted = false;
    bool stopping = false;

    const Entry* find(std::string_view key) const;
    std::pair<EntryMap::value_type&, bool> slot(std::string_view key);  // the entry, and whether it is new
    void markDirty(EntryMap::value_type& entry);

    void open(const std::filesystem::path& dir);
    enum class OpenResult { Ready, Broken, Unusable };
    OpenResult tryOpen(std::string& why);
    bool loadValues(int& rc, bool& foreign);
    std::filesystem::path quarantine();
    void goInMemory();

    void save();
    bool commit(int& rc);

    void startCheckpoints();
    void stopCheckpoints();
    void checkpointLoop();
    static int walHook(void* self, sqlite3* db, const char* schema, int pages);
};

// [SECTION] values in memory

const Entry* ProgressStore::Impl::find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

std::pair<EntryMap::value_type&, bool> ProgressStore::Impl::slot(std::string_view key) {
    if (const auto it = values.find(key); it != values.end()) return {*it, false};
    return {*values.emplace(std::string(key), Entry{}).first, true};
}

void ProgressStore::Impl::markDirty(EntryMap::value_type& entry) {
    if (!onDisk.load(std::memory_order_relaxed) || entry.second.dirty) return;
    entry.second.dirty = true;
    dirty.push_back(&entry);
}

ProgressStore::ProgressStore(const std::filesystem::path& dataDir, Log& log) : impl_(std::make_unique<Impl>(log)) {
    impl_->open(dataDir);
}

ProgressStore::ProgressStore(Log& log) : impl_(std::make_unique<Impl>(log)) {}

ProgressStore::~ProgressStore() {
    // Writes that were never saved are dropped here on purpose: the game
    // decides what is durable by calling save().
    impl_->stopCheckpoints();
    std::lock_guard lock(impl_->saveMutex);
    closeConnection(impl_->db);
}

std::int32_t ProgressStore::getInt(std::string_view key) const {
    std::lock_guard lock(impl_->dataMutex);
    const Entry* entry = impl_->find(key);
    return entry != nullptr && entry->kind == Kind::Int ? entry->number : 0;
}

// Writing the value a key already holds changes nothing and costs the next
// save nothing: a parked car writes "carspeed" 0 fifty times a second.
void ProgressStore::setInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(impl_->dataMutex);
    auto [slot, fresh] = impl_->slot(key);
    Entry& entry = slot.second;
    if (!fresh && entry.kind == Kind::Int && entry.number == value) return;
    entry.kind = Kind::Int;
    entry.number = value;
    entry.text.clear();
    impl_->markDirty(slot);
}

std::string ProgressStore::getString(std::string_view key) const {
    std::lock_guard lock(impl_->dataMutex);
    const Entry* entry = impl_->find(key);
    return entry != nullptr && entry->kind == Kind::Text ? entry->text : std::string();
}

void ProgressStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->dataMutex);
    auto [slot, fresh] = impl_->slot(key);
    Entry& entry = slot.second;
    if (!fresh && entry.kind == Kind::Text && entry.text == value) return;
    entry.kind = Kind::Text;
    entry.number = 0;
    entry.text.assign(value);
    impl_->markDirty(slot);
}

void ProgressStore::save() { impl_->save(); }

bool ProgressStore::persistent() const { return impl_->onDisk.load(); }

std::filesystem::path ProgressStore::defaultDataDir() {
    // The XDG rule: an unset, empty or relative XDG_DATA_HOME means ~/.local/share.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "parking";
    std::filesystem::path home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
        home = env;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
            home = found->pw_dir;
    }
    return home / ".local" / "share" / "parking";
}

// [SECTION] opening

void ProgressStore::Impl::open(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        log.warning("progress store: cannot create the folder " + dir.string() + " (" +
                    (ec ? ec.message() : std::string("not a folder")) + "); progress will not be kept");
        return;
    }
    file = dir / "progress.db";

    std::string why;
    OpenResult result = tryOpen(why);
    if (result == OpenResult::Broken) {
        goInMemory();
        {
            // Whatever could still be read from the damaged file is not trusted.
            std::lock_guard lock(dataMutex);
            values.clear();
        }
        const std::filesystem::path aside = quarantine();
        log.error("progress store: " + why + "; moved it aside as " + aside.filename().string() +
                  " and starting with empty progress");
        // A fresh file that is broken at once means the storage itself is.
        if (tryOpen(why) == OpenResult::Ready) result = OpenResult::Ready;
        else result = OpenResult::Unusable;
    }
    if (result != OpenResult::Ready) {
        goInMemory();
        if (!why.empty()) log.warning("progress store: " + why + "; progress will not be kept");
        return;
    }
    startCheckpoints();
}

// Opens `file`, checks its layout, creates the table and loads every value.
// Broken: the file is not a database or is damaged. Unusable: anything else
// that stops us, with `why` already worded for the log (empty when logged).
ProgressStore::Impl::OpenResult ProgressStore::Impl::tryOpen(std::string& why) {
    const auto refuseNewer = [&](int version) {
        log.error("progress store: " + file.string() + " was written by a newer version of the game (layout " +
                  std::to_string(version) + ", this one knows " + std::to_string(kLayoutVersion) +
                  "); leaving it untouched, progress will not be kept");
        why.clear();
        return OpenResult::Unusable;
    };
    if (const int version = headerLayout(file); version > kLayoutVersion) return refuseNewer(version);

    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = "cannot open " + file.string() + " (" + sqliteMessage(db, rc) + ")";
        return OpenResult::Unusable;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "cannot write " + file.string();
        return OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMillis);
    // A file we refuse must come out of this byte for byte, so no checkpoint
    // on close until the layout is known to be ours.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto fail = [&](int code) {
        why = "cannot use " + file.string() + " (" + sqliteMessage(db, code) + ")";
        return isBrokenFile(code) ? OpenResult::Broken : OpenResult::Unusable;
    };
    auto readInt = [&](const char* sql, int& out) {
        sqlite3_stmt* stmt = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_step(stmt);
            if (code == SQLITE_ROW) {
                out = sqlite3_column_int(stmt, 0);
                code = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return code;
    };

    int version = 0;
    if ((rc = readInt("PRAGMA user_version", version)) != SQLITE_OK) return fail(rc);
    if (version > kLayoutVersion) return refuseNewer(version);  // the newer header was still in the WAL

    sqlite3_stmt* stmt = nullptr;
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr)) != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(stmt);
    const bool wal = rc == SQLITE_ROW &&
                     std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "wal";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return fail(rc);
    if (!wal) log.warning("progress store: the file system does not allow WAL mode; saves will be slower");

    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return fail(rc);
    const char* create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS progress ("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  type INTEGER NOT NULL CHECK (type IN (0, 1)),"  // 0: int_value holds it, 1: text_value
        "  int_value INTEGER,"
        "  text_value TEXT"
        ") WITHOUT ROWID;"
        "PRAGMA user_version=1;"
        "COMMIT;";
    static_assert(kLayoutVersion == 1, "update the layout above and add a migration");
    if (version == 0 && (rc = sqlite3_exec(db, create, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(rc);
    }
    bool foreign = false;
    if (!loadValues(rc, foreign)) {
        if (!foreign) return fail(rc);
        // Our layout number but not our table: as good as damaged.
        why = "cannot use " + file.string() + " (" + sqliteMessage(db, rc) + ")";
        return OpenResult::Broken;
    }

    std::string check;
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = sqlite3_step(stmt)) == SQLITE_ROW) check = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return fail(rc);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');  // one log line
        why = "cannot use " + file.string() + " (" + check + ")";
        return OpenResult::Broken;
    }

    const auto prepare = [&](const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
    };
    if ((rc = prepare("BEGIN IMMEDIATE", beginStmt)) != SQLITE_OK ||
        (rc = prepare("INSERT INTO progress (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
                      "ON CONFLICT (key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
                      "text_value = excluded.text_value",
                      upsertStmt)) != SQLITE_OK ||
        (rc = prepare("COMMIT", commitStmt)) != SQLITE_OK || (rc = prepare("ROLLBACK", rollbackStmt)) != SQLITE_OK)
        return fail(rc);

    // From here on a save must never wait: a busy database (another copy of
    // the game) fails the save, which is retried at the next one.
    sqlite3_busy_timeout(db, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    onDisk = true;
    return OpenResult::Ready;
}

bool ProgressStore::Impl::loadValues(int& rc, bool& foreign) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM progress", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        foreign = (rc & 0xff) == SQLITE_ERROR;  // no such table or column
        return false;
    }
    EntryMap loaded;
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const int type = sqlite3_column_int(stmt, 1);
        Entry entry;
        if (type == static_cast<int>(Kind::Int) && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
            if (number < INT32_MIN || number > INT32_MAX) {
                ++skipped;
                continue;
            }
            entry.number = static_cast<std::int32_t>(number);
        } else if (type == static_cast<int>(Kind::Text) && sqlite3_column_type(stmt, 3) == SQLITE_TEXT) {
            entry.kind = Kind::Text;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
            entry.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 3)));
        } else {
            ++skipped;
            continue;
        }
        loaded.emplace(std::move(key), std::move(entry));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    if (skipped > 0)
        log.warning("progress store: ignored " + std::to_string(skipped) + " unreadable values in " + file.string());
    std::lock_guard lock(dataMutex);
    // Writes made before the file could be read are none (we are in the
    // constructor), so the loaded values are the whole truth.
    values = std::move(loaded);
    return true;
}

// Moves progress.db and its -wal and -shm files aside under one new name, so
// the player's old file can still be looked at.
std::filesystem::path ProgressStore::Impl::quarantine() {
    const std::filesystem::path target = quarantineName(file);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + suffix;
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, target.string() + suffix, ec);
        if (ec) {
            // Could not move it: remove it, or the fresh start would fail the same way.
            std::filesystem::remove(from, ec);
        }
    }
    return target;
}

void ProgressStore::Impl::goInMemory() {
    onDisk = false;
    closeConnection(db);
    beginStmt = upsertStmt = commitStmt = rollbackStmt = nullptr;
    std::lock_guard lock(dataMutex);
    for (auto* entry : dirty) entry->second.dirty = false;
    dirty.clear();
}

// [SECTION] saving

void ProgressStore::Impl::save() {
    // Taken before looking at the changes: a save that finds nothing to do
    // must still not return while another thread's save of earlier writes
    // is on its way to the file.
    std::lock_guard saveLock(saveMutex);
    if (!onDisk.load(std::memory_order_relaxed)) return;
    {
        std::lock_guard lock(dataMutex);
        if (dirty.empty()) return;
        pending.resize(dirty.size());
        for (std::size_t i = 0; i < dirty.size(); ++i) {
            Entry& entry = dirty[i]->second;
            entry.dirty = false;
            pending[i].entry = dirty[i];
            pending[i].kind = entry.kind;
            pending[i].number = entry.number;
            pending[i].text.assign(entry.text);
        }
        dirty.clear();
    }

    int rc = SQLITE_OK;
    if (commit(rc)) {
        if (saveFailing) log.info("progress store: saving works again");
        saveFailing = false;
        return;
    }
    const std::string failure = sqliteMessage(db, rc);  // before the rollback replaces it
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_step(rollbackStmt);
        sqlite3_reset(rollbackStmt);
    }
    {
        // Keep the changes for the next save; keys written again meanwhile
        // are dirty already and hold their newer value.
        std::lock_guard lock(dataMutex);
        for (const PendingWrite& write : pending) markDirty(*write.entry);
    }
    // Said once per run of failures: at fifty saves a second a line each
    // would bury everything else in the log.
    if (!saveFailing)
        log.error("progress store: saving to " + file.string() + " failed (" + failure +
                  "); the values stay in memory and the next save tries again");
    saveFailing = true;
}

bool ProgressStore::Impl::commit(int& rc) {
    const auto run = [&](sqlite3_stmt* stmt) {
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    if (!run(beginStmt)) return false;
    for (const PendingWrite& write : pending) {
        const std::string& key = write.entry->first;
        sqlite3_bind_text(upsertStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsertStmt, 2, static_cast<int>(write.kind));
        if (write.kind == Kind::Int) {
            sqlite3_bind_int(upsertStmt, 3, write.number);
            sqlite3_bind_null(upsertStmt, 4);
        } else {
            sqlite3_bind_null(upsertStmt, 3);
            sqlite3_bind_text(upsertStmt, 4, write.text.data(), static_cast<int>(write.text.size()), SQLITE_STATIC);
        }
        const bool ok = run(upsertStmt);
        sqlite3_clear_bindings(upsertStmt);
        if (!ok) return false;
    }
    return run(commitStmt);
}

// [SECTION] checkpoints
//
// SQLite's own checkpoint runs inside the commit that crosses the limit and
// stalls that save for 10 ms or more. Instead the commit only reports the WAL
// size (wal hook), and a worker with its own connection copies the pages
// back with a PASSIVE checkpoint, which never takes the writer's lock and
// never waits for anyone. Once a checkpoint has caught up, the writer starts
// the WAL over from its beginning at its next commit, so at the game's pace
// the file stays near kCheckpointAfterPages. Saves back to back, faster than
// a checkpoint (a few ms, two fsyncs), never let it catch up: the WAL then
// grows by a page a save until the saves pause; closing the store folds it
// in and removes it. We do not cap it with journal_size_limit: truncating a
// grown WAL happens inside a commit and stalled it for 30 ms.

void ProgressStore::Impl::startCheckpoints() {
    int rc = sqlite3_open_v2(file.c_str(), &checkpointDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection only learns that the file is in WAL mode from its first
    // read; before that a checkpoint on it silently does nothing.
    if (rc == SQLITE_OK) rc = sqlite3_exec(checkpointDb, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        log.warning("progress store: no background checkpoints (" + sqliteMessage(checkpointDb, rc) +
                    "); saves will now and then be slow");
        closeConnection(checkpointDb);
        sqlite3_wal_autocheckpoint(db, 1000);
        return;
    }
    sqlite3_busy_timeout(checkpointDb, 0);
    // The last connection to close folds the WAL in; that is the main one.
    sqlite3_db_config(checkpointDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_wal_hook(db, &Impl::walHook, this);
    worker = std::thread([this] { checkpointLoop(); });
}

void ProgressStore::Impl::stopCheckpoints() {
    if (!worker.joinable()) return;
    {
        std::lock_guard lock(workerMutex);
        stopping = true;
    }
    workerWake.notify_one();
    worker.join();
    closeConnection(checkpointDb);
}

int ProgressStore::Impl::walHook(void* self, sqlite3*, const char*, int pages) {
    auto& impl = *static_cast<Impl*>(self);
    if (pages < kCheckpointAfterPages) return SQLITE_OK;
    {
        std::lock_guard lock(impl.workerMutex);
        if (impl.checkpointWanted) return SQLITE_OK;
        impl.checkpointWanted = true;
    }
    impl.workerWake.notify_one();
    return SQLITE_OK;
}

void ProgressStore::Impl::checkpointLoop() {
    bool failing = false;
    for (;;) {
        {
            std::unique_lock lock(workerMutex);
            workerWake.wait(lock, [this] { return checkpointWanted || stopping; });
            if (stopping) return;
            checkpointWanted = false;
        }
        const int rc = sqlite3_wal_checkpoint_v2(checkpointDb, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // Busy only means another connection is checkpointing; the next
        // commit past the limit asks again.
        const bool failed = rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY;
        if (failed && !failing)
            log.warning("progress store: background checkpoint failed (" + sqliteMessage(checkpointDb, rc) +
                        "); the WAL file keeps growing until it works");
        failing = failed;
    }
}

}  // namespace eng
