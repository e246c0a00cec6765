#pragma once

// A month of the main window in virtual time, without a display: every tick
// of its timers is delivered at its own moment, the marks are taken after
// each moment as the event loop's painting takes them, and the time text,
// the timers, the marks and the heap are watched throughout.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "tests/app/heap_in_use.h"
#include "tests/app/month_user.h"
#include "tests/app/virtual_local_clock.h"
#include "tests/ui/ui_fakes.h"
#include "ui/application.h"
#include "ui/hint_manager.h"
#include "ui/virtual_scheduler.h"

namespace teklo::app::testing {

inline constexpr std::uint64_t kMonthDays = 31;
inline constexpr std::uint64_t kSecondsPerDay = 86'400;
inline constexpr std::uint64_t kHourMs = 3'600'000;
// Every this many seconds the text is compared with the expectation; a
// number prime to 60 lands on every second of the minute in turn.
inline constexpr std::uint64_t kSampleEvery = 97;
// Around a change of the zone's offset and the month's last midnight every
// second within this many is compared.
inline constexpr time_t kCloseSeconds = 60;
// Far more timers than the window ever runs. A run stops when more run:
// timers that pile up would make every later moment slower than the last.
inline constexpr std::size_t kTimerPileUp = 16;

// The moment of local midnight starting a day under the current TZ.
inline time_t LocalMidnight(int year, int month, int day) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;
    return mktime(&local);
}

inline long OffsetAt(time_t moment) {
    struct tm local {};
    localtime_r(&moment, &local);
    return local.tm_gmtoff;
}

// The first moments with a new UTC offset within [from, to), to the second.
inline std::vector<time_t> OffsetChanges(time_t from, time_t to) {
    std::vector<time_t> changes;
    for (time_t hour = from; hour + 3600 <= to; hour += 3600) {
        if (OffsetAt(hour) == OffsetAt(hour + 3600)) {
            continue;
        }
        time_t before = hour;  // the old offset
        time_t after = hour + 3600;
        while (after - before > 1) {
            const time_t middle = before + (after - before) / 2;
            (OffsetAt(middle) == OffsetAt(before) ? before : after) = middle;
        }
        changes.push_back(after);
    }
    return changes;
}

struct MonthReport {
    std::uint64_t clockTicks = 0;    // the seconds that had a clock tick
    std::uint64_t unchanged = 0;     // clock ticks that left the text as it was
    std::uint64_t sampled = 0;       // clock ticks whose text was compared
    std::uint64_t sampledClose = 0;  // of them, near the offset change or the last midnight
    std::uint64_t wrongTexts = 0;
    std::vector<std::string> firstWrong;  // the first few, as "got / expected"
    std::vector<time_t> offsetChanges;
    // The texts at the last tick before the offset change and the first
    // after it, and at the ticks around the leap second.
    std::string beforeChange, atChange;
    std::string beforeLeap, atLeap, afterLeap;

    std::size_t fewestTimers = SIZE_MAX, mostTimers = 0;  // after the first minute
    std::uint64_t timerFaults = 0;
    std::uint64_t stoppedAt = 0;  // milliseconds; 0 when the run went the whole month
    std::size_t mostMarks = 0;    // marked rectangles at one moment
    std::uint64_t marksOutside = 0;

    SkinTally skins;
    TooltipTally tooltips;

    // Heap in use (bytes) after the first minute and the first day, the
    // most of the hourly samples after each, and at the end.
    std::size_t heapAfterMinute = 0, heapMost = 0;
    std::size_t heapAfterDay = 0, heapMostAfterDay = 0;
    std::size_t heapAtEnd = 0;
    double heapGrowthPerHour = 0;  // bytes, the slope fitted to the hourly samples after the day
    double seconds = 0;            // the run's own time
};

