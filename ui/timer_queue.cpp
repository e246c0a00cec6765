/*
 * Keeps the running timers in a vector sorted by handle, which holds because handles only grow and
 * each start appends, so Find can use a binary search. FireDue first gathers the due timers into a
 * fixed array ordered by due moment, then by handle. It then ticks each in that order after moving
 * its due moment on. Each is looked up again because an earlier tick may have stopped it.
 */
#include "timer_queue.h"

#include <algorithm>
#include <array>

namespace teklo::ui {

TimerQueue::Handle TimerQueue::Start(std::uint32_t intervalMs, TimerClient& client,
                                     std::uint64_t nowMs) {
    if (intervalMs == 0) {
        return TimerScheduler::kNoTimer;
    }
    std::uint64_t from = nowMs;
    // Only inside a tick that came at most kKeepPhaseMs late: for a tick due at 1000 and delivered
    // at 1050, a 200 ms start is due at 1200, not 1250.
    if (m_tickDue && *m_tickDue <= nowMs && nowMs - *m_tickDue <= kKeepPhaseMs) {
        from = *m_tickDue;
    }
    const Handle handle = m_nextHandle++;
    m_timers.push_back({handle, intervalMs, from + intervalMs, &client});
    return handle;
}

TimerQueue::Entry* TimerQueue::Find(Handle timer) {
    const auto it = std::lower_bound(m_timers.begin(), m_timers.end(), timer,
                                     [](const Entry& e, Handle h) { return e.handle < h; });
    return it != m_timers.end() && it->handle == timer ? &*it : nullptr;
}

void TimerQueue::Stop(Handle timer) {
    if (const Entry* entry = Find(timer)) {
        m_timers.erase(m_timers.begin() + (entry - m_timers.data()));
    }
}

std::optional<std::uint64_t> TimerQueue::NextDue() const {
    if (m_timers.empty()) {
        return std::nullopt;
    }
    return std::min_element(m_timers.begin(), m_timers.end(),
                            [](const Entry& a, const Entry& b) { return a.due < b.due; })
        ->due;
}

void TimerQueue::FireDue(std::uint64_t nowMs, ErrorReporter* reporter) {
    // The due timers are gathered on the stack, kept in firing order by
    // insertion; when more are due than fit, the latest give way.
    std::array<Turn, kMaxTicksPerFiring> turns{};
    std::size_t count = 0;
    for (const Entry& e : m_timers) {
        const Turn turn{e.due, e.handle};
        // Skips a timer not due within the window, and, once the array is full, a turn later than
        // the latest one kept.
        if (e.due > nowMs + m_coalesceMs || (count == turns.size() && turn > turns.back())) {
            continue;
        }
        std::size_t at = std::min(count, turns.size() - 1);
        count = std::min(count + 1, turns.size());
        // Insertion sort: later turns shift one place up; when the array is full, the last one
        // drops off.
        for (; at > 0 && turn < turns[at - 1]; --at) {
            turns[at] = turns[at - 1];
        }
        turns[at] = turn;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = Find(turns[i].handle);
        if (entry == nullptr) {
            continue;
        }
        entry->due += entry->interval;
        if (entry->due + m_coalesceMs <= nowMs) {
            // A timer still behind jumps to the first moment of its phase after now. With due 100,
            // interval 30 and now 200, the step above gives 130, and this gives 220.
            entry->due = nowMs + entry->interval - (nowMs - entry->due) % entry->interval;
        }
        TimerClient* client = entry->client;
        // Set for the handler's call so that a Start inside it keeps this tick's phase; reset once
        // every turn is done.
        m_tickDue = turns[i].due;
        RunHandler([client] { client->TimerElapsed(); }, reporter);
    }
    m_tickDue.reset();
}

}  // namespace teklo::ui
