#include "platform/store/progress_store.h"

#include "platform/device/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using eng::Log;
using eng::LogLevel;
using eng::ProgressStore;

namespace {

// A folder of its own under the system's temp folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        std::random_device seed;
        path_ = fs::temp_directory_path() /
                ("parking-store-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(seed()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path db() const { return path_ / "progress.db"; }

private:
    fs::path path_;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir))
        if (item.path().filename().string().rfind(prefix, 0) == 0) found.push_back(item.path());
    return found;
}

int countLines(const Log& log, std::uint64_t since, LogLevel level) {
    int n = 0;
    for (const auto& line : log.linesSince(since)) n += line.level == level ? 1 : 0;
    return n;
}

class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override { log.setConsole(false); }

    Log log;
    TempDir dir;
};

// A child process that reports through a pipe and can be killed at any time.
struct Child {
    pid_t pid = -1;
    int readEnd = -1;
    std::int32_t lastRead = 0;

    template <typename Body>
    static Child start(Body body) {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        Child child;
        child.pid = fork();
        // Never go on with pid -1: kill(-1, ...) signals every process we may signal.
        if (child.pid < 0) std::abort();
        if (child.pid == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        child.readEnd = fds[0];
        return child;
    }

    // Kills the child and returns the last number it sent before it died
    // (0 when none).
    std::int32_t killAndReap() {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        std::int32_t last = lastRead, value = 0;
        while (read(readEnd, &value, sizeof value) == sizeof value) last = value;
        close(readEnd);
        return last;
    }

    // Blocks until the child has sent its first number, so that a kill that
    // follows lands while it is saving, however slow the machine.
    void waitForFirstNumber() {
        if (read(readEnd, &lastRead, sizeof lastRead) != sizeof lastRead) lastRead = 0;
    }

    // Waits for the child to end by itself; its exit code.
    int exitCode() {
        int status = 0;
        waitpid(pid, &status, 0);
        close(readEnd);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

void sendInt(int fd, std::int32_t value) {
    if (write(fd, &value, sizeof value) != sizeof value) _exit(3);
}

bool readInt(int fd, std::int32_t& value) { return read(fd, &value, sizeof value) == sizeof value; }

}  // namespace

TEST(ProgressStoreFolder, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/parking"},
        {nullptr, "/home/player/.local/share/parking"},
        {"", "/home/player/.local/share/parking"},
        {"relative/dir", "/home/player/.local/share/parking"},  // not absolute: ignored
    };
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> oldXdg = saved("XDG_DATA_HOME"), oldHome = saved("HOME");
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        if (c.xdg != nullptr) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(ProgressStore::defaultDataDir(), fs::path(c.expected)) << (c.xdg != nullptr ? c.xdg : "unset");
    }
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    };
    restore("XDG_DATA_HOME", oldXdg);
    restore("HOME", oldHome);
}

TEST_F(ProgressStoreTest, FreshStoreReadsDefaults) {
    ProgressStore store(dir.path(), log);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("UnlockedLevel"), 0);
    EXPECT_EQ(store.getString("Plane2Available"), "");
    EXPECT_TRUE(fs::exists(dir.db()));

    ProgressStore memory(log);
    EXPECT_FALSE(memory.persistent());
    EXPECT_EQ(memory.getInt("level"), 0);
    memory.setInt("level", 3);
    memory.setString("SteerControl", "Tilt");
    memory.save();
    EXPECT_EQ(memory.getInt("level"), 3);
    EXPECT_EQ(memory.getString("SteerControl"), "Tilt");
}

