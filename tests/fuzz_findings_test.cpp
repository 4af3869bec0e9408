// Every input that ever upset the JSON-file or the HTTP-reply fuzz target,
// replayed through the target's own code (fuzz/, linked here under other
// names). Ending at all, without a crash or a sanitizer report, passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int json_file_fuzz_one(const std::uint8_t* data, std::size_t size);
extern "C" int http_reply_fuzz_one(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

void replay(const char* target, int (*entry)(const std::uint8_t*, std::size_t)) {
    const fs::path findings = fs::path(PARKING_TEST_DIR) / "fixtures" / "fuzz" / target;
    ASSERT_TRUE(fs::is_directory(findings)) << findings;
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(findings))
        if (item.is_regular_file() && item.path().filename() != "README.md") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

TEST(FuzzFindings, JsonFilesAreReadOrRefusedCleanly) { replay("json_file", json_file_fuzz_one); }
TEST(FuzzFindings, ServerAnswersAreReadOrRefusedCleanly) { replay("http_reply", http_reply_fuzz_one); }

}  // namespace
