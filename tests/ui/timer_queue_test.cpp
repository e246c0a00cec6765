#include "ui/timer_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/allocation_count.h"
#include "ui/exceptions.h"
#include "ui/virtual_scheduler.h"

namespace teklo::ui {
namespace {

using Handle = TimerQueue::Handle;
using Log = std::vector<Handle>;

using testing::AllocationsIn;

class RecordingReporter final : public ErrorReporter {
  public:
    void ReportError(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// Logs its timer's handle on every tick, then runs its action.
struct Ticker final : TimerClient {
    Ticker(Log& log, std::function<void()> action) : log(log), action(std::move(action)) {}
    void TimerElapsed() override {
        log.push_back(handle);
        if (action) {
            action();
        }
    }
    Log& log;
    std::function<void()> action;
    Handle handle = TimerScheduler::kNoTimer;
};

// A queue with the given coalescing window and timers that log their ticks.
struct Rig {
    explicit Rig(std::uint64_t coalesceMs = 0) : queue(coalesceMs) {}

    Handle Start(std::uint32_t intervalMs, std::uint64_t nowMs, std::function<void()> action = {}) {
        Ticker& ticker = tickers.emplace_back(log, std::move(action));
        ticker.handle = queue.Start(intervalMs, ticker, nowMs);
        return ticker.handle;
    }

    TimerQueue queue;
    Log log;
    RecordingReporter reporter;
    std::deque<Ticker> tickers;
};

TEST(TimerQueue, HandlesGrowWithEveryStartAndAreNotReused) {
    Rig rig;
    const Handle first = rig.Start(10, 0);
    const Handle second = rig.Start(10, 0);
    rig.queue.Stop(second);
    const Handle third = rig.Start(10, 0);
    EXPECT_NE(first, TimerScheduler::kNoTimer);
    EXPECT_GT(second, first);
    EXPECT_GT(third, second);
    EXPECT_EQ(rig.queue.Size(), 2u);

    EXPECT_EQ(rig.Start(0, 0), TimerScheduler::kNoTimer) << "an interval of 0 is refused";
    rig.queue.Stop(TimerScheduler::kNoTimer);
    rig.queue.Stop(second);
    EXPECT_EQ(rig.queue.Size(), 2u);

    rig.queue.Stop(first);
    rig.queue.Stop(third);
    EXPECT_EQ(rig.queue.NextDue(), std::nullopt);
}

TEST(TimerQueue, TicksGoByDueMomentAndTiesByStartOrder) {
    Rig rig;
    const Handle a = rig.Start(5, 0);  // due at 5
    const Handle b = rig.Start(3, 1);  // due at 4
    const Handle c = rig.Start(4, 0);  // due at 4
    const Handle d = rig.Start(2, 2);  // due at 4
    EXPECT_EQ(rig.queue.NextDue(), 4u);
    rig.queue.FireDue(5, &rig.reporter);
    EXPECT_EQ(rig.log, (Log{b, c, d, a}));
    EXPECT_EQ(rig.queue.NextDue(), 6u) << "each timer keeps its phase";
}

TEST(TimerQueue, AnErrorInATickIsReportedAndTheOthersStillTick) {
    Rig rig;
    const Handle a = rig.Start(10, 0, [] { throw Exception("broken tick"); });
    const Handle b = rig.Start(10, 0);
    rig.queue.FireDue(10, &rig.reporter);
    rig.queue.FireDue(20, &rig.reporter);
    EXPECT_EQ(rig.log, (Log{a, b, a, b}));
    EXPECT_EQ(rig.reporter.messages, (std::vector<std::string>(2, "broken tick")));
}

// Each row fires, with a window, a queue of three timers started at 0 and
// due at 10, 11 and 12.
struct WindowCase {
    const char* name;
    std::uint64_t coalesceMs;
    std::uint64_t nowMs;
    std::vector<std::size_t> ticked;  // the timers that tick, by start position
    std::uint64_t nextDue;            // milliseconds
};

// A failing case is printed by its name.
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class TimerQueueWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TimerQueueWindowTest, TicksWhatIsDueWithinTheWindow) {
    const WindowCase& c = GetParam();
    Rig rig(c.coalesceMs);
    const std::array<Handle, 3> timers{rig.Start(10, 0), rig.Start(11, 0), rig.Start(12, 0)};
    rig.queue.FireDue(c.nowMs, &rig.reporter);
    Log expected;
    for (std::size_t position : c.ticked) {
        expected.push_back(timers[position]);
    }
    EXPECT_EQ(rig.log, expected);
    EXPECT_EQ(rig.queue.NextDue(), c.nextDue);
}

INSTANTIATE_TEST_SUITE_P(
    Coalescing, TimerQueueWindowTest,
    ::testing::Values(WindowCase{"NoWindowTicksOnlyWhatIsDueNow", 0, 10, {0}, 11},
                      WindowCase{"NoWindowTicksNothingEarly", 0, 9, {}, 10},
                      WindowCase{"OneMillisecondTakesTheNextOneAlong", 1, 10, {0, 1}, 12},
                      WindowCase{"OneMillisecondTicksThatEarly", 1, 9, {0}, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerQueue, ATickStopsAndStartsTimers) {
    // Within a window of 1 ms the timer started at 10 with 1 ms would be
    // due; it still waits for the next firing.
    Rig rig(1);
    Handle b = TimerScheduler::kNoTimer;
    Handle c = TimerScheduler::kNoTimer;
    Handle started = TimerScheduler::kNoTimer;
    const Handle a = rig.Start(10, 0, [&] {
        rig.queue.Stop(b);
        started = rig.Start(1, 10);
    });
    b = rig.Start(10, 0);
    c = rig.Start(10, 0, [&] { rig.queue.Stop(c); });
    rig.queue.FireDue(10, &rig.reporter);
    EXPECT_EQ(rig.log, (Log{a, c}));
    EXPECT_EQ(rig.queue.Size(), 2u) << "the first and the started one run on";
    EXPECT_EQ(rig.queue.NextDue(), 11u);

    rig.queue.FireDue(11, &rig.reporter);
    EXPECT_EQ(rig.log, (Log{a, c, started}));
}

// A 500 ms timer's tick, delivered late on a busy machine, starts a 1000 ms
// timer, which must still share the 500 ms timer's wakeups; a tick far too
// late (a stopped process) starts it from the moment it is delivered.
TEST(TimerQueue, ATimerStartedByALateTickKeepsTheTicksPhase) {
    struct Case {
        std::uint64_t firedAt;  // milliseconds; the tick was due at 500
        std::uint64_t startedDue;
    };
    for (const Case c : {Case{500, 1500}, Case{505, 1500}, Case{600, 1500}, Case{601, 1601},
                         Case{3000, 4000}}) {
        Rig rig(1);
        Handle started = TimerScheduler::kNoTimer;
        const Handle half = rig.Start(500, 0, [&] {
            if (started == TimerScheduler::kNoTimer) {
                started = rig.Start(1000, c.firedAt);
            }
        });
        rig.queue.FireDue(c.firedAt, &rig.reporter);
        ASSERT_NE(started, TimerScheduler::kNoTimer);
        rig.log.clear();
        rig.queue.FireDue(c.startedDue, &rig.reporter);
        EXPECT_NE(std::find(rig.log.begin(), rig.log.end(), started), rig.log.end())
            << "fired at " << c.firedAt << ": the started timer is due at " << c.startedDue;
        if (c.startedDue == 1500) {
            EXPECT_EQ(rig.log, (Log{half, started})) << "one wakeup for both";
        }
    }
}

// Each row fires a timer started at 0 with 1000 ms once, late, and gives
// when it is due next.
struct GapCase {
    const char* name;
    std::uint64_t coalesceMs;
    std::uint64_t nowMs;
    std::uint64_t nextDue;  // milliseconds
};

// A failing case is printed by its name.
void PrintTo(const GapCase& c, std::ostream* out) {
    *out << c.name;
}

class TimerQueueGapTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(TimerQueueGapTest, MissedTicksAreNotDeliveredOneByOne) {
    const GapCase& c = GetParam();
    Rig rig(c.coalesceMs);
    const Handle timer = rig.Start(1000, 0);
    rig.queue.FireDue(c.nowMs, &rig.reporter);
    rig.queue.FireDue(c.nowMs, &rig.reporter);
    EXPECT_EQ(rig.log, (Log{timer}));
    EXPECT_EQ(rig.queue.NextDue(), c.nextDue);
}

INSTANTIATE_TEST_SUITE_P(Phase, TimerQueueGapTest,
                         ::testing::Values(GapCase{"OnTime", 1, 1000, 2000},
                                           GapCase{"LateWithinThePeriod", 1, 1700, 2000},
                                           GapCase{"AfterManyPeriods", 1, 5300, 6000},
                                           GapCase{"AfterManyPeriodsOnATickMoment", 1, 5000, 6000},
                                           GapCase{"AfterManyPeriodsWithoutWindow", 0, 5300, 6000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimerQueue, TicksBeyondOneFiringWaitForTheNextEarliestFirst) {
    // Timer i is started at 0 with 80 - i ms, so the later a timer was
    // started, the sooner it is due.
    constexpr std::size_t kTimers = TimerQueue::kMaxTicksPerFiring + 8;
    Rig rig;
    std::vector<Handle> timers;
    for (std::size_t i = 0; i < kTimers; ++i) {
        timers.push_back(rig.Start(static_cast<std::uint32_t>(80 - i), 0));
    }
    const Log byDue(timers.rbegin(), timers.rend());

    rig.queue.FireDue(100, &rig.reporter);
    EXPECT_EQ(rig.log, Log(byDue.begin(), byDue.begin() + TimerQueue::kMaxTicksPerFiring));
    EXPECT_EQ(rig.queue.NextDue(), 80u - (kTimers - TimerQueue::kMaxTicksPerFiring - 1))
        << "the earliest timer left behind is due next";

    rig.queue.FireDue(100, &rig.reporter);
    EXPECT_EQ(rig.log, byDue);
}

// Logs the virtual moment of every tick, with the client's name.
struct MomentLogger final : TimerClient {
    MomentLogger(const VirtualScheduler& scheduler, std::vector<std::string>& log, char name)
        : scheduler(scheduler), log(log), name(name) {}
    void TimerElapsed() override { log.push_back(std::to_string(scheduler.Now()) + name); }
    const VirtualScheduler& scheduler;
    std::vector<std::string>& log;
    char name;
};

TEST(VirtualSchedulerOnTheQueue, EveryTickIsDeliveredAtItsOwnMomentInOneLongAdvance) {
    VirtualScheduler scheduler;
    std::vector<std::string> log;
    MomentLogger seven(scheduler, log, 's');
    MomentLogger three(scheduler, log, 't');
    scheduler.StartTimer(7, seven);
    scheduler.StartTimer(3, three);
    scheduler.AdvanceTo(100);

    std::vector<std::string> expected;
    std::uint64_t moments = 0;
    for (std::uint64_t t = 1; t <= 100; ++t) {
        if (t % 7 == 0) {
            expected.push_back(std::to_string(t) + 's');
        }
        if (t % 3 == 0) {
            expected.push_back(std::to_string(t) + 't');
        }
        moments += (t % 7 == 0 || t % 3 == 0) ? 1 : 0;
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(scheduler.Wakeups(), moments);
    EXPECT_EQ(scheduler.Now(), 100u);
}

// Stepping from one due moment to the next reaches every tick at its own
// moment, as one long advance does, and a timer started between two steps
// counts from the step it was started at.
TEST(VirtualSchedulerOnTheQueue, NextDueStepsThroughEveryMomentInTurn) {
    VirtualScheduler scheduler;
    EXPECT_EQ(scheduler.NextDue(), std::nullopt);
    std::vector<std::string> log;
    MomentLogger seven(scheduler, log, 's');
    MomentLogger three(scheduler, log, 't');
    MomentLogger late(scheduler, log, 'l');
    scheduler.StartTimer(7, seven);
    scheduler.StartTimer(3, three);
    std::vector<std::uint64_t> steps;
    for (auto next = scheduler.NextDue(); next && *next <= 21; next = scheduler.NextDue()) {
        scheduler.AdvanceTo(*next);
        steps.push_back(*next);
        if (*next == 7) {
            scheduler.StartTimer(5, late);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{3, 6, 7, 9, 12, 14, 15, 17, 18, 21}));
    EXPECT_EQ(log, (std::vector<std::string>{"3t", "6t", "7s", "9t", "12t", "12l", "14s", "15t",
                                             "17l", "18t", "21s", "21t"}));
    EXPECT_EQ(scheduler.NextDue(), 22u);
}

TEST(VirtualSchedulerOnTheQueue, MoreTicksThanOneFiringAtOneMomentAreOneWakeup) {
    VirtualScheduler scheduler;
    std::vector<std::string> log;
    std::vector<std::string> expected;
    std::deque<MomentLogger> clients;
    for (std::size_t i = 0; i < TimerQueue::kMaxTicksPerFiring + 8; ++i) {
        const char name = static_cast<char>('0' + i);
        scheduler.StartTimer(10, clients.emplace_back(scheduler, log, name));
        expected.push_back(std::string("10") + name);
    }
    scheduler.AdvanceTo(15);
    EXPECT_EQ(log, expected);
    EXPECT_EQ(scheduler.Wakeups(), 1u);
}

struct CountingClient final : TimerClient {
    void TimerElapsed() override { ++ticks; }
    std::uint64_t ticks = 0;
};

TEST(TimerQueueAllocation, FiringAllocatesNothing) {
    std::unique_ptr<int> probe;
    ASSERT_EQ(AllocationsIn([&probe] { probe = std::make_unique<int>(1); }), 1u)
        << "the counter sees allocations";

    // More timers than one firing delivers, many due together, some late.
    TimerQueue queue(1);
    std::array<CountingClient, TimerQueue::kMaxTicksPerFiring + 8> clients;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        queue.Start(static_cast<std::uint32_t>(5 + i % 7), clients[i], 0);
    }
    RecordingReporter reporter;
    const std::size_t allocations = AllocationsIn([&queue, &reporter] {
        for (std::uint64_t now = 0; now <= 200; now += 3) {
            queue.FireDue(now, &reporter);
        }
        queue.FireDue(5000, &reporter);
    });
    EXPECT_EQ(allocations, 0u);
    for (const CountingClient& client : clients) {
        EXPECT_GT(client.ticks, 10u);
    }
}

}  // namespace
}  // namespace teklo::ui