TEST_F(ProgressStoreTest, ReopenKeepsSavedValuesAndTheirTypes) {
    struct IntCase {
        const char* key;
        std::int32_t value;
    };
    struct TextCase {
        std::string key;
        std::string value;
    };
    const IntCase ints[] = {{"level", 7}, {"zero", 0}, {"lowest", INT32_MIN}, {"highest", INT32_MAX}, {"", 42}};
    const TextCase texts[] = {
        {"Plane1Available", "true"},
        {"empty", ""},
        {"quote'; DROP TABLE progress; --", "it's \"quoted\""},
        {"unicode", "Fahrzeug \xc3\xa4\xe2\x82\xac"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"long", std::string(5000, 'x')},
    };
    {
        ProgressStore store(dir.path(), log);
        for (const auto& c : ints) store.setInt(c.key, c.value);
        for (const auto& c : texts) store.setString(c.key, c.value);
        // A key that changes type keeps only the last one.
        store.setInt("switches", 5);
        store.save();
        store.setString("switches", "now text");
        store.save();
    }
    ProgressStore store(dir.path(), log);
    for (const auto& c : ints) {
        EXPECT_EQ(store.getInt(c.key), c.value) << c.key;
        EXPECT_EQ(store.getString(c.key), "") << c.key;
    }
    for (const auto& c : texts) {
        EXPECT_EQ(store.getString(c.key), c.value) << c.key;
        EXPECT_EQ(store.getInt(c.key), 0) << c.key;
    }
    EXPECT_EQ(store.getString("switches"), "now text");
    EXPECT_EQ(store.getInt("switches"), 0);
}

TEST_F(ProgressStoreTest, OnlySavedWritesReachTheDisk) {
    {
        ProgressStore store(dir.path(), log);
        store.setInt("EarnedCoins", 120);
        store.setString("Plane3Available", "false");
        store.save();
        store.setInt("EarnedItems", 4);        // never saved
        store.setString("SteerControl", "Tilt");  // never saved
        store.setInt("EarnedCoins", 999);     // saved value changed, not saved again
        EXPECT_EQ(store.getInt("EarnedItems"), 4);
        EXPECT_EQ(store.getInt("EarnedCoins"), 999);
    }
    ProgressStore store(dir.path(), log);
    EXPECT_EQ(store.getInt("EarnedCoins"), 120);
    EXPECT_EQ(store.getString("Plane3Available"), "false");
    EXPECT_EQ(store.getInt("EarnedItems"), 0);
    EXPECT_EQ(store.getString("SteerControl"), "");
}

// A save writes what changed since the last one and nothing else; with
// nothing changed it does not touch the files at all.
TEST_F(ProgressStoreTest, SaveWritesOnlyWhatChanged) {
    ProgressStore store(dir.path(), log);
    for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(40, 'v'));
    store.setInt("carspeed", 12);
    store.save();

    struct Snapshot {
        std::uintmax_t walSize = 0, dbSize = 0;
        std::int64_t walTime = 0, dbTime = 0;  // nanoseconds
        bool operator==(const Snapshot&) const = default;
    };
    const auto snapshot = [&] {
        struct stat wal {}, db {};
        EXPECT_EQ(stat((dir.db().string() + "-wal").c_str(), &wal), 0);
        EXPECT_EQ(stat(dir.db().c_str(), &db), 0);
        const auto nanos = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; };
        return Snapshot{static_cast<std::uintmax_t>(wal.st_size), static_cast<std::uintmax_t>(db.st_size),
                        nanos(wal.st_mtim), nanos(db.st_mtim)};
    };
    const Snapshot before = snapshot();
    // Long enough for a coarse file clock to tick if anything were written.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int i = 0; i < 50; ++i) store.save();
    store.setInt("carspeed", 12);  // the values they already hold
    store.setString("key7", std::string(40, 'v'));
    store.save();
    EXPECT_EQ(snapshot(), before);

    // One changed key is one changed page of the table, not the whole store.
    store.setInt("carspeed", 13);
    store.save();
    const Snapshot after = snapshot();
    EXPECT_NE(after.walTime, before.walTime);
    EXPECT_GT(after.walSize, before.walSize);
    EXPECT_LE(after.walSize - before.walSize, 2u * (4096 + 24));  // at most two WAL frames
}

