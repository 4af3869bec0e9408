#include "platform/device/log.h"

#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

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
    std::ostringstream console;
    auto previous = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>("test", std::make_shared<spdlog::sinks::ostream_sink_st>(console));
    logger->set_pattern("%v");
    spdlog::set_default_logger(logger);
    {
        eng::Log log;
        for (int i = 0; i < 4; ++i) log.info("Inside");
        log.warning("Inside");  // another level is another line
        log.info("done");
        log.info("done");
        EXPECT_EQ(log.linesSince(0).size(), 7u);
    }
    spdlog::set_default_logger(previous);
    EXPECT_EQ(console.str(), "Inside\n(the line before came 3 more times)\nInside\ndone\n(the line before came 1 more time)\n");
}
