#pragma once

#include <cstdint>
#include <optional>

#include "exceptions.h"
#include "timer_queue.h"
#include "timer_scheduler.h"

namespace teklo::ui {

// Timers in virtual time: nothing ticks until the clock is advanced, then
// every tick that falls due is delivered in time order (timers due at the
// same moment in the order they were started), with the clock standing at
// the tick's moment. Errors raised by a tick go to the reporter.
class VirtualScheduler final : public TimerScheduler {
  public:
    explicit VirtualScheduler(ErrorReporter* reporter = nullptr) : m_reporter(reporter) {}

    Handle StartTimer(std::uint32_t intervalMs, TimerClient& client) override;
    void StopTimer(Handle timer) override { m_timers.Stop(timer); }

    std::uint64_t Now() const { return m_now; }  // milliseconds
    // The moment the next tick falls due (milliseconds); none while no
    // timer runs. Advancing to it delivers that moment's ticks alone, as an
    // event loop that sleeps until its next timer does.
    std::optional<std::uint64_t> NextDue() const { return m_timers.NextDue(); }
    void AdvanceTo(std::uint64_t timeMs);
    void AdvanceBy(std::uint64_t ms) { AdvanceTo(m_now + ms); }

    // While set, every start is refused, as by a system out of timers.
    void SetRefuseStarts(bool refuse) { m_refuseStarts = refuse; }
    std::size_t RunningTimers() const { return m_timers.Size(); }
    // The number of distinct moments at which ticks were delivered.
    std::uint64_t Wakeups() const { return m_wakeups; }

  private:
    ErrorReporter* m_reporter;
    // No window: each firing delivers only the ticks due at its very moment.
    TimerQueue m_timers{0};
    std::uint64_t m_now = 0;  // milliseconds
    bool m_refuseStarts = false;
    std::uint64_t m_wakeups = 0;
    std::uint64_t m_lastWakeup = UINT64_MAX;  // milliseconds
};

}  // namespace teklo::ui