// The commits themselves never fold the WAL back into progress.db; a worker
// does, while the store is open.
TEST_F(ProgressStoreTest, WalIsCheckpointedInTheBackground) {
    ProgressStore store(dir.path(), log);
    store.save();
    const auto emptySize = fs::file_size(dir.db());
    for (int i = 0; i < 400; ++i) {
        store.setString("key" + std::to_string(i), std::string(200, 'v'));
        store.save();
    }
    bool grew = false;
    for (int wait = 0; wait < 500 && !grew; ++wait) {
        grew = fs::file_size(dir.db()) > emptySize + 20 * 4096;
        if (!grew) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(grew) << "progress.db is still " << fs::file_size(dir.db()) << " bytes";

    // Saves racing the checkpoints never fail on them (the writer does not
    // wait for anyone, so a clash would show as a failed save).
    for (int i = 0; i < 3000; ++i) {
        store.setInt("carspeed", i);
        store.save();
    }
    EXPECT_TRUE(log.linesSince(0).empty());
}

TEST_F(ProgressStoreTest, SavedValuesSurviveAKill) {
    for (int round = 1; round <= 100; ++round) {
        Child child = Child::start([&](int fd) {
            Log childLog;
            childLog.setConsole(false);
            ProgressStore store(dir.path(), childLog);
            store.setInt("level", round);
            store.setString("Plane1Available", "round " + std::to_string(round));
            store.save();
            store.setInt("EarnedItems", -round);  // not saved; may or may not be lost
            sendInt(fd, round);
            pause();
        });
        std::int32_t reported = 0;
        ASSERT_TRUE(readInt(child.readEnd, reported)) << "child died in round " << round;
        ASSERT_EQ(child.killAndReap(), 0);  // nothing after the one report

        ProgressStore store(dir.path(), log);
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("level"), round);
        EXPECT_EQ(store.getString("Plane1Available"), "round " + std::to_string(round));
        EXPECT_EQ(store.getString("level"), "");
    }
    EXPECT_TRUE(filesStartingWith(dir.path(), "progress.db.corrupt").empty());
}

// Each save writes the same counter to several keys; a kill at a random
// instant, also while opening, must leave all of them equal, and at least
// at the last value the child reported as saved.
TEST_F(ProgressStoreTest, KillDuringAStormOfSavesLeavesAConsistentFile) {
    const char* keys[] = {"BestTimeL1", "BestTimeL2", "BestTimeL3", "EarnedCoins", "UnlockedLevel"};
    std::mt19937 random(12345);
    std::int32_t lastSeen = 0;
    for (int round = 0; round < 300; ++round) {
        Child child = Child::start([&](int fd) {
            Log childLog;
            childLog.setConsole(false);
            ProgressStore store(dir.path(), childLog);
            for (std::int32_t counter = store.getInt(keys[0]) + 1;; ++counter) {
                for (const char* key : keys) store.setInt(key, counter);
                store.setString("counter", std::to_string(counter));
                store.save();
                sendInt(fd, counter);
            }
        });
        child.waitForFirstNumber();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        const std::int32_t reported = child.killAndReap();

        ProgressStore store(dir.path(), log);
        ASSERT_TRUE(store.persistent());
        const std::int32_t value = store.getInt(keys[0]);
        for (const char* key : keys) ASSERT_EQ(store.getInt(key), value) << key << " in round " << round;
        ASSERT_EQ(store.getString("counter"), value == 0 ? "" : std::to_string(value));
        ASSERT_GE(value, reported) << "a saved value was lost in round " << round;
        ASSERT_GE(value, lastSeen) << "an older state came back in round " << round;
        lastSeen = value;
    }
    EXPECT_GT(lastSeen, 300);  // the children got well into saving before the kills
    EXPECT_TRUE(filesStartingWith(dir.path(), "progress.db.corrupt").empty());
}

