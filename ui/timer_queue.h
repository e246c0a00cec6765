#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "exceptions.h"
#include "timer_scheduler.h"

namespace teklo::ui {

// The running periodic timers of one scheduler and the rule by which they
// tick. It keeps no clock: every call is told the moment it happens at, in
// the milliseconds of the scheduler's own clock (monotonic or virtual).
//
// A firing delivers, in the order of their due moments and timers due at the
// same moment in the order they were started, the ticks of every timer due
// by the moment plus the coalescing window. Each timer then keeps its phase;
// ticks missed in a long gap between two firings are not delivered one by
// one. A firing allocates nothing.
//
// A timer started while a tick is delivered counts from the moment that
// tick was due rather than from the moment of the start, as long as the
// tick came kKeepPhaseMs late at most: what a tick starts keeps the phase
// of the timer that ticked and shares its wakeups, however busy the machine
// was. A tick later than that (a process that was stopped) counts from the
// moment of the start, as every start outside a tick does.
class TimerQueue {
  public:
    using Handle = TimerScheduler::Handle;

    // The most ticks one firing delivers; the rest wait for the next one.
    static constexpr std::size_t kMaxTicksPerFiring = 32;

    explicit TimerQueue(std::uint64_t coalesceMs) : m_coalesceMs(coalesceMs) {}

    // Starts a timer due first at `nowMs + intervalMs`, or, started during a
    // tick at most kKeepPhaseMs late, at the tick's due moment plus
    // `intervalMs`. Handles grow with every start and are never reused; an
    // interval of 0 is refused with kNoTimer.
    Handle Start(std::uint32_t intervalMs, TimerClient& client, std::uint64_t nowMs);
    static constexpr std::uint64_t kKeepPhaseMs = 100;  // milliseconds
    // Stops a timer; an unknown handle is ignored.
    void Stop(Handle timer);

    std::size_t Size() const { return m_timers.size(); }
    // The earliest due moment (milliseconds); none while no timer runs.
    std::optional<std::uint64_t> NextDue() const;

    // Delivers the ticks due by `nowMs` plus the window. A tick may stop or
    // start timers: a timer stopped before its turn does not tick, one
    // started by a tick waits for a later firing. Errors a tick raises go to
    // `reporter`.
    void FireDue(std::uint64_t nowMs, ErrorReporter* reporter);

  private:
    struct Entry {
        Handle handle;
        std::uint32_t interval;  // milliseconds
        std::uint64_t due;       // milliseconds
        TimerClient* client;
    };
    // The firing order of a due timer; unique, since handles are.
    struct Turn {
        std::uint64_t due;  // milliseconds
        Handle handle;
        auto operator<=>(const Turn&) const = default;
    };

    Entry* Find(Handle timer);

    std::uint64_t m_coalesceMs;   // milliseconds
    std::vector<Entry> m_timers;  // in the order of their handles
    // While a tick is delivered: the moment it was due (milliseconds).
    std::optional<std::uint64_t> m_tickDue;
    Handle m_nextHandle = 1;
};

}  // namespace teklo::ui
