// Where a program with no --asset-dir reads the game from: the installed
// folder beside it when that holds the game, else the checkout's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/asset_folder.h"
#include "platform/core/engine.h"

namespace {

namespace fs = std::filesystem;

// Builds a throwaway install tree, prefix/bin for the program and prefix/share/parking for the
// game, and asks findAssetDir which folder it picks. The installed folder must win just when it
// holds scenes/build.json as a regular file; the last test leaves the tree aside and checks the
// running test program's own default.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("parking-asset-folder-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix" / "bin");
        std::ofstream(program()) << "a program";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path program() const { return root_ / "prefix" / "bin" / "parking"; }
    fs::path installed() const { return root_ / "prefix" / "share" / "parking"; }
    // Parent folders are made as needed, so "scenes/build.json/x" turns build.json itself into a
    // folder.
    void install(const std::string& file) {
        fs::create_directories((installed() / file).parent_path());
        std::ofstream(installed() / file) << "{}";
    }

    fs::path root_;
    // This path is compared and not opened, so it need not exist.
    const fs::path checkout_ = "/checkout/assets";
};

TEST_F(AssetFolder, TheInstalledGameBesideTheProgramWins) {
    install("scenes/build.json");
    // Paths compare by their text, so the result must come back without the "..":
    // bin/../share/parking has to read share/parking.
    EXPECT_EQ(eng::findAssetDir(program(), "../share/parking", checkout_), installed());
}

TEST_F(AssetFolder, WithoutAnInstalledGameTheCheckoutServes) {
    struct Case {
        const char* what;
        const char* installedFile;  // "" installs nothing
        fs::path program;           // empty: the fixture's
    };
    const Case cases[] = {
        {"no share/parking at all", "", {}},
        {"a share/parking with no build order", "scenes/level1.json", {}},
        {"a folder named build.json", "scenes/build.json/x", {}},
        {"the program is not known", "scenes/build.json", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case installed.
        fs::remove_all(root_ / "prefix" / "share");
        if (*c.installedFile) install(c.installedFile);
        // "-" becomes an empty path, the program that is not known, while a case that names none
        // gets the fixture's program.
        const fs::path from = c.program == "-" ? fs::path() : program();
        EXPECT_EQ(eng::findAssetDir(from, "../share/parking", checkout_), checkout_);
    }
}

TEST_F(AssetFolder, ARunFromTheBuildFolderReadsTheCheckout) {
    EXPECT_EQ(eng::runningProgram().filename(), "parking_tests");
    EXPECT_EQ(eng::defaultAssetDir(), fs::path(PARKING_ASSET_DIR));
    EXPECT_EQ(eng::Engine().assetDir(), fs::path(PARKING_ASSET_DIR));
    eng::EngineConfig named;
    // A folder named in the config goes before the default.
    named.assetDir = root_;
    EXPECT_EQ(eng::Engine(named).assetDir(), root_);
}

}  // namespace
