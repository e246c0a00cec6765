#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "ui/exceptions.h"
#include "ui/linux/end_signals.h"
#include "ui/timer_queue.h"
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

// The program's one loop: X events, timers, the watched descriptors and the
// end signals. It waits in poll on the X connection, the end signals and the
// watched descriptors until the nearest timer is due, and reads the
// connection only when there can be something to read; every timer due within
// the same millisecond ticks in that one wakeup (up to 32 of them, the rest
// at once in the next). When no event waits, the idle work (painting) runs
// once. Whatever the loop calls, an error it raises goes to the reporter,
// as a timer's does, and the loop goes on.
class XEventLoop final : public TimerScheduler {
  public:
    XEventLoop(XDisplay& display, ErrorReporter* reporter);
    XEventLoop(const XEventLoop&) = delete;
    XEventLoop& operator=(const XEventLoop&) = delete;

    Handle StartTimer(std::uint32_t intervalMs, TimerClient& client) override {
        return m_timers.Start(intervalMs, client, NowMs());
    }
    void StopTimer(Handle timer) override { m_timers.Stop(timer); }

    // Events of windows without a target are dropped.
    void Register(Window window, XEventTarget& target) { m_targets[window] = &target; }
    void Unregister(Window window) { m_targets.erase(window); }
    void SetIdle(std::function<void()> idle) { m_idle = std::move(idle); }
    // A file descriptor to watch beside the X connection; `ready` runs when
    // it can be read.
    void WatchFd(int fd, std::function<void()> ready) {
        if (m_fds.size() < kMaxWatchedFds) {
            m_fds.push_back({fd, std::move(ready)});
        }
    }
    static constexpr std::size_t kMaxWatchedFds = 4;

    // Runs until `done` answers true or an end signal arrives, checked after
    // every step. A nested call runs a modal loop inside a handler.
    void RunUntil(const std::function<bool()>& done);

    // Handles every event the server has sent by now, fires the due timers
    // and runs the idle work once, without waiting.
    void ProcessPending();

    static std::uint64_t NowMs();  // monotonic milliseconds

  private:
    // A wakeup also ticks the timers due up to this long after it, so timers
    // started together keep sharing their wakeups even when their starts
    // fell on both sides of a millisecond.
    static constexpr std::uint64_t kCoalesceMs = 1;  // milliseconds

    // Handles the events Xlib has queued, without reading the connection.
    void DispatchPending();
    // Waits in poll for the connection, the end signals, the watched
    // descriptors or the nearest timer, and runs the watched descriptors'
    // handlers; true when the connection needs reading.
    bool WaitForWork();
    void RunIdle();
    int TimeoutMs() const;

    XDisplay& m_display;
    ErrorReporter* m_reporter;
    TimerQueue m_timers{kCoalesceMs};
    std::map<Window, XEventTarget*> m_targets;
    std::function<void()> m_idle;
    struct WatchedFd {
        int fd;
        std::function<void()> ready;
    };
    std::vector<WatchedFd> m_fds;
    sys::EndSignals m_endSignals;
    bool m_endRequested = false;
};

}  // namespace teklo::ui::x11
