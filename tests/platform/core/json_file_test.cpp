// The one bounded JSON reader every outside JSON file goes through: what it
// refuses and how it words it, and quotes that stay short whatever the value.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/json_file.h"

namespace {

namespace fs = std::filesystem;

struct JsonFileTest : ::testing::Test {
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    fs::path dir = fs::temp_directory_path() / ("parking-json-file-" + std::to_string(::getpid()));
    JsonFileTest() { fs::create_directories(dir); }
    // Removal reports through ec instead of throwing, because an exception leaving a destructor
    // would end the whole test program.
    ~JsonFileTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(JsonFileTest, OnlyARegularFileOfJsonWithinTheLimitsIsRead) {
    // 200000 bytes of brackets stay well under the 1 MB limit, so it is the depth check, not the
    // size check, that has to refuse this file.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::ofstream(dir / "list.json") << "[1,2,3]";
    std::ofstream(dir / "deep.json") << deep;
    std::ofstream(dir / "broken.json") << R"({"a": )";
    // Blanks between brackets are valid JSON, so size is the only ground for refusing this one.
    std::ofstream(dir / "big.json") << "[" << std::string(2 * 1024 * 1024, ' ') << "]";
    // Nothing ever writes to this FIFO. A plain blocking open for reading would wait forever, so a
    // reader that misses the file type hangs here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    struct Case {
        const char* file;
        const char* error;  // "" when read
    };
    const Case cases[] = {
        {"list.json", ""},
        {"missing.json", "cannot open the file (No such file or directory)"},
        {".", "is a folder, not a file"},
        {"fifo.json", "is not a regular file (a device, FIFO or socket)"},
        {"big.json", "is larger than the limit of 1 MB"},
        {"deep.json", "nests lists and objects deeper than 64 levels (line 1)"},
        {"broken.json", "is not JSON: [json.exception.parse_error.101]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        nlohmann::json j;
        std::string error;
        EXPECT_EQ(eng::readJsonFile(dir / c.file, j, error), *c.error == '\0');
        // Only the start is compared, since the parser adds its own detail after the code in the
        // broken.json message.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        EXPECT_LT(error.size(), 240u);
    }
}

TEST_F(JsonFileTest, AQuoteOfAValueStaysShortHoweverLargeOrDeep) {
    nlohmann::json deep = nlohmann::json::array();
    // Each turn wraps the previous value in a new array, so 60 turns give 61 nested levels around
    // an empty innermost list.
    for (int i = 0; i < 60; ++i) deep = nlohmann::json::array({deep, i});
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) wide.push_back(i);
    // A value that fits comes back as its whole compact text, with no dots added.
    EXPECT_EQ(eng::jsonExcerpt(nlohmann::json::parse(R"({"a":[1,2.5,"x"]})")), R"({"a":[1,2.5,"x"]})");
    for (const nlohmann::json& v : {deep, wide, nlohmann::json(std::string(100000, 'x'))}) {
        const std::string quote = eng::jsonExcerpt(v);
        // The 64 characters include the closing dots, so the text kept from the value is at most
        // 61.
        EXPECT_LE(quote.size(), 64u) << quote;
        EXPECT_TRUE(quote.ends_with("...")) << quote;
    }
}

}  // namespace
