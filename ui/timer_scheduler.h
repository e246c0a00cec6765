#pragma once

#include <cstdint>

namespace teklo::ui {

// Receives the ticks of one periodic timer.
class TimerClient {
  public:
    virtual void TimerElapsed() = 0;

  protected:
    ~TimerClient() = default;
};

// The source of periodic ticks: the event loop in the program, virtual time
// in tests.
class TimerScheduler {
  public:
    using Handle = std::uint64_t;  // 0 is no timer
    static constexpr Handle kNoTimer = 0;

    virtual ~TimerScheduler() = default;

    // Starts a timer that ticks `client` first after `intervalMs`, then every
    // `intervalMs` (milliseconds, not 0). kNoTimer when the system refuses.
    virtual Handle StartTimer(std::uint32_t intervalMs, TimerClient& client) = 0;

    // Stops a started timer; no tick of it is delivered afterwards.
    virtual void StopTimer(Handle timer) = 0;
};

}  // namespace teklo::ui
