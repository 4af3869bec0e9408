// Held writes (a replay being watched): seen by reads, never saved, and
// forgotten when let go, while what was stored before stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/device/log.h"
#include "platform/store/progress_store.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgressStoreHeldWrites, AreReadButNeverSavedAndForgottenOnRelease) {
    const fs::path dir = fs::temp_directory_path() / ("parking_held_writes_" + std::to_string(getpid()));
    fs::remove_all(dir);
    eng::Log log;
    log.setConsole(false);
    {
        eng::ProgressStore store(dir, log);
        store.setInt("EarnedCoins", 90);
        store.setString("Name", "before");
        ASSERT_TRUE(store.save());
        store.holdWrites(true);
        EXPECT_TRUE(store.holdingWrites());
        store.setInt("EarnedCoins", 180);
        store.setString("Name", "during");
        store.setInt("UnlockedLevel", 6);
        EXPECT_EQ(store.getInt("EarnedCoins"), 180);
        EXPECT_EQ(store.getString("Name"), "during");
        EXPECT_TRUE(store.save());
    }
    {
        eng::ProgressStore store(dir, log);  // what reached the disk
        EXPECT_EQ(store.getInt("EarnedCoins"), 90);
        EXPECT_EQ(store.getInt("UnlockedLevel"), 0);
        store.holdWrites(true);
        store.setInt("EarnedCoins", 500);
        store.holdWrites(false);
        EXPECT_FALSE(store.holdingWrites());
        EXPECT_EQ(store.getInt("EarnedCoins"), 90);
        EXPECT_EQ(store.getString("Name"), "before");
    }
    fs::remove_all(dir);
}

}  // namespace
