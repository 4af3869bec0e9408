#include "platform/device/log.h"

#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

// Sends spdlog's default logger into a string while it lives.
struct ConsoleCapture {
    std::ostringstream text;
    std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    ConsoleCapture() {
        auto logger = std::make_shared<spdlog::logger>("test", std::make_shared<spdlog::sinks::ostream_sink_st>(text));
        logger->set_pattern("%v");
        spdlog::set_default_logger(logger);
    }
    ~ConsoleCapture() { spdlog::set_default_logger(previous); }
};

TEST(Log, JournalKeepsLinesInOrderAndFindsTextSinceASerial) {
    eng::Log log;
    log.setConsole(false);
    log.info("first");
    const auto mark = log.nextSerial();
    log.warning("second");
    log.exception("boom", "AdsManager");
    EXPECT_FALSE(log.containsSince(mark, "first"));
    EXPECT_TRUE(log.containsSince(mark, "boo"));
    const auto lines = log.linesSince(mark);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
    EXPECT_EQ(lines[1].context, "AdsManager");
}

// A line said every physics step shows once on the console, then the count;
// the journal still has every line.
TEST(Log, ConsoleShowsARepeatedLineOnceWithItsCount) {
    ConsoleCapture console;
    {
        eng::Log log;
        log.setConsole(true);                      // whatever PARKING_LOG says
        log.setConsoleLevel(eng::LogLevel::Info);
        for (int i = 0; i < 4; ++i) log.info("Inside");
        log.warning("Inside");  // another level is another line
        log.info("done");
        log.info("done");
        EXPECT_EQ(log.linesSince(0).size(), 7u);
    }
    EXPECT_EQ(console.text.str(), "Inside\n(the line before came 3 more times)\nInside\ndone\n(the line before came 1 more time)\n");
}

// PARKING_LOG's values; the test runs set "warning" so the info lines stay
// in the journal unless a test asks for the console.
TEST(Log, ConsoleLevelHidesLowerLinesButTheJournalKeepsThem) {
    using Setting = eng::Log::ConsoleSetting;
    const std::vector<std::pair<const char*, std::optional<Setting>>> settings = {
        {"info", Setting{true, eng::LogLevel::Info}},       {"", Setting{true, eng::LogLevel::Info}},
        {"warning", Setting{true, eng::LogLevel::Warning}}, {"error", Setting{true, eng::LogLevel::Error}},
        {"off", Setting{false, eng::LogLevel::Info}},       {"Warning", std::nullopt},
        {"verbose", std::nullopt},
    };
    for (const auto& [value, expected] : settings) {
        const std::optional<Setting> got = eng::Log::consoleSetting(value);
        ASSERT_EQ(got.has_value(), expected.has_value()) << value;
        if (got) {
            EXPECT_EQ(got->on, expected->on) << value;
            EXPECT_EQ(got->lowest, expected->lowest) << value;
        }
    }

    ConsoleCapture console;
    {
        eng::Log log;
        log.setConsole(true);
        log.setConsoleLevel(eng::LogLevel::Warning);
        log.info("quiet");
        log.warning("odd");
        log.setConsoleLevel(eng::LogLevel::Info);  // a test that wants the info lines
        log.info("said");
        EXPECT_EQ(log.linesSince(0).size(), 3u);
    }
    EXPECT_EQ(console.text.str(), "odd\nsaid\n");
}