// Files that are not a database, or a database with a damaged page, are
// moved aside with their -wal and -shm files, and play goes on with an
// empty store that is kept.
TEST_F(ProgressStoreTest, BrokenFileIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        void (*make)(const TempDir&, Log&);
    };
    const Case cases[] = {
        {"short text", [](const TempDir& d, Log&) { writeFile(d.db(), "not a database"); }},
        {"garbage with a wal",
         [](const TempDir& d, Log&) {
             std::string bytes(8192, '\0');
             std::mt19937 random(7);
             for (char& c : bytes) c = static_cast<char>(random());
             writeFile(d.db(), bytes);
             writeFile(d.db().string() + "-wal", bytes.substr(0, 1000));
         }},
        {"damaged page",
         [](const TempDir& d, Log& l) {
             {
                 ProgressStore store(d.path(), l);
                 for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(40, 'v'));
                 store.save();
             }
             std::string bytes = readFile(d.db());
             ASSERT_GT(bytes.size(), 3 * 4096u);
             std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xa5');  // the table's pages
             writeFile(d.db(), bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        c.make(d, log);
        const std::string original = readFile(d.db());
        const bool hadWal = fs::exists(d.db().string() + "-wal");
        const auto mark = log.nextSerial();
        {
            ProgressStore store(d.path(), log);
            EXPECT_TRUE(store.persistent());
            EXPECT_EQ(store.getString("key1"), "");
            EXPECT_EQ(countLines(log, mark, LogLevel::Error), 1);
            EXPECT_TRUE(log.containsSince(mark, "moved it aside as progress.db.corrupt-"));
            store.setInt("level", 5);
            store.save();
        }
        std::vector<fs::path> aside = filesStartingWith(d.path(), "progress.db.corrupt-");
        std::sort(aside.begin(), aside.end());
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(readFile(aside[0]), original);
        if (hadWal) {
            EXPECT_TRUE(fs::exists(aside[0].string() + "-wal"));
        }

        const auto reopened = log.nextSerial();
        ProgressStore store(d.path(), log);
        EXPECT_EQ(store.getInt("level"), 5);
        EXPECT_TRUE(log.linesSince(reopened).empty());
    }
}

TEST_F(ProgressStoreTest, UnwritableFolderRunsInMemoryWithOneWarning) {
    writeFile(dir.path() / "afile", "a regular file");
    const fs::path impossible = dir.path() / "afile" / "sub";  // not even root can create this
    const auto mark = log.nextSerial();
    ProgressStore store(impossible, log);
    EXPECT_FALSE(store.persistent());
    store.setInt("EarnedCoins", 80);
    store.setString("SteerControl", "Steering");
    for (int i = 0; i < 10; ++i) store.save();
    EXPECT_EQ(store.getInt("EarnedCoins"), 80);
    EXPECT_EQ(store.getString("SteerControl"), "Steering");

    const auto lines = log.linesSince(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("progress will not be kept"), std::string::npos);
}

// Runs SQL on the store's file with the store closed, as damage or an older game would leave it.
void tamper(const fs::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

std::int64_t countRows(const fs::path& db, const char* sql) {
    sqlite3* handle = nullptr;
    sqlite3_open(db.c_str(), &handle);
    sqlite3_stmt* stmt = nullptr;
    std::int64_t n = -1;
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return n;
}

// Damage that SQLite's own checks cannot see (the page is sound, a value in
// it is not) fails the value's checksum: that value is reported, moved
// aside and reads as never saved; every other value stays.
TEST_F(ProgressStoreTest, AValueFailingItsChecksumIsReportedMovedAsideAndNeverRead) {
    struct Case {
        const char* name;
        const char* sql;
        const char* key;  // the value that must read as never saved
    };
    const Case cases[] = {
        {"a level number", "UPDATE progress SET int_value = 2 WHERE key = 'UnlockedLevel'", "UnlockedLevel"},
        {"a coin count", "UPDATE progress SET int_value = 50 WHERE key = 'EarnedCoins'", "EarnedCoins"},
        {"a text", "UPDATE progress SET text_value = 'Tilt' WHERE key = 'SteerControl'", "SteerControl"},
        {"a key's name", "UPDATE progress SET key = 'Truck3Avialablf' WHERE key = 'Truck3Avialable'", "Truck3Avialable"},
        {"the kind", "UPDATE progress SET type = 1, text_value = '7' WHERE key = 'UnlockedLevel'", "UnlockedLevel"},
        {"the checksum", "UPDATE progress SET check_value = check_value + 1 WHERE key = 'EarnedCoins'", "EarnedCoins"},
        {"no checksum", "UPDATE progress SET check_value = NULL WHERE key = 'EarnedCoins'", "EarnedCoins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        {
            ProgressStore store(dir.path(), log);
            store.setInt("UnlockedLevel", 7);
            store.setInt("EarnedCoins", 500);
            store.setInt("Truck3Avialable", 1);
            store.setString("SteerControl", "Steering");
            ASSERT_TRUE(store.save());
        }
        tamper(dir.db(), c.sql);
        const auto mark = log.nextSerial();
        {
            ProgressStore store(dir.path(), log);
            EXPECT_TRUE(store.persistent());
            EXPECT_EQ(countLines(log, mark, LogLevel::Error), 1);
            EXPECT_TRUE(log.containsSince(mark, "failed its checksum ('"));
            EXPECT_TRUE(log.containsSince(mark, "moved aside into its table damaged_values"));
            const std::string key = c.key;
            EXPECT_EQ(store.getInt("UnlockedLevel"), key == "UnlockedLevel" ? 0 : 7);
            EXPECT_EQ(store.getInt("EarnedCoins"), key == "EarnedCoins" ? 0 : 500);
            EXPECT_EQ(store.getInt("Truck3Avialable"), key == "Truck3Avialable" ? 0 : 1);
            EXPECT_EQ(store.getString("SteerControl"), key == "SteerControl" ? "" : "Steering");
        }
        EXPECT_EQ(countRows(dir.db(), "SELECT count(*) FROM damaged_values"), 1);
        const auto again = log.nextSerial();
        ProgressStore reopened(dir.path(), log);
        EXPECT_EQ(countLines(log, again, LogLevel::Error), 0) << "reported once: the value is out of the way";
    }
}

// A file from before the checksums is read as it is and upgraded at once.
TEST_F(ProgressStoreTest, AnOlderFileWithoutChecksumsIsReadAndUpgraded) {
    tamper(dir.db(),
           "PRAGMA journal_mode=WAL;"
           "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN (0, 1)),"
           "  int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
           "INSERT INTO progress VALUES ('EarnedCoins', 0, 450, NULL), ('SteerControl', 1, NULL, 'Tilt');"
           "PRAGMA user_version=1;");
    {
        const auto mark = log.nextSerial();
        ProgressStore store(dir.path(), log);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("EarnedCoins"), 450);
        EXPECT_EQ(store.getString("SteerControl"), "Tilt");
        EXPECT_EQ(countLines(log, mark, LogLevel::Error), 0);
    }
    EXPECT_EQ(countRows(dir.db(), "PRAGMA user_version"), 2);
    EXPECT_EQ(countRows(dir.db(), "SELECT count(*) FROM progress WHERE check_value IS NULL"), 0);
    tamper(dir.db(), "UPDATE progress SET int_value = 45 WHERE key = 'EarnedCoins'");
    ProgressStore store(dir.path(), log);
    EXPECT_EQ(store.getInt("EarnedCoins"), 0) << "from now on the upgraded file's values are checked";
}

TEST_F(ProgressStoreTest, NewerLayoutIsLeftUntouched) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.db().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL;"
                               "CREATE TABLE progress (key TEXT PRIMARY KEY, type INTEGER, int_value INTEGER,"
                               "  text_value TEXT, changed_at INTEGER);"
                               "INSERT INTO progress VALUES ('level', 0, 9, NULL, 0);"
                               "PRAGMA user_version=3;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string original = readFile(dir.db());
    const auto mark = log.nextSerial();
    {
        ProgressStore store(dir.path(), log);
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.getInt("level"), 0);
        store.setInt("level", 3);
        store.save();
        EXPECT_EQ(store.getInt("level"), 3);
    }
    EXPECT_EQ(countLines(log, mark, LogLevel::Error), 1);
    EXPECT_TRUE(log.containsSince(mark, "newer version"));
    EXPECT_EQ(readFile(dir.db()), original);
    EXPECT_EQ(filesStartingWith(dir.path(), ""), std::vector<fs::path>{dir.db()});  // no -wal, -shm or copies
}

