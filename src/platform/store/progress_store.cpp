// [SECTION] index
//   statements           a prepared statement that finalizes itself
//   values in memory     the hash map every read and write goes through
//   opening              folder, file kinds, the lock, the open in phases,
//                        quarantine of broken files, the read-only fallback
//   saving               one transaction of the changed keys; a full disk
//   checkpoints          the worker that folds the WAL back into the file
//   the player's notice  what the window shows while nothing is saved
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
#include "platform/store/browser_storage.h"

#include "platform/device/log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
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

constexpr int kLayoutVersion = 2;             // PRAGMA user_version of the files this build writes
constexpr int kFirstCheckedLayout = 2;        // from this layout on every value carries its checksum
constexpr int kCheckpointAfterPages = 128;    // WAL size (about 512 KB) that wakes the checkpoint worker
constexpr int kWalLimitPages = 1024;          // WAL size (about 4 MB) where the saving thread folds it back itself
constexpr int kOpenBusyMillis = 1000;         // patience with a checkpoint or a reader while opening
constexpr int kFoldBackWaitMillis = 200;      // patience with the worker's checkpoint when folding the WAL back
constexpr int kSaveBusyMillis = 50;           // patience of a save with the checkpoint worker's locks
constexpr double kNoticeAfterSeconds = 3;     // failing saves become a notice for the player after this
constexpr const char* kLockName = "progress.lock";  // held by the copy of the game that writes the folder

// Column `type` of the table: which of the two value columns holds the value.
enum class Kind : int { Int = 0, Text = 1 };

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// The checksum stored beside each value (column check_value): FNV-1a over
// the key, the kind and the value. SQLite's own checks cover its pages, not
// what a flipped bit inside a record means: damage that leaves the page
// sound (a coin count, a level number, a key's name) is caught here.
std::int64_t valueCheck(std::string_view key, Kind kind, std::int32_t number, std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](std::string_view bytes) {
        for (const char c : bytes) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
    };
    mix(key);
    const char kindByte[2] = {'\0', static_cast<char>('0' + static_cast<int>(kind))};
    mix(std::string_view(kindByte, 2));
    const std::string digits = kind == Kind::Int ? std::to_string(number) : std::string();
    mix(kind == Kind::Int ? std::string_view(digits) : text);
    return static_cast<std::int64_t>(h);
}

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

// Whether a failed write may be the disk filling up (or a file size
// limit): folding the WAL back and truncating it may make room.
bool mayBeOutOfSpace(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// "" when the path is absent or a regular file (links followed); else what it is.
std::string notARegularFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "";
    if (S_ISREG(info.st_mode)) return "";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    return "not a regular file";
}

// A file name as an SQLite URI path: every byte outside a safe set escaped.
std::string uriPath(const std::filesystem::path& file) {
    std::string out;
    for (const unsigned char c : file.native()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// [SECTION] statements

// A prepared statement that finalizes itself. Steps through step(); reset()
// makes it ready to run again and keeps it prepared.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql, unsigned flags = 0) {
        rc_ = sqlite3_prepare_v3(db, sql, -1, flags, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)), rc_(other.rc_) {}
    Statement& operator=(Statement&& other) noexcept {
        if (this != &other) {
            sqlite3_finalize(stmt_);
            stmt_ = std::exchange(other.stmt_, nullptr);
            rc_ = other.rc_;
        }
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepared() const { return rc_; }                 // SQLITE_OK when it is ready to run
    sqlite3_stmt* get() const { return stmt_; }
    int step() { return sqlite3_step(stmt_); }
    void reset() { sqlite3_reset(stmt_); }
    // Runs a statement that returns no rows and readies it for the next run.
    int run() {
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        return rc;
    }
    // The first column of the first row as an int, for PRAGMAs.
    int readInt(int& out) {
        if (rc_ != SQLITE_OK) return rc_;
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW) return rc;
        out = sqlite3_column_int(stmt_, 0);
        return SQLITE_OK;
    }
    // The first column of the first row as text.
    int readText(std::string& out) {
        if (rc_ != SQLITE_OK) return rc_;
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW) return rc;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, 0));
        out = text != nullptr ? text : "";
        return SQLITE_OK;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_MISUSE;
};

}  // namespace