// The main window as the program builds it, at 96 pixels per inch, with
// tooltips, under the TZ in force. The month starts at local midnight of
// its first day; the leap second comes right before the midnight that ends
// the month the run starts in.
class MonthRun {
  public:
    MonthRun(int year, int month, int day, std::uint32_t seed)
        : m_base(LocalMidnight(year, month, day)),
          m_monthEnd(month == 12 ? LocalMidnight(year + 1, 1, 1)
                                 : LocalMidnight(year, month + 1, 1)),
          m_clock(m_scheduler, m_base, static_cast<std::uint64_t>(m_monthEnd - m_base)),
          m_window(m_scheduler, m_form, m_pointer),
          m_hints(m_hintSettings, m_scheduler, m_window),
          m_application(&m_errors, &m_hints),
          m_form(
              m_application, m_presenter, m_metrics, m_colors, m_scheduler, m_clock,
              [this] { return m_settings; }, art::DecodeSettings{}, 96, 13),
          m_user(m_form, m_scheduler, m_presenter, m_pointer, seed) {
        m_application.SetTitle("Teklo Годинник");
        m_form.SetClientOrigin({38, 436});
        m_form.Dispatch(ui::InputEvent::Of(ui::InputEvent::Kind::Activated));
        m_form.TakeInvalidRect();
    }
    MonthRun(const MonthRun&) = delete;
    MonthRun& operator=(const MonthRun&) = delete;

    // The error boxes the run opened.
    const std::vector<std::string>& Errors() const { return m_errors.shown; }

    MonthReport Run() {
        MonthReport report;
        const time_t end = m_base + static_cast<time_t>(kMonthDays * kSecondsPerDay);
        report.offsetChanges = OffsetChanges(m_base, end);
        if (report.offsetChanges.size() == 1) {
            m_change = report.offsetChanges.front();
        }
        report.firstWrong.reserve(8);
        std::vector<std::size_t> heap;
        heap.reserve(kMonthDays * 24 + 1);
        std::string shown = m_form.Label1()->Caption();

        const auto started = std::chrono::steady_clock::now();
        const std::uint64_t endMs = kMonthDays * kSecondsPerDay * 1000;
        for (;;) {
            const std::uint64_t next =
                std::min(m_scheduler.NextDue().value_or(UINT64_MAX), m_user.NextAt());
            if (next > endMs) {
                break;
            }
            m_scheduler.AdvanceTo(next);
            if (next == m_user.NextAt()) {
                m_user.Act();
            }
            if (m_scheduler.RunningTimers() > kTimerPileUp) {
                report.stoppedAt = next;
                break;
            }
            if (next % 1000 == 0) {
                CheckClockTick(next / 1000, shown, report);
            }
            if (next >= 60'000) {
                CheckTimers(report);
            }
            TakeMarks(report);
            if (next == 60'000) {
                report.heapAfterMinute = HeapInUse();
            } else if (next % kHourMs == 0) {
                heap.push_back(HeapInUse());
            }
            TooltipTally& tooltip = m_window.tally;
            if (tooltip.up && next - tooltip.shownAt > 2500) {
                ++tooltip.wrong;  // it outstayed the hide pause
                tooltip.up = false;
            }
        }
        report.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        report.skins = m_user.Skins();
        report.tooltips = m_window.tally;
        Summarise(heap, report);
        return report;
    }

  private:
    bool CloseTo(time_t moment) const {
        return std::abs(moment - m_change) <= kCloseSeconds ||
               std::abs(moment - m_monthEnd) <= kCloseSeconds;
    }

