#pragma once

#include <time.h>

#include <cstdint>

#include "face/wall_clock.h"
#include "ui/virtual_scheduler.h"

namespace teklo::app::testing {

// A wall clock that turns the scheduler's virtual time into the local time
// of day under the current TZ: virtual second s is the moment `base + s`.
// One virtual second can be made a leap second: it reads as second 60 of
// the minute before, and every later second lies one second earlier.
class VirtualLocalClock final : public WallClock {
  public:
    static constexpr std::uint64_t kNoLeap = UINT64_MAX;

    VirtualLocalClock(const ui::VirtualScheduler& scheduler, time_t base,
                      std::uint64_t leapSecond = kNoLeap)
        : m_scheduler(scheduler), m_base(base), m_leapSecond(leapSecond) {}

    // The moment virtual second `s` reads; the leap second has the moment
    // of the second before it.
    time_t EpochAt(std::uint64_t s) const {
        return m_base + static_cast<time_t>(s) - (s >= m_leapSecond ? 1 : 0);
    }
    bool IsLeapSecond(std::uint64_t s) const { return s == m_leapSecond; }

    TimeOfDay Now() const override {
        const std::uint64_t s = m_scheduler.Now() / 1000;
        const time_t moment = EpochAt(s);
        struct tm local {};
        localtime_r(&moment, &local);
        return {local.tm_hour, local.tm_min, IsLeapSecond(s) ? 60 : local.tm_sec};
    }

  private:
    const ui::VirtualScheduler& m_scheduler;
    time_t m_base;
    std::uint64_t m_leapSecond;
};

}  // namespace teklo::app::testing
