#include "virtual_scheduler.h"

#include <algorithm>

namespace teklo::ui {

TimerScheduler::Handle VirtualScheduler::StartTimer(std::uint32_t intervalMs, TimerClient& client) {
    if (m_refuseStarts || intervalMs == 0) {
        return kNoTimer;
    }
    const Handle handle = m_nextHandle++;
    m_timers.push_back({handle, intervalMs, m_now + intervalMs, &client});
    return handle;
}

void VirtualScheduler::StopTimer(Handle timer) {
    std::erase_if(m_timers, [timer](const Entry& e) { return e.handle == timer; });
}

void VirtualScheduler::AdvanceTo(std::uint64_t timeMs) {
    for (;;) {
        // Handles grow with every start, so the smallest handle among equal
        // due times is the timer started first.
        auto next =
            std::min_element(m_timers.begin(), m_timers.end(), [](const Entry& a, const Entry& b) {
                return a.due != b.due ? a.due < b.due : a.handle < b.handle;
            });
        if (next == m_timers.end() || next->due > timeMs) {
            break;
        }
        m_now = next->due;
        if (m_now != m_lastWakeup) {
            m_lastWakeup = m_now;
            ++m_wakeups;
        }
        next->due += next->interval;
        TimerClient* client = next->client;
        RunHandler([client] { client->TimerElapsed(); }, m_reporter);
    }
    m_now = std::max(m_now, timeMs);
}

}  // namespace teklo::ui
