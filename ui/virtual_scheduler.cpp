#include "virtual_scheduler.h"

#include <algorithm>

namespace teklo::ui {

TimerScheduler::Handle VirtualScheduler::StartTimer(std::uint32_t intervalMs, TimerClient& client) {
    if (m_refuseStarts) {
        return kNoTimer;
    }
    return m_timers.Start(intervalMs, client, m_now);
}

void VirtualScheduler::AdvanceTo(std::uint64_t timeMs) {
    // The clock steps from one due moment to the next, so every tick is
    // delivered at its own moment and none is ever caught up. A moment with
    // more ticks than one firing delivers takes several firings, but it is
    // one wakeup.
    for (auto next = m_timers.NextDue(); next && *next <= timeMs; next = m_timers.NextDue()) {
        m_now = *next;
        if (m_now != m_lastWakeup) {
            m_lastWakeup = m_now;
            ++m_wakeups;
        }
        m_timers.FireDue(m_now, m_reporter);
    }
    m_now = std::max(m_now, timeMs);
}

}  // namespace teklo::ui
