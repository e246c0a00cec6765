// A month of the clock in virtual time, once in a zone whose offset goes
// forward and once in one whose offset goes back within the month. Every
// tick of the 31 days is delivered; the time text is compared at sampled
// ticks and at every tick near the offset change and the month's last
// midnight, which ends with a leap second.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/month_run.h"
#include "tests/support/env_guard.h"

namespace teklo::app::testing {
namespace {

struct ZoneMonth {
    const char* name;
    const char* zone;
    int year, month, day;            // the first day
    long offsetBefore, offsetAfter;  // seconds east of UTC around the change
    // The text at the last tick before the change and at the first after.
    const char* beforeChange;
    const char* atChange;
    std::uint32_t seed;  // of the user's choices
};

void PrintTo(const ZoneMonth& month, std::ostream* out) {
    *out << month.zone;
}

const ZoneMonth kMonths[] = {
    // Summer time begins on 29 March 2026 at 03:00, which becomes 04:00.
    {"Kyiv", "Europe/Kyiv", 2026, 3, 15, 2 * 3600, 3 * 3600, "02:59:59", "04:00:00", 20260315},
    // Summer time ends on 1 November 2026 at 02:00, which becomes 01:00,
    // two hours after the month's last midnight.
    {"NewYork", "America/New_York", 2026, 10, 15, -4 * 3600, -5 * 3600, "01:59:59", "01:00:00",
     20261015},
};

// A tick allocates nothing, so once every path has been taken the heap
// stays the same size to the byte. Until then it may grow by a few blocks
// taken once: the timer list doubles (to 272 bytes with glibc's header) when
// the first tooltip's timer joins the window's four, which with this seed
// happens after the first minute in Kyiv. After the first day, when every
// kind of step has been taken, the slack is less than one block of the
// smallest size (32 bytes) a day would add by the month's end.
constexpr std::size_t kWarmUpSlack = 1024;  // bytes, after the first minute
constexpr std::size_t kSteadySlack = 256;   // bytes, after the first day

class MonthRunTest : public ::testing::TestWithParam<ZoneMonth> {
  protected:
    MonthRunTest() : m_tz(GetParam().zone) {}

    MonthReport RunMonth() {
        const ZoneMonth& month = GetParam();
        MonthRun run(month.year, month.month, month.day, month.seed);
        MonthReport report = run.Run();
        EXPECT_EQ(report.stoppedAt, 0u) << "the run stopped at this millisecond: timers piled up";
        EXPECT_EQ(run.Errors(), std::vector<std::string>{}) << "no error box all month";
        return report;
    }

  private:
    teklo::testing::TzGuard m_tz;
};

TEST_P(MonthRunTest, ShowsTheLocalTimeAtEveryTickAndStaysWithinItsMarksAndTimers) {
    const ZoneMonth& month = GetParam();
    const MonthReport report = RunMonth();

    ASSERT_EQ(report.offsetChanges.size(), 1u) << "the month holds one change of offset";
    EXPECT_EQ(OffsetAt(report.offsetChanges.front() - 1), month.offsetBefore);
    EXPECT_EQ(OffsetAt(report.offsetChanges.front()), month.offsetAfter);

    EXPECT_EQ(report.clockTicks, kMonthDays * kSecondsPerDay);
    EXPECT_EQ(report.unchanged, 0u) << "every second's tick writes a new text";
    EXPECT_EQ(report.wrongTexts, 0u)
        << "of " << report.sampled
        << " compared, the first: " << ::testing::PrintToString(report.firstWrong);
    EXPECT_GT(report.sampled, report.clockTicks / kSampleEvery);
    EXPECT_EQ(report.sampledClose, static_cast<std::uint64_t>(2 * (2 * kCloseSeconds + 1) + 1))
        << "every tick of the minutes either side of both moments, and the leap second";
    EXPECT_EQ(report.beforeChange, month.beforeChange);
    EXPECT_EQ(report.atChange, month.atChange);
    EXPECT_EQ(report.beforeLeap, "23:59:59");
    EXPECT_EQ(report.atLeap, "23:59:60");
    EXPECT_EQ(report.afterLeap, "00:00:00");

    // Timer1 and Timer2 always, Timer3 and Timer4 while the hint blinks,
    // and one of the tooltip's.
    EXPECT_EQ(report.timerFaults, 0u);
    EXPECT_GE(report.fewestTimers, 2u);
    EXPECT_LE(report.mostTimers, 5u);

    // A skin switch marks the picture and the label's box at each of its
    // changes (its font, top and left, each fitted to the window); a tick
    // at the same moment adds the label's new text and the hint label's
    // box. Marks are taken at every moment, so they never pile up.
    EXPECT_LE(report.mostMarks, 8u);
    EXPECT_EQ(report.marksOutside, 0u);

    EXPECT_EQ(report.skins.wrong, 0u);
    EXPECT_GT(report.skins.byKey, 0u);
    EXPECT_GT(report.skins.byMenu, 0u);
    EXPECT_GT(report.skins.kept, 0u);

    EXPECT_EQ(report.tooltips.wrong, 0u);
    EXPECT_GT(report.tooltips.hidesByTime, 0u);
    EXPECT_GT(report.tooltips.hidesEarly, 0u);
    EXPECT_EQ(report.tooltips.shows, report.tooltips.hidesByTime + report.tooltips.hidesEarly +
                                         (report.tooltips.up ? 1 : 0));

    std::printf(
        "%s: %llu clock ticks, %llu compared; timers %zu to %zu; at most %zu marks; "
        "%llu skins by key, %llu from the menu, %llu menus without a skin; "
        "%llu tooltips; %.2f s\n",
        month.zone, static_cast<unsigned long long>(report.clockTicks),
        static_cast<unsigned long long>(report.sampled), report.fewestTimers, report.mostTimers,
        report.mostMarks, static_cast<unsigned long long>(report.skins.byKey),
        static_cast<unsigned long long>(report.skins.byMenu),
        static_cast<unsigned long long>(report.skins.kept),
        static_cast<unsigned long long>(report.tooltips.shows), report.seconds);
}

TEST_P(MonthRunTest, KeepsTheHeapFlatAfterTheFirstMinute) {
    if (!kHeapStatisticsMeaningful) {
        GTEST_SKIP() << "AddressSanitizer owns the heap: glibc's mallinfo2 does not see it";
    }
    const MonthReport report = RunMonth();
    const double perMonth = report.heapGrowthPerHour * static_cast<double>(kMonthDays * 24);
    std::printf(
        "%s: heap in use %zu bytes after the first minute, %zu after the first day, %zu at the "
        "end, at most %zu; growth after the first day %.3f bytes per hour, %.0f bytes a month\n",
        GetParam().zone, report.heapAfterMinute, report.heapAfterDay, report.heapAtEnd,
        report.heapMost, report.heapGrowthPerHour, perMonth);
    EXPECT_LE(report.heapMost, report.heapAfterMinute + kWarmUpSlack);
    EXPECT_LE(report.heapMostAfterDay, report.heapAfterDay + kSteadySlack);
    EXPECT_LE(perMonth, static_cast<double>(kSteadySlack));
}

INSTANTIATE_TEST_SUITE_P(Zones, MonthRunTest, ::testing::ValuesIn(kMonths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teklo::app::testing