    void CheckClockTick(std::uint64_t s, std::string& shown, MonthReport& report) {
        const std::string& caption = m_form.Label1()->Caption();
        ++report.clockTicks;
        report.unchanged += caption == shown ? 1 : 0;
        shown = caption;

        const time_t moment = m_clock.EpochAt(s);
        if (moment == m_change - 1) {
            report.beforeChange = caption;
        } else if (moment == m_change) {
            report.atChange = caption;
        }
        if (m_clock.IsLeapSecond(s + 1)) {
            report.beforeLeap = caption;
        } else if (m_clock.IsLeapSecond(s)) {
            report.atLeap = caption;
        } else if (m_clock.IsLeapSecond(s - 1)) {
            report.afterLeap = caption;
        }
        if (s % kSampleEvery != 0 && !CloseTo(moment)) {
            return;
        }
        ++report.sampled;
        report.sampledClose += CloseTo(moment) ? 1 : 0;
        char expected[16] = "23:59:60";
        if (!m_clock.IsLeapSecond(s)) {
            struct tm local {};
            localtime_r(&moment, &local);
            std::strftime(expected, sizeof expected, "%H:%M:%S", &local);
        }
        if (caption != expected) {
            ++report.wrongTexts;
            if (report.firstWrong.size() < report.firstWrong.capacity()) {
                report.firstWrong.push_back("second " + std::to_string(s) + ": " + caption + " / " +
                                            expected);
            }
        }
    }

    // The clock and hide timers run all month; the arming timer runs until
    // the first skin is picked, and neither it nor the show timer runs
    // after that; of the tooltip's two timers at most one runs at a time.
    void CheckTimers(MonthReport& report) {
        const std::size_t running = m_scheduler.RunningTimers();
        report.fewestTimers = std::min(report.fewestTimers, running);
        report.mostTimers = std::max(report.mostTimers, running);
        std::size_t ours = 0;
        for (int n = 1; n <= 4; ++n) {
            ours += m_form.Timer(n).Running() ? 1 : 0;
        }
        const bool picked = m_user.Skins().firstAt != 0;
        const bool right = m_form.Timer(1).Running() && m_form.Timer(2).Running() &&
                           (picked ? !m_form.Timer(3).Running() && !m_form.Timer(4).Running()
                                   : m_form.Timer(4).Running()) &&
                           running >= ours && running - ours <= 1;
        report.timerFaults += right ? 0 : 1;
    }

    void TakeMarks(MonthReport& report) {
        report.mostMarks = std::max(report.mostMarks, m_form.InvalidRects().size());
        const ui::TRect painted = m_form.TakeInvalidRect();
        report.marksOutside += m_form.ClientRect().Contains(painted) ? 0 : 1;
    }

    // `heap` holds the samples at the end of every hour.
    static void Summarise(const std::vector<std::size_t>& heap, MonthReport& report) {
        if (heap.size() < 24) {
            return;
        }
        const auto day = heap.begin() + 23;
        report.heapMost = *std::max_element(heap.begin(), heap.end());
        report.heapAfterDay = *day;
        report.heapMostAfterDay = *std::max_element(day, heap.end());
        report.heapAtEnd = heap.back();
        // The least-squares slope of the samples from the first day's end on.
        double n = 0, sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
        for (auto it = day; it != heap.end(); ++it) {
            const double x = n++;
            const double y = static_cast<double>(*it);
            sumX += x;
            sumY += y;
            sumXY += x * y;
            sumXX += x * x;
        }
        const double spread = n * sumXX - sumX * sumX;
        report.heapGrowthPerHour = spread > 0 ? (n * sumXY - sumX * sumY) / spread : 0;
    }

    ui::testing::RecordingMessageBox m_errors;
    ui::HintSettings m_hintSettings;
    ui::VirtualScheduler m_scheduler{&m_application};  // its ticks report to the application
    ui::testing::FakeMetrics m_metrics;
    StandardSystemColors m_colors;
    TTimeFormatSettings m_settings{"hh:mm:ss", ":", "am", "pm"};
    time_t m_base;
    time_t m_monthEnd;
    time_t m_change = -1;  // the one change of offset in the month
    VirtualLocalClock m_clock;
    Pointer m_pointer;
    CheckingHintWindow m_window;  // of the form below, read only once it shows a tooltip
    ui::THintManager m_hints;
    ui::TApplication m_application;
    PickingPresenter m_presenter;
    TForm1 m_form;
    MonthUser m_user;
};

}  // namespace teklo::app::testing