// A file size limit of one byte makes every write to the WAL fail, as a full
// disk would. Runs in a child, since the limit holds for the whole process;
// the child's exit code names the check that failed.
TEST_F(ProgressStoreTest, FailedSaveKeepsTheChangesForTheNextSave) {
    Child child = Child::start([&](int) {
        Log childLog;
        childLog.setConsole(false);
        auto check = [](bool ok, int code) {
            if (!ok) _exit(code);
        };
        signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        {
            ProgressStore store(dir.path(), childLog);
            store.setInt("EarnedCoins", 10);
            store.save();

            const auto mark = childLog.nextSerial();
            rlimit tiny = original;
            tiny.rlim_cur = 1;
            check(setrlimit(RLIMIT_FSIZE, &tiny) == 0, 10);
            store.setInt("EarnedCoins", 20);
            store.setString("Plane2Available", "true");
            store.save();
            store.setInt("BestTimeL4", 31);
            store.save();
            store.save();
            check(store.getInt("EarnedCoins") == 20, 11);  // memory keeps the values
            check(countLines(childLog, mark, LogLevel::Error) == 1, 12);
            check(childLog.containsSince(mark, "failed"), 13);

            check(setrlimit(RLIMIT_FSIZE, &original) == 0, 14);
            store.save();
            check(childLog.containsSince(mark, "saving works again"), 15);
        }
        ProgressStore store(dir.path(), childLog);
        check(store.getInt("EarnedCoins") == 20, 16);
        check(store.getString("Plane2Available") == "true", 17);
        check(store.getInt("BestTimeL4") == 31, 18);
    });
    EXPECT_EQ(child.exitCode(), 0);
}

