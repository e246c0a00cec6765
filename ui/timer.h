#pragma once

#include <cstdint>

#include "component.h"
#include "timer_scheduler.h"

namespace teklo::ui {

// An interval timer. It runs while it is enabled, its interval is not 0 and
// a handler is assigned; (re)started, it counts a full interval from that
// moment. Setting a switch or the interval to its current value does
// nothing, so a running timer keeps its phase; any real change, and every
// assignment of the handler, stops and restarts it.
class TTimer final : public TComponent, private TimerClient {
  public:
    TTimer(TimerScheduler& scheduler, std::string name);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    std::uint32_t Interval() const { return m_interval; }  // milliseconds
    const TNotifyEvent& OnTimer() const { return m_onTimer; }
    bool Running() const { return m_handle != TimerScheduler::kNoTimer; }

    // These throw EOutOfResources when the timer must start and the system
    // refuses it; the new value is kept all the same.
    void SetEnabled(bool enabled);
    void SetInterval(std::uint32_t intervalMs);
    void SetOnTimer(TNotifyEvent handler);

  private:
    void TimerElapsed() override;
    void Restart();
    void Stop();

    TimerScheduler& m_scheduler;
    bool m_enabled = true;
    std::uint32_t m_interval = 1000;
    TNotifyEvent m_onTimer;
    TimerScheduler::Handle m_handle = TimerScheduler::kNoTimer;
};

}  // namespace teklo::ui