struct ProgressStore::Impl {
    explicit Impl(Log& l) : log(l) {}

    Log& log;

    // [SECTION] values in memory
    mutable std::mutex dataMutex;  // guards values and dirty
    EntryMap values;
    std::unique_ptr<EntryMap> heldWrites;  // while writes are held: what they wrote, read first and never saved
    std::vector<EntryMap::value_type*> dirty;  // entries with dirty set, in order of first change

    // [SECTION] the database; everything below belongs to whoever holds saveMutex
    std::mutex saveMutex;
    std::filesystem::path dir;
    std::filesystem::path file;
    sqlite3* db = nullptr;
    Statement beginStmt, upsertStmt, commitStmt, rollbackStmt;
    std::vector<PendingWrite> pending;  // reused by every save
    bool saveFailing = false;           // the last save failed; said once until one succeeds
    int walPages = 0;                   // frames in the WAL after the last commit (the wal hook says)
    int lockFd = -1;                    // progress.lock, flock()ed while this store writes the folder
    std::atomic<bool> onDisk{false};

    // [SECTION] the player's notice; guarded by noticeMutex
    mutable std::mutex noticeMutex;
    std::string notice;                                  // why nothing is kept, for the player; "" when saving works
    std::chrono::steady_clock::time_point failingSince;  // when the current run of failed saves began
    bool failingNow = false;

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

    void open(const std::filesystem::path& folder);
    bool prepareFolder(const std::filesystem::path& folder);
    bool filesAreRegular();
    enum class LockResult { Taken, Held, Unavailable };  // Unavailable: something at the lock's path, with why
    LockResult takeLock(std::string& why);
    enum class OpenResult { Ready, Broken, Unusable };
    OpenResult tryOpen(std::string& why);
    OpenResult openConnection(std::string& why);
    OpenResult checkLayout(std::string& why, int& version);
    OpenResult enterWal(std::string& why);
    OpenResult createTable(std::string& why);
    OpenResult checkIntegrity(std::string& why);
    OpenResult prepareStatements(std::string& why);
    OpenResult refuseNewer(std::string& why, int version);
    OpenResult failure(std::string& why, int rc);
    // The values of the file into memory. A value that fails its checksum
    // (or has none in a file of a checked layout) is never loaded: its key
    // goes to `damaged`, raw, for moveAsideDamaged().
    bool loadValues(int& rc, bool& foreign, int layout, std::vector<std::string>& damaged);
    bool moveAsideDamaged(const std::vector<std::string>& damaged);
    void reportDamaged(const std::vector<std::string>& damaged, bool movedAside);
    OpenResult upgradeLayout(std::string& why);
    bool readSavedValues(std::string& why);
    std::filesystem::path quarantine();
    void goInMemory();
    void closeDatabase();
    void releaseLock();
    void setNotice(std::string text);

    bool save();
    bool commit(int& rc);
    void rollback();
    void foldBackWal();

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
    impl_->closeDatabase();
    impl_->releaseLock();
}

namespace {
// A held write shadows the stored value of its key.
const Entry* findHeld(const std::unique_ptr<EntryMap>& held, std::string_view key) {
    if (!held) return nullptr;
    const auto it = held->find(key);
    return it == held->end() ? nullptr : &it->second;
}
}  // namespace

std::int32_t ProgressStore::getInt(std::string_view key) const {
    std::lock_guard lock(impl_->dataMutex);
    const Entry* held = findHeld(impl_->heldWrites, key);
    const Entry* entry = held ? held : impl_->find(key);
    return entry != nullptr && entry->kind == Kind::Int ? entry->number : 0;
}