TEST_F(ProgressStoreTest, SecondThreadWritesWhileTheMainThreadSaves) {
    constexpr int kRounds = 20000;
    {
        ProgressStore store(dir.path(), log);
        std::atomic<bool> wrongRead{false};
        std::thread other([&] {
            for (int i = 1; i <= kRounds; ++i) {
                store.setInt("BuyCash", i);
                store.setString("Plumo_Banner_Show", (i % 2) != 0 ? "true" : "false");
                if (store.getInt("BuyCash") != i) wrongRead = true;
                (void)store.getInt("carspeed");
            }
        });
        for (int i = 1; i <= kRounds; ++i) {
            store.setInt("carspeed", i);
            if (i % 4 == 0) store.save();
        }
        other.join();
        EXPECT_FALSE(wrongRead);
        store.save();
    }
    ProgressStore store(dir.path(), log);
    EXPECT_EQ(store.getInt("carspeed"), kRounds);
    EXPECT_EQ(store.getInt("BuyCash"), kRounds);
    EXPECT_EQ(store.getString("Plumo_Banner_Show"), "false");
}

// [SECTION] storage that fights back: special files, small and read-only
// disks, a second copy of the game

namespace {

// In a child process: a mount namespace of its own with a tmpfs of the given
// options at `at`, so nothing of the machine's mounts changes. False when
// this process may not mount (not root, or no namespaces here).
bool mountTmpfs(const fs::path& at, const char* options) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    // Keep our mounts from reaching the parent namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
}

// In a child process: ends it with `code` (the check that failed) unless ok.
void exitUnless(bool ok, int code) {
    if (!ok) _exit(code);
}

}  // namespace

// A FIFO, a folder or a device where the store's files should be: the store
// neither hangs nor touches them, and runs in memory with one warning.
TEST_F(ProgressStoreTest, SpecialFilesInPlaceOfTheDatabaseMeanMemoryModeWithOneWarning) {
    struct Case {
        const char* what;
        const char* file;  // which of the three is special
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"a FIFO", "progress.db", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", "progress.db", [](const fs::path& p) { fs::create_directory(p); }},
        {"a device", "progress.db-shm", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"a FIFO", "progress.db-wal", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + c.file);
        TempDir d;
        c.make(d.path() / c.file);
        const auto mark = log.nextSerial();
        ProgressStore store(d.path(), log);
        EXPECT_FALSE(store.persistent());
        store.setInt("EarnedCoins", 5);
        EXPECT_FALSE(store.save()) << "nothing is reported as saved";
        EXPECT_EQ(store.getInt("EarnedCoins"), 5);
        const auto lines = log.linesSince(mark);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_NE(lines[0].text.find(std::string(c.file) + " is " + c.what), std::string::npos) << lines[0].text;
        EXPECT_NE(store.savingNotice(), "");
    }
}

