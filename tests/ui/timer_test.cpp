/*
 * Checks TTimer's ticking rules against a VirtualScheduler whose virtual clock the tests move with
 * AdvanceTo, which runs every tick due up to and including the target moment. Each test changes
 * the handler, switch or interval of a TickingTimer at chosen moments and compares the moments it
 * recorded. Losing the handler, the switch or a positive interval stops the timer. A real change
 * to one of them restarts a full interval from the moment of the change, while setting the current
 * value keeps the phase. Errors thrown by handlers reach the RecordingReporter handed to the
 * scheduler.
 */
#include "ui/timer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ui/exceptions.h"
#include "ui/virtual_scheduler.h"

namespace teklo::ui {
namespace {

class RecordingReporter final : public ErrorReporter {
  public:
    // Keeps every message in arrival order, so a test can compare the whole list at once.
    void ReportError(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// A timer with a handler that records the virtual moments of its ticks.
struct TickingTimer {
    explicit TickingTimer(VirtualScheduler& scheduler)
        : scheduler(scheduler), timer(scheduler, "Timer1") {}
    void Assign() {
        // Setting the handler is what starts the timer. The lambda captures this, which holds
        // because the TickingTimer owns the timer it ticks for.
        timer.SetOnTimer([this](TComponent& sender) {
            EXPECT_EQ(&sender, &timer);
            ticks.push_back(scheduler.Now());
        });
    }
    VirtualScheduler& scheduler;
    TTimer timer;
    std::vector<std::uint64_t> ticks;
};

class TimerTest : public ::testing::Test {
  protected:
    RecordingReporter reporter;
    // Declared after reporter and before subject, because the scheduler reports to the reporter
    // and the timer in subject registers with the scheduler. Reverse destruction then removes the
    // timer first.
    VirtualScheduler scheduler{&reporter};
    TickingTimer subject{scheduler};
};

TEST_F(TimerTest, CreatingStartsNothing) {
    EXPECT_TRUE(subject.timer.Enabled());
    EXPECT_EQ(subject.timer.Interval(), 1000u);
    EXPECT_FALSE(subject.timer.Running());
    // No handler has been set, so nothing ticks even after five intervals.
    scheduler.AdvanceTo(5000);
    EXPECT_TRUE(subject.ticks.empty());
}

TEST_F(TimerTest, AssigningTheHandlerStartsAFullIntervalFromThatMoment) {
    scheduler.AdvanceTo(300);
    subject.Assign();
    // Ticks land at 300 + 1000k, giving 1300, 2300 and 3300; 4300 lies past 3400.
    scheduler.AdvanceTo(3400);
    EXPECT_EQ(subject.ticks, (std::vector<std::uint64_t>{1300, 2300, 3300}));
}

// Each row changes one property at t = 2500 on a timer started at 0 with
// 1000 ms, and lists the ticks up to 6000.
struct ChangeCase {
    const char* name;
    void (*change)(TTimer&);
    std::vector<std::uint64_t> ticks;
};

// A failing case is printed by its name.
void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class TimerChangeTest : public TimerTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TimerChangeTest, TicksFollowTheChange) {
    subject.Assign();
    scheduler.AdvanceTo(2500);
    // The change falls between the ticks at 2000 and 3000, so a restart shows as 3500, 4500…
    // instead of 3000, 4000….
    GetParam().change(subject.timer);
    scheduler.AdvanceTo(6000);
    EXPECT_EQ(subject.ticks, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Semantics, TimerChangeTest,
    ::testing::Values(
        ChangeCase{"SameEnabledKeepsPhase",
                   [](TTimer& t) { t.SetEnabled(true); },
                   {1000, 2000, 3000, 4000, 5000, 6000}},
        ChangeCase{"SameIntervalKeepsPhase",
                   [](TTimer& t) { t.SetInterval(1000); },
                   {1000, 2000, 3000, 4000, 5000, 6000}},
        ChangeCase{"DisableStops", [](TTimer& t) { t.SetEnabled(false); }, {1000, 2000}},
        ChangeCase{"DisableThenEnableRestarts",
                   [](TTimer& t) {
                       // Each switch is a real change, so the timer stops and starts again from
                       // 2500: 3500, 4500 and 5500, with 6500 past the end.
                       t.SetEnabled(false);
                       t.SetEnabled(true);
                   },
                   {1000, 2000, 3500, 4500, 5500}},
        ChangeCase{"NewIntervalRestarts",
                   [](TTimer& t) { t.SetInterval(500); },
                   {1000, 2000, 3000, 3500, 4000, 4500, 5000, 5500, 6000}},
        ChangeCase{"IntervalZeroStops", [](TTimer& t) { t.SetInterval(0); }, {1000, 2000}},
        ChangeCase{
            "ClearingTheHandlerStops", [](TTimer& t) { t.SetOnTimer(nullptr); }, {1000, 2000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, ReassigningTheHandlerRestartsEvenWhenRunning) {
    subject.Assign();
    scheduler.AdvanceTo(2500);
    subject.Assign();
    // Assigning again at 2500 restarts from there although the timer was running: 3500 and 4500,
    // not 3000 and 4000.
    scheduler.AdvanceTo(5000);
    EXPECT_EQ(subject.ticks, (std::vector<std::uint64_t>{1000, 2000, 3500, 4500}));
}

TEST_F(TimerTest, DisabledBeforeTheHandlerNeverStarts) {
    subject.timer.SetEnabled(false);
    subject.Assign();
    scheduler.AdvanceTo(5000);
    EXPECT_TRUE(subject.ticks.empty());
    // Nothing was ever registered with the scheduler, not merely silenced.
    EXPECT_EQ(scheduler.RunningTimers(), 0u);
}

TEST_F(TimerTest, DestroyingStops) {
    {
        TTimer timer(scheduler, "Timer2");
        // The FAIL catches any tick after the scope ends; the running count shows the destructor
        // took the timer off the scheduler.
        timer.SetOnTimer([](TComponent&) { FAIL() << "a destroyed timer ticked"; });
        EXPECT_EQ(scheduler.RunningTimers(), 1u);
    }
    EXPECT_EQ(scheduler.RunningTimers(), 0u);
    scheduler.AdvanceTo(5000);
}

TEST_F(TimerTest, RefusedStartRaisesAndKeepsTheNewSwitch) {
    subject.timer.SetEnabled(false);
    subject.Assign();
    scheduler.SetRefuseStarts(true);
    try {
        subject.timer.SetEnabled(true);
        FAIL() << "no error raised";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    // The refused start leaves the switch on but the timer stopped. Setting the same value again
    // does not retry the start.
    EXPECT_TRUE(subject.timer.Enabled());
    EXPECT_FALSE(subject.timer.Running());
    scheduler.SetRefuseStarts(false);
    subject.timer.SetEnabled(true);  // the same value: not tried again
    scheduler.AdvanceTo(5000);
    EXPECT_TRUE(subject.ticks.empty());
}

TEST_F(TimerTest, ErrorInHandlerIsReportedAndTheTimerRunsOn) {
    int ticks = 0;
    subject.timer.SetOnTimer([&ticks](TComponent&) {
        ++ticks;
        throw Exception("broken tick");
    });
    scheduler.AdvanceTo(3000);
    // Ticks at 1000, 2000 and 3000 each throw. The scheduler reports each error and keeps the
    // timer's schedule.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(reporter.messages, (std::vector<std::string>(3, "broken tick")));
}

TEST_F(TimerTest, TimersDueTogetherTickInStartOrderAndShareOneWakeup) {
    std::vector<std::string> order;
    TTimer first(scheduler, "first");
    TTimer second(scheduler, "second");
    second.SetInterval(500);
    first.SetOnTimer([&order](TComponent& t) { order.push_back(static_cast<TTimer&>(t).Name()); });
    second.SetOnTimer([&order](TComponent& t) { order.push_back(static_cast<TTimer&>(t).Name()); });
    scheduler.AdvanceTo(2000);
    EXPECT_EQ(order,
              (std::vector<std::string>{"second", "first", "second", "second", "first", "second"}));
    // At 1000 and 2000 both timers are due. The first timer started earlier, so it ticks first.
    // Each shared moment costs one wakeup, at 500, 1000, 1500 and 2000.
    EXPECT_EQ(scheduler.Wakeups(), 4u);
}

}  // namespace
}  // namespace teklo::ui