// Writing the value a key already holds changes nothing and costs the next
// save nothing: a parked car writes "carspeed" 0 fifty times a second.
void ProgressStore::setInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(impl_->dataMutex);
    if (impl_->heldWrites) {
        (*impl_->heldWrites)[std::string(key)] = Entry{Kind::Int, value, {}, false};
        return;
    }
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
    const Entry* held = findHeld(impl_->heldWrites, key);
    const Entry* entry = held ? held : impl_->find(key);
    return entry != nullptr && entry->kind == Kind::Text ? entry->text : std::string();
}

void ProgressStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->dataMutex);
    if (impl_->heldWrites) {
        (*impl_->heldWrites)[std::string(key)] = Entry{Kind::Text, 0, std::string(value), false};
        return;
    }
    auto [slot, fresh] = impl_->slot(key);
    Entry& entry = slot.second;
    if (!fresh && entry.kind == Kind::Text && entry.text == value) return;
    entry.kind = Kind::Text;
    entry.number = 0;
    entry.text.assign(value);
    impl_->markDirty(slot);
}

bool ProgressStore::save() { return impl_->save(); }

void ProgressStore::holdWrites(bool hold) {
    std::lock_guard lock(impl_->dataMutex);
    if (hold && !impl_->heldWrites) impl_->heldWrites = std::make_unique<EntryMap>();
    if (!hold) impl_->heldWrites.reset();
}

bool ProgressStore::holdingWrites() const {
    std::lock_guard lock(impl_->dataMutex);
    return impl_->heldWrites != nullptr;
}

bool ProgressStore::persistent() const { return impl_->onDisk.load(); }

std::string ProgressStore::savingNotice() const {
    std::lock_guard lock(impl_->noticeMutex);
    if (!impl_->notice.empty()) return impl_->notice;
    if (impl_->failingNow &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - impl_->failingSince).count() >= kNoticeAfterSeconds)
        return "Progress is not being saved: saving to the disk keeps failing (is it full?)";
    return "";
}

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
//
// The phases, in order: the folder exists; the three files are regular
// files or absent (a FIFO would hang the first read); this copy of the game
// takes the folder's lock; the database opens, its layout is checked, it
// enters WAL mode, the table exists, the values load, the file passes a
// quick check and the save statements are prepared. A broken file is moved
// aside and a fresh one started. When the folder cannot be written (read
// only, a full disk, another copy of the game holding the lock) the saved
// values are still read and played with, in memory.

void ProgressStore::Impl::open(const std::filesystem::path& folder) {
    if (!prepareFolder(folder) || !filesAreRegular()) return;
    std::string why;
    // A newer game's folder stays exactly as it is: not even a lock file.
    if (const int version = headerLayout(file); version > kLayoutVersion) {
        refuseNewer(why, version);
        return;
    }
    std::string lockWhy;
    if (const LockResult lock = takeLock(lockWhy); lock != LockResult::Taken) {
        const bool read = readSavedValues(why);
        const std::string whose = lock == LockResult::Held ? "another copy of the game is using the data folder " + dir.string()
                                                           : "cannot lock the data folder (" + lockWhy + ")";
        log.warning("progress store: " + whose +
                    (read ? ": its saved progress is shown, but" : ", and its progress cannot be read (" + why + "):") +
                    " nothing this copy changes will be kept");
        setNotice(lock == LockResult::Held ? "Progress is not being saved: another copy of the game is using its folder"
                                           : "Progress is not being saved: its folder cannot be locked");
        return;
    }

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
        releaseLock();
        if (why.empty()) return;  // said already (a newer layout)
        // The folder may be read-only or its disk full: what was saved is
        // still the player's, so read it and play with it.
        std::string readWhy;
        if (readSavedValues(readWhy)) {
            log.warning("progress store: " + why + "; the saved progress is read, but changes are kept in memory only");
        } else {
            log.warning("progress store: " + why + "; progress will not be kept");
        }
        setNotice("Progress is not being saved: its folder cannot be written");
        return;
    }
#ifndef PARKING_SINGLE_THREAD  // one thread: no WAL to fold back (see enterWal)
    startCheckpoints();