// 512 KB for the whole data folder: the WAL alone would fill it within a
// hundred saves. The store folds it back and truncates it when the disk is
// full, so saves go on; when a ballast file takes the last bytes, saves
// report failure, keep the values and succeed once there is room again.
// Nothing reported as saved is ever missing. A tmpfs of that size when we
// may mount one, else a 512 KB file size limit.
TEST_F(ProgressStoreTest, ASmallDiskKeepsEverySavedCoin) {
    Child child = Child::start([&](int) {
        Log childLog;
        childLog.setConsole(false);
        const auto check = exitUnless;
        const bool tmpfs = mountTmpfs(dir.path(), "size=512k");
        signal(SIGXFSZ, SIG_IGN);
        if (!tmpfs) {
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 512 * 1024;
            check(setrlimit(RLIMIT_FSIZE, &small) == 0, 10);
        }
        std::int32_t saved = 0;
        {
            ProgressStore store(dir.path(), childLog);
            check(store.persistent(), 11);
            for (std::int32_t coins = 1; coins <= 3000; ++coins) {
                store.setInt("EarnedCoins", coins);
                store.setString("Note", std::string(100 + coins % 50, 'n'));
                if (store.save()) saved = coins;
            }
            check(saved == 3000, 12);  // the log was folded back each time the disk filled
            check(store.savingNotice().empty(), 13);
            if (tmpfs) {
                // A ballast file takes every free byte, also those a fold
                // back frees, and each save is larger than the one before
                // (whose WAL space a fold back hands on), until one fails.
                std::ofstream ballast(dir.path() / "ballast", std::ios::binary);
                const std::string block(4096, 'b');
                const auto topUp = [&] {
                    while (ballast.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {}
                    ballast.clear();
                };
                std::int32_t coins = saved;
                bool failed = false;
                for (int i = 0; i < 100 && !failed; ++i) {
                    topUp();
                    store.setInt("EarnedCoins", ++coins);
                    store.setString("Note", std::string(8192 * (i + 1), 'x'));
                    if (store.save()) saved = coins;
                    else failed = true;
                }
                check(failed, 14);
                check(store.getInt("EarnedCoins") == coins, 15);  // kept in memory for the next save
                {
                    // What is on disk is exactly what was reported as saved.
                    ProgressStore peek(dir.path(), childLog);
                    check(peek.getInt("EarnedCoins") == saved, 16);
                }
                check(store.savingNotice().empty(), 17);  // not yet: a moment's failure is no news
                std::this_thread::sleep_for(std::chrono::milliseconds(3100));
                check(!store.savingNotice().empty(), 18);  // the player is told
                ballast.close();
                fs::remove(dir.path() / "ballast");
                check(store.save(), 19);
                saved = coins;
                check(store.savingNotice().empty(), 20);
            }
        }
        ProgressStore store(dir.path(), childLog);
        check(store.getInt("EarnedCoins") == saved, 21);
    });
    EXPECT_EQ(child.exitCode(), 0);
}

// Saves back to back, faster than any background checkpoint: the WAL stays
// near its limit (about 4 MB) instead of growing with every save.
TEST_F(ProgressStoreTest, TheWalStaysBoundedUnderBackToBackSaves) {
    ProgressStore store(dir.path(), log);
    std::uintmax_t largest = 0;
    for (int i = 0; i < 20000; ++i) {
        store.setInt("carspeed", i);
        store.setString("Note", std::to_string(i));
        ASSERT_TRUE(store.save());
        if (i % 100 == 0) largest = std::max<std::uintmax_t>(largest, fs::file_size(dir.db().string() + "-wal"));
    }
    EXPECT_LT(largest, 6u * 1024 * 1024);
}

// A second copy of the game on the same folder shows the saved progress but
// writes nothing, so the first copy's coins are never overwritten by it.
TEST_F(ProgressStoreTest, ASecondCopyOnTheSameFolderCannotLoseTheFirstCopysCoins) {
    int toChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    Child first = Child::start([&](int fd) {
        close(toChild[1]);
        Log childLog;
        childLog.setConsole(false);
        ProgressStore store(dir.path(), childLog);
        store.setInt("EarnedCoins", 10);
        if (!store.save()) _exit(20);
        sendInt(fd, 1);  // saved, and holding the folder
        std::int32_t go = 0;
        if (!readInt(toChild[0], go)) _exit(21);
        store.setInt("EarnedCoins", 30);
        if (!store.save()) _exit(22);
        sendInt(fd, 2);
        if (!readInt(toChild[0], go)) _exit(23);
    });
    close(toChild[0]);
    first.waitForFirstNumber();
    ASSERT_EQ(first.lastRead, 1);
    {
        const auto mark = log.nextSerial();
        ProgressStore second(dir.path(), log);
        EXPECT_FALSE(second.persistent());
        EXPECT_EQ(second.getInt("EarnedCoins"), 10);  // the saved progress, to play with
        EXPECT_EQ(countLines(log, mark, LogLevel::Warning), 1);
        EXPECT_TRUE(log.containsSince(mark, "another copy of the game is using the data folder " + dir.path().string()));
        EXPECT_NE(second.savingNotice(), "");
        second.setInt("EarnedCoins", 20);
        EXPECT_FALSE(second.save());
        std::int32_t step = 1;
        sendInt(toChild[1], step);
        std::int32_t answer = 0;
        EXPECT_TRUE(readInt(first.readEnd, answer));
        EXPECT_EQ(answer, 2);
        sendInt(toChild[1], step);
    }
    EXPECT_EQ(first.exitCode(), 0);
    close(toChild[1]);
    ProgressStore store(dir.path(), log);
    EXPECT_TRUE(store.persistent()) << "the folder is free again";
    EXPECT_EQ(store.getInt("EarnedCoins"), 30);
}

// Whatever sits where the lock file goes, a copy that cannot take the lock
// shows the saved progress, writes nothing and says why.
TEST_F(ProgressStoreTest, WithoutTheLockACopyWritesNothingWhateverIsAtTheLocksPath) {
    {
        ProgressStore first(dir.path(), log);
        first.setInt("EarnedCoins", 450);
        ASSERT_TRUE(first.save());
    }
    const fs::path lock = dir.path() / "progress.lock";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* why;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(lock); }, "progress.lock: Is a directory"},
        {"a dangling link", [&] { fs::create_symlink(dir.path() / "nowhere", lock); }, "progress.lock: it is a symbolic link"},
        {"a link to a file", [&] { fs::create_symlink(dir.db(), lock); }, "progress.lock: it is a symbolic link"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "progress.lock: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(lock);
        c.make();
        for (int copy = 0; copy < 2; ++copy) {  // neither of two copies takes the folder
            const auto mark = log.nextSerial();
            ProgressStore store(dir.path(), log);
            EXPECT_FALSE(store.persistent());
            EXPECT_EQ(store.getInt("EarnedCoins"), 450);
            EXPECT_EQ(countLines(log, mark, LogLevel::Warning), 1);
            EXPECT_TRUE(log.containsSince(mark, c.why));
            EXPECT_TRUE(log.containsSince(mark, "nothing this copy changes will be kept"));
            EXPECT_EQ(store.savingNotice(), "Progress is not being saved: its folder cannot be locked");
            store.setInt("EarnedCoins", 900);
            EXPECT_FALSE(store.save());
        }
    }
    fs::remove_all(lock);
    ProgressStore store(dir.path(), log);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("EarnedCoins"), 450) << "nothing a lockless copy did reached the file";
}

