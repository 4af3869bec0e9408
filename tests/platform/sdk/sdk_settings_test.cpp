// The settings file as the game reads it at start: anything but a JSON
// object of settings gives the built-in settings and one warning that
// names the file and the reason; a FIFO never holds the start up.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/log.h"
#include "platform/sdk/sdk_settings.h"

namespace {

namespace fs = std::filesystem;

TEST(SdkSettings, AnUnusableSettingsFileGivesTheDefaultsAndAWarningSayingWhy) {
    const fs::path dir = fs::temp_directory_path() / ("parking-sdk-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* name;
        std::string content;  // "" with fifo: a FIFO; "" otherwise: no file
        bool fifo;
        const char* reason;
    };
    const Case cases[] = {
        {"a list", "[1,2,3]", false, "is not a JSON object of settings"},
        {"missing", "", false, "cannot open the file"},
        {"deep", std::string(100000, '[') + std::string(100000, ']'), false, "nests lists and objects deeper than 64 levels"},
        {"a FIFO", "", true, "is not a regular file"},
        {"a wrong type", R"({"remoteConfig": {"url": 5}})", false, "bad settings file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "settings.json";
        fs::remove(file);
        if (c.fifo) ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else if (!c.content.empty()) std::ofstream(file) << c.content;
        eng::Log log;
        log.setConsole(false);
        const eng::sdk::SdkSettings s = eng::sdk::readSdkSettings(file, log);
        EXPECT_EQ(s.remoteConfigUrl, "");
        EXPECT_EQ(s.remoteConfigTimeoutSeconds, eng::sdk::SdkSettings{}.remoteConfigTimeoutSeconds);
        const auto lines = log.linesSince(0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
        EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("the built-in settings are used"), std::string::npos) << lines[0].text;
    }
    fs::remove_all(dir);
}

}  // namespace