#endif
}

bool ProgressStore::Impl::prepareFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        log.warning("progress store: cannot create the folder " + folder.string() + " (" +
                    (ec ? ec.message() : std::string("not a folder")) + "); progress will not be kept");
        setNotice("Progress is not being saved: its folder cannot be made");
        return false;
    }
    dir = folder;
    file = folder / "progress.db";
    return true;
}

bool ProgressStore::Impl::filesAreRegular() {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path path = file.string() + suffix;
        if (const std::string kind = notARegularFile(path); !kind.empty()) {
            log.warning("progress store: " + path.string() + " is " + kind +
                        ", not a regular file; leaving it alone, progress will not be kept");
            setNotice("Progress is not being saved: " + path.filename().string() + " is not a file");
            return false;
        }
    }
    return true;
}

// One copy of the game writes a folder at a time, or the last one to save
// would undo the other's coins. The lock is the operating system's, on the
// opened file (it goes with the process), opened without following a link.
// Whatever else sits at that path (a folder, a link, a FIFO) means no lock
// can be had, and a copy without the lock never writes: two copies would
// each take a folder at progress.lock as "no lock needed". Only a folder
// that cannot be written at all (read only) is left to the open, which then
// fails on its own with the truer message.
ProgressStore::Impl::LockResult ProgressStore::Impl::takeLock(std::string& why) {
    const std::filesystem::path path = dir / kLockName;
    lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (lockFd < 0) {
        const int error = errno;
        if ((error == EROFS || error == EACCES) && ::access(dir.c_str(), W_OK) != 0) return LockResult::Taken;
        why = path.string() + ": " + (error == ELOOP ? std::string("it is a symbolic link") : std::strerror(error));
        return LockResult::Unavailable;
    }
    struct stat info {};
    if (::fstat(lockFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        releaseLock();
        why = path.string() + ": not a regular file";
        return LockResult::Unavailable;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return LockResult::Taken;
    const int error = errno;
    releaseLock();
    if (error == EWOULDBLOCK) return LockResult::Held;
    why = path.string() + ": " + std::strerror(error);
    return LockResult::Unavailable;
}

void ProgressStore::Impl::releaseLock() {
    if (lockFd < 0) return;
    ::close(lockFd);  // the lock goes with the descriptor
    lockFd = -1;
}

ProgressStore::Impl::OpenResult ProgressStore::Impl::refuseNewer(std::string& why, int version) {
    log.error("progress store: " + file.string() + " was written by a newer version of the game (layout " +
              std::to_string(version) + ", this one knows " + std::to_string(kLayoutVersion) +
              "); leaving it untouched, progress will not be kept");
    setNotice("Progress is not being saved: it was written by a newer version of the game");
    why.clear();
    return OpenResult::Unusable;
}

ProgressStore::Impl::OpenResult ProgressStore::Impl::failure(std::string& why, int rc) {
    why = "cannot use " + file.string() + " (" + sqliteMessage(db, rc) + ")";
    return isBrokenFile(rc) ? OpenResult::Broken : OpenResult::Unusable;
}

// Opens `file`, checks its layout, creates the table and loads every value.
// Broken: the file is not a database or is damaged. Unusable: anything else
// that stops us, with `why` already worded for the log (empty when logged).
ProgressStore::Impl::OpenResult ProgressStore::Impl::tryOpen(std::string& why) {
    if (const int version = headerLayout(file); version > kLayoutVersion) return refuseNewer(why, version);
    int version = 0;
    OpenResult result = openConnection(why);
    if (result == OpenResult::Ready) result = checkLayout(why, version);
    if (result == OpenResult::Ready) result = enterWal(why);
    if (result == OpenResult::Ready && version == 0) result = createTable(why);
    // An older file is taken as it is and given the checksums at once.
    const bool upgrading = version > 0 && version < kLayoutVersion;
    if (result == OpenResult::Ready && upgrading) result = upgradeLayout(why);
    if (result != OpenResult::Ready) return result;
    int rc = SQLITE_OK;
    bool foreign = false;
    std::vector<std::string> damaged;
    if (!loadValues(rc, foreign, version == 0 ? kLayoutVersion : version, damaged)) {
        if (!foreign) return failure(why, rc);
        // Our layout number but not our table: as good as damaged.
        why = "cannot use " + file.string() + " (" + sqliteMessage(db, rc) + ")";
        return OpenResult::Broken;
    }
    result = checkIntegrity(why);
    if (result == OpenResult::Ready) result = prepareStatements(why);
    if (result != OpenResult::Ready) return result;
    if (!damaged.empty()) reportDamaged(damaged, moveAsideDamaged(damaged));

    // Every page into progress.db now: a checkpoint can then make room on a
    // full disk, as it overwrites pages the file already has. (A new file's
    // pages would otherwise live in the WAL only, and copying them back
    // needs the very space that is missing.)
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    foldBackWal();
    // From here on a save waits only for the checkpoint worker's locks,
    // which it can meet for a moment as a checkpoint finishes (without the
    // wait such a save failed now and then, reporting "database is locked"
    // for a save nothing else stood in the way of); a database that stays
    // busy fails the save, which is retried at the next one.
    sqlite3_busy_timeout(db, kSaveBusyMillis);
    onDisk = true;
    if (upgrading) {
        {
            std::lock_guard lock(dataMutex);
            for (auto& entry : values) markDirty(entry);
        }
        save();  // a failure keeps them dirty for the next save, as any save's
    }
    return OpenResult::Ready;
}

ProgressStore::Impl::OpenResult ProgressStore::Impl::openConnection(std::string& why) {
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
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
    return OpenResult::Ready;
}

ProgressStore::Impl::OpenResult ProgressStore::Impl::checkLayout(std::string& why, int& version) {
    if (const int rc = Statement(db, "PRAGMA user_version").readInt(version); rc != SQLITE_OK) return failure(why, rc);
    if (version > kLayoutVersion) return refuseNewer(why, version);  // the newer header was still in the WAL
    return OpenResult::Ready;
}

ProgressStore::Impl::OpenResult ProgressStore::Impl::enterWal(std::string& why) {
#ifdef __EMSCRIPTEN__
    // The browser's file system shares no memory between connections, which
    // a WAL needs: a rollback journal there, and nothing to fold back.
    if (const int rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        return failure(why, rc);
    return OpenResult::Ready;
#endif
    std::string mode;
    if (const int rc = Statement(db, "PRAGMA journal_mode=WAL").readText(mode); rc != SQLITE_OK) return failure(why, rc);
    if (mode != "wal") log.warning("progress store: the file system does not allow WAL mode; saves will be slower");
    if (const int rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        return failure(why, rc);
    return OpenResult::Ready;
}

ProgressStore::Impl::OpenResult ProgressStore::Impl::createTable(std::string& why) {
    const char* create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS progress ("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  type INTEGER NOT NULL CHECK (type IN (0, 1)),"  // 0: int_value holds it, 1: text_value
        "  int_value INTEGER,"
        "  text_value TEXT,"
        "  check_value INTEGER"  // valueCheck() of the row; NULL only in rows an older layout wrote
        ") WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS damaged_values ("  // rows that failed their checksum, kept to be looked at
        "  key TEXT, type INTEGER, int_value INTEGER, text_value TEXT, check_value INTEGER, found_at TEXT);"
        "PRAGMA user_version=2;"
        "COMMIT;";
    static_assert(kLayoutVersion == 2, "update the layout above and add a migration");
    if (const int rc = sqlite3_exec(db, create, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure(why, rc);
    }
    return OpenResult::Ready;
}

// Layout 1 had no checksums: the column is added, its rows are trusted as
// they are, and the open then writes their checksums.
ProgressStore::Impl::OpenResult ProgressStore::Impl::upgradeLayout(std::string& why) {
    const char* upgrade =
        "BEGIN IMMEDIATE;"
        "ALTER TABLE progress ADD COLUMN check_value INTEGER;"
        "CREATE TABLE IF NOT EXISTS damaged_values ("
        "  key TEXT, type INTEGER, int_value INTEGER, text_value TEXT, check_value INTEGER, found_at TEXT);"
        "PRAGMA user_version=2;"
        "COMMIT;";
    if (const int rc = sqlite3_exec(db, upgrade, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Not our table after all (no such table): as good as damaged.
        why = "cannot use " + file.string() + " (" + sqliteMessage(db, rc) + ")";
        return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Broken : failure(why, rc);
    }
    log.info("progress store: " + file.string() + " upgraded to layout 2 (a checksum with each value)");
    return OpenResult::Ready;
}

// Rows that failed their checksum go to damaged_values, out of the way of
// every read, with the time they were found.
bool ProgressStore::Impl::moveAsideDamaged(const std::vector<std::string>& damaged) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    Statement copy(db,
                   "INSERT INTO damaged_values SELECT key, type, int_value, text_value, check_value, datetime('now') "
                   "FROM progress WHERE key = ?1");
    Statement remove(db, "DELETE FROM progress WHERE key = ?1");
    bool ok = copy.prepared() == SQLITE_OK && remove.prepared() == SQLITE_OK;
    for (const std::string& key : damaged) {
        for (Statement* stmt : {&copy, &remove}) {
            if (!ok) break;
            sqlite3_bind_text(stmt->get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = stmt->run() == SQLITE_DONE;
            sqlite3_clear_bindings(stmt->get());
        }
    }
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void ProgressStore::Impl::reportDamaged(const std::vector<std::string>& damaged, bool movedAside) {
    std::string keys;
    for (std::size_t i = 0; i < damaged.size() && i < 8; ++i) {
        if (i > 0) keys += ", ";
        std::string shown;
        for (const char c : damaged[i].substr(0, 40)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
        keys += "'" + shown + "'";
    }
    if (damaged.size() > 8) keys += ", ...";
    log.error("progress store: " + std::to_string(damaged.size()) + " saved value" + (damaged.size() == 1 ? "" : "s") +
              " in " + file.string() + " failed " + (damaged.size() == 1 ? "its" : "their") + " checksum (" + keys +
              "); " + (movedAside ? "moved aside into its table damaged_values, " : "") +
              (damaged.size() == 1 ? "it reads" : "they read") + " as never saved");
}

ProgressStore::Impl::OpenResult ProgressStore::Impl::checkIntegrity(std::string& why) {
    std::string check;
    if (const int rc = Statement(db, "PRAGMA quick_check").readText(check); rc != SQLITE_OK) return failure(why, rc);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');  // one log line
        why = "cannot use " + file.string() + " (" + check + ")";
        return OpenResult::Broken;
    }
    return OpenResult::Ready;
}

ProgressStore::Impl::OpenResult ProgressStore::Impl::prepareStatements(std::string& why) {
    beginStmt = Statement(db, "BEGIN IMMEDIATE", SQLITE_PREPARE_PERSISTENT);
    upsertStmt = Statement(db,
                           "INSERT INTO progress (key, type, int_value, text_value, check_value) VALUES (?1, ?2, ?3, ?4, ?5) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
                           "text_value = excluded.text_value, check_value = excluded.check_value",
                           SQLITE_PREPARE_PERSISTENT);
    commitStmt = Statement(db, "COMMIT", SQLITE_PREPARE_PERSISTENT);
    rollbackStmt = Statement(db, "ROLLBACK", SQLITE_PREPARE_PERSISTENT);
    for (const Statement* stmt : {&beginStmt, &upsertStmt, &commitStmt, &rollbackStmt})
        if (stmt->prepared() != SQLITE_OK) return failure(why, stmt->prepared());
    return OpenResult::Ready;
}

bool ProgressStore::Impl::loadValues(int& rc, bool& foreign, int layout, std::vector<std::string>& damaged) {
    const bool checked = layout >= kFirstCheckedLayout;
    Statement select(db, checked ? "SELECT key, type, int_value, text_value, check_value FROM progress"
                                 : "SELECT key, type, int_value, text_value, NULL FROM progress");
    if ((rc = select.prepared()) != SQLITE_OK) {
        foreign = (rc & 0xff) == SQLITE_ERROR;  // no such table or column
        return false;
    }
    sqlite3_stmt* stmt = select.get();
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
        // Rows an older layout wrote have no checksum yet and are taken as they are.
        const bool unchecked = sqlite3_column_type(stmt, 4) == SQLITE_NULL;
        if ((checked && unchecked) ||
            (!unchecked && sqlite3_column_int64(stmt, 4) != valueCheck(key, entry.kind, entry.number, entry.text))) {
            damaged.push_back(std::move(key));
            continue;
        }
        loaded.emplace(std::move(key), std::move(entry));
    }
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

// The values as saved, read through a connection that writes nothing: for
// a folder this copy may not write (read-only, a full disk, another copy's).
// False with `why` when not even that works; the store is empty then.
bool ProgressStore::Impl::readSavedValues(std::string& why) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        why = "no saved progress";
        return false;
    }
    if (const int version = headerLayout(file); version > kLayoutVersion) {
        why = "written by a newer version of the game";
        return false;
    }
    // A plain read-only open sees the WAL too, but needs its -shm file; in a
    // folder where that cannot be made, the file alone is read as it is
    // (after a clean exit it holds everything).
    const std::string uris[] = {"file:" + uriPath(file) + "?mode=ro", "file:" + uriPath(file) + "?immutable=1"};
    int rc = SQLITE_ERROR;
    for (const std::string& uri : uris) {
        closeConnection(db);
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) continue;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyMillis);
        bool foreign = false;
        std::vector<std::string> damaged;
        if (int version = 0; Statement(db, "PRAGMA user_version").readInt(version) == SQLITE_OK && version <= kLayoutVersion &&
                             loadValues(rc, foreign, version, damaged)) {
            if (!damaged.empty()) reportDamaged(damaged, false);  // this copy may not write: they stay where they are
            closeConnection(db);
            return true;
        }
    }
    why = sqliteMessage(db, rc);
    closeConnection(db);
    return false;
}

void ProgressStore::Impl::goInMemory() {
    onDisk = false;
    closeDatabase();
    std::lock_guard lock(dataMutex);
    for (auto* entry : dirty) entry->second.dirty = false;
    dirty.clear();
}

void ProgressStore::Impl::closeDatabase() {
    // The statements first: closing the connection finalizes what is left.
    for (Statement* stmt : {&beginStmt, &upsertStmt, &commitStmt, &rollbackStmt}) *stmt = Statement();
    closeConnection(db);
}

void ProgressStore::Impl::setNotice(std::string text) {
    std::lock_guard lock(noticeMutex);
    notice = std::move(text);
}

// [SECTION] saving

bool ProgressStore::Impl::save() {
    // Taken before looking at the changes: a save that finds nothing to do
    // must still not return while another thread's save of earlier writes
    // is on its way to the file.
    std::lock_guard saveLock(saveMutex);
    if (!onDisk.load(std::memory_order_relaxed)) return false;
    {
        std::lock_guard lock(dataMutex);
        if (dirty.empty()) return !saveFailing;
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
    bool saved = commit(rc);
    std::string failure;
    if (!saved) {
        failure = sqliteMessage(db, rc);  // before the rollback replaces it
        rollback();
        // A full disk: fold the WAL back into the file and cut it to nothing
        // (often all the room a save needs), then try once more.
        if (mayBeOutOfSpace(rc)) {
            foldBackWal();
            saved = commit(rc);
            if (!saved) rollback();
        }
    }
    if (saved) {
        if (saveFailing) log.info("progress store: saving works again");
        if (saveFailing) {
            std::lock_guard lock(noticeMutex);
            failingNow = false;
        }
        saveFailing = false;
        // However fast the saves come, the WAL stays bounded: past the limit
        // this thread folds it back itself (a few ms, rarely).
        if (walPages >= (worker.joinable() ? kWalLimitPages : kCheckpointAfterPages)) foldBackWal();
#ifdef __EMSCRIPTEN__
        persistBrowserStorage();  // only then is the save in the browser's storage
#endif
        return true;
    }
    {
        // Keep the changes for the next save; keys written again meanwhile
        // are dirty already and hold their newer value.
        std::lock_guard lock(dataMutex);
        for (const PendingWrite& write : pending) markDirty(*write.entry);
    }
    // Said once per run of failures: at fifty saves a second a line each
    // would bury everything else in the log.
    if (!saveFailing) {
        log.error("progress store: saving to " + file.string() + " failed (" + failure +
                  "); the values stay in memory and the next save tries again");
        std::lock_guard lock(noticeMutex);
        failingNow = true;
        failingSince = std::chrono::steady_clock::now();
    }
    saveFailing = true;
    return false;
}

void ProgressStore::Impl::rollback() {
    if (!sqlite3_get_autocommit(db)) rollbackStmt.run();
}

void ProgressStore::Impl::foldBackWal() {
    // TRUNCATE copies every page back and empties the WAL file. Only one
    // checkpoint runs at a time, so while the worker's runs this one is
    // busy at once: it tries again for a little while (no commit can wake
    // the worker meanwhile, we are the writer), then leaves it to the next
    // save.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFoldBackWaitMillis);
    for (;;) {
        const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            walPages = 0;
            return;
        }
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > giveUp) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool ProgressStore::Impl::commit(int& rc) {
    const auto run = [&](Statement& stmt) {
        rc = stmt.run();
        return rc == SQLITE_DONE;
    };
    if (!run(beginStmt)) return false;
    sqlite3_stmt* upsert = upsertStmt.get();
    for (const PendingWrite& write : pending) {
        const std::string& key = write.entry->first;
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, static_cast<int>(write.kind));
        if (write.kind == Kind::Int) {
            sqlite3_bind_int(upsert, 3, write.number);
            sqlite3_bind_null(upsert, 4);
        } else {
            sqlite3_bind_null(upsert, 3);
            sqlite3_bind_text(upsert, 4, write.text.data(), static_cast<int>(write.text.size()), SQLITE_STATIC);
        }
        sqlite3_bind_int64(upsert, 5, valueCheck(key, write.kind, write.number, write.text));
        const bool ok = run(upsertStmt);
        sqlite3_clear_bindings(upsert);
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
// grows by a page a save, until it reaches kWalLimitPages and the saving
// thread folds it back and truncates it itself (see save()). That costs
// the one save a few ms, so it waits for a limit the game's own pace never
// reaches. We do not use journal_size_limit: truncating a grown WAL inside
// every commit that restarts it stalled that commit for 30 ms.

void ProgressStore::Impl::startCheckpoints() {
    int rc = sqlite3_open_v2(file.c_str(), &checkpointDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection only learns that the file is in WAL mode from its first
    // read; before that a checkpoint on it silently does nothing.
    if (rc == SQLITE_OK) rc = sqlite3_exec(checkpointDb, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    // The hook counts the WAL's pages either way; the saving thread folds it
    // back at the limit even when there is no worker.
    sqlite3_wal_hook(db, &Impl::walHook, this);
    if (rc != SQLITE_OK) {
        log.warning("progress store: no background checkpoints (" + sqliteMessage(checkpointDb, rc) +
                    "); saves will now and then be slow");
        closeConnection(checkpointDb);
        return;
    }
    sqlite3_busy_timeout(checkpointDb, 0);
    // The last connection to close folds the WAL in; that is the main one.
    sqlite3_db_config(checkpointDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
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
    impl.walPages = pages;  // runs inside commit(), under saveMutex
    if (pages < kCheckpointAfterPages || !impl.worker.joinable()) return SQLITE_OK;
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