// Coins saved before the folder became read-only are read and played with;
// changes stay in memory, with one warning and a notice for the player.
TEST_F(ProgressStoreTest, AReadOnlyFolderHoldingSavedCoinsIsReadAndPlayedWith) {
    Child child = Child::start([&](int) {
        Log childLog;
        childLog.setConsole(false);
        const auto check = exitUnless;
        const bool tmpfs = mountTmpfs(dir.path(), "size=1m");
        {
            ProgressStore store(dir.path(), childLog);
            store.setInt("EarnedCoins", 90);
            store.setString("Plane2Available", "true");
            check(store.save(), 30);
        }
        if (tmpfs) check(::mount("tmpfs", dir.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0, 31);
        else check(::chmod(dir.path().c_str(), 0555) == 0 && ::access(dir.path().c_str(), W_OK) != 0, 32);
        const auto mark = childLog.nextSerial();
        ProgressStore store(dir.path(), childLog);
        check(!store.persistent(), 33);
        check(store.getInt("EarnedCoins") == 90, 34);
        check(store.getString("Plane2Available") == "true", 35);
        check(countLines(childLog, mark, LogLevel::Warning) == 1, 36);
        check(childLog.containsSince(mark, "changes are kept in memory only"), 37);
        check(!store.savingNotice().empty(), 38);
        store.setInt("EarnedCoins", 120);
        check(!store.save(), 39);
        check(store.getInt("EarnedCoins") == 120, 40);
    });
    EXPECT_EQ(child.exitCode(), 0);
    ::chmod(dir.path().c_str(), 0755);
}
