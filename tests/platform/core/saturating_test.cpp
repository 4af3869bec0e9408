// Stored balances and counts stop at the ends of the 32-bit range instead
// of wrapping, and a win on a full balance keeps it full.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "app/script_runner.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/program_start.h"
#include "platform/device/log.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Saturating, SumsStopAtTheEndsOfTheRange) {
    struct Case {
        std::int32_t a;
        // The addend is 64-bit so that rows can hold amounts far outside the range of the stored
        // value.
        std::int64_t b;
        std::int32_t sum;
    };
    // Wrapping would turn kMax + 88 into -2147483561. The row with -kMax is one above kMin and
    // must come back unchanged, while kMax - 10 plus 10 lands exactly on the end. 5 + INT64_MAX
    // overflows even 64 bits, so widening, adding and then clamping is not enough.
    const Case cases[] = {
        {40, 50, 90},         {kMax, 88, kMax},      {kMax - 10, 10, kMax}, {kMin, -1, kMin},
        {0, -kMax, -kMax},    {5, INT64_MAX, kMax},  {5, INT64_MIN, kMin},  {kMax, INT64_MIN, kMin},
        {-100, 30, -70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        EXPECT_EQ(eng::saturatingAdd(c.a, c.b), c.sum);
    }
    // The fraction is dropped, not rounded. Casting 1e30 or NaN straight to a 32-bit integer is
    // undefined, so both need an answer of their own: the upper end and 0.
    EXPECT_EQ(eng::saturatingSeconds(12.9), 12);
    EXPECT_EQ(eng::saturatingSeconds(1e30), kMax);
    EXPECT_EQ(eng::saturatingSeconds(std::nan("")), 0);
}

TEST(Saturating, AWinOnAFullBalanceKeepsItFull) {
    eng::resetProgramState();
    eng::Engine engine;
    engine.log().setConsole(false);
    std::ostringstream out;
    app::ScriptRunner runner(engine, out);
    // The balance starts at kMax, so a single coin added with plain arithmetic would make it
    // negative and fail the script's last line.
    runner.loadText("store set int EarnedCoins 2147483647\nstore set int VehicleType 1\nstore set int level 1\n"
                    "store set int BestTimeL1 1000\nscene 3\nautoplay\nexpect store int EarnedCoins == 2147483647\n");
    const app::ScriptSummary summary = runner.run();
    EXPECT_TRUE(summary.ok()) << out.str();
}

}  // namespace
