#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "ui/exceptions.h"
#include "ui/timer_scheduler.h"
#include "ui/x11/x_display.h"

namespace teklo::ui::x11 {

// Receives the X events of one window.
class XEventTarget {
  public:
    virtual void HandleEvent(const XEvent& event) = 0;

  protected:
    ~XEventTarget() = default;
};

// The program's one loop: X events, timers and the end signals. It waits
// in poll on the X connection until the nearest timer is due; every timer
// due within the same millisecond ticks in that one wakeup. When no event
// waits, the idle work (painting) runs once.
class XEventLoop final : public TimerScheduler {
  public:
    XEventLoop(XDisplay& display, ErrorReporter* reporter);
    ~XEventLoop() override;
    XEventLoop(const XEventLoop&) = delete;
    XEventLoop& operator=(const XEventLoop&) = delete;

    Handle StartTimer(std::uint32_t intervalMs, TimerClient& client) override;
    void StopTimer(Handle timer) override;

    void Register(Window window, XEventTarget& target) { m_targets[window] = &target; }
    void Unregister(Window window) { m_targets.erase(window); }
    void SetIdle(std::function<void()> idle) { m_idle = std::move(idle); }
    // Called for events of windows that have no target (the root window's
    // property changes, for instance).
    void SetFallback(std::function<void(const XEvent&)> fallback) {
        m_fallback = std::move(fallback);
    }
    // A file descriptor to watch beside the X connection; `ready` runs when
    // it can be read.
    void WatchFd(int fd, std::function<void()> ready) {
        if (m_fds.size() < kMaxWatchedFds) {
            m_fds.push_back({fd, std::move(ready)});
        }
    }
    static constexpr std::size_t kMaxWatchedFds = 4;
    static constexpr std::size_t kMaxTimersPerWakeup = 32;
    static constexpr std::uint64_t kCoalesceMs = 1;  // milliseconds

    // Runs until `done` answers true, checked after every step. A nested
    // call runs a modal loop inside a handler.
    void RunUntil(const std::function<bool()>& done);

    // Runs `work` as an event of its own, after the current one is handled.
    void Post(std::function<void()> work) { m_posted.push_back(std::move(work)); }

    // Handles every event the server has sent by now, fires the due timers
    // and runs the idle work once, without waiting.
    void ProcessPending();

    // Whether SIGTERM, SIGHUP or SIGINT has arrived.
    bool EndRequested() const { return m_endRequested; }

    static std::uint64_t NowMs();  // monotonic milliseconds

  private:
    struct Timer {
        Handle handle;
        std::uint32_t interval;  // milliseconds
        std::uint64_t due;       // monotonic milliseconds
        TimerClient* client;
    };

    void DispatchPending();
    void FireDueTimers();
    int TimeoutMs() const;
    void ReadSignals();
    void RunPosted();

    XDisplay& m_display;
    ErrorReporter* m_reporter;
    std::vector<Timer> m_timers;
    Handle m_nextHandle = 1;
    std::map<Window, XEventTarget*> m_targets;
    std::function<void()> m_idle;
    std::function<void(const XEvent&)> m_fallback;
    struct WatchedFd {
        int fd;
        std::function<void()> ready;
    };
    std::vector<WatchedFd> m_fds;
    std::vector<std::function<void()>> m_posted;
    int m_signalFd = -1;
    bool m_endRequested = false;
};

}  // namespace teklo::ui::x11
