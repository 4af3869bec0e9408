/*
 * Checks that a serial taken after the first of three log lines leaves that line out of later
 * searches and lists, while the other two keep their order.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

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
