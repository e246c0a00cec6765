#pragma once

#include <X11/Xlib.h>
#include <poll.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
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

class XEventLoop;

// A descriptor watched by the loop for as long as the object lives: the
// loop stops watching it when the object goes, also from inside the
// descriptor's own handler. It must go before the loop and before the
// descriptor is closed.
class FdWatch {
  public:
    FdWatch() = default;
    FdWatch(XEventLoop& loop, std::uint64_t id) : m_loop(&loop), m_id(id) {}
    ~FdWatch() { Reset(); }
    FdWatch(FdWatch&& other) noexcept
        : m_loop(std::exchange(other.m_loop, nullptr)), m_id(other.m_id) {}
    FdWatch& operator=(FdWatch&& other) noexcept {
        if (this != &other) {
            Reset();
            m_loop = std::exchange(other.m_loop, nullptr);
            m_id = other.m_id;
        }
        return *this;
    }
    FdWatch(const FdWatch&) = delete;
    FdWatch& operator=(const FdWatch&) = delete;

    explicit operator bool() const { return m_loop != nullptr; }
    // Stops the watch now.
    void Reset();

  private:
    XEventLoop* m_loop = nullptr;
    std::uint64_t m_id = 0;
};

// The program's one loop: X events, timers, the watched descriptors and the
// end signals. It waits in poll on the X connection, the end signals and the
// watched descriptors until the nearest timer is due, and reads the
// connection only when there can be something to read; every timer due within
// the same millisecond ticks in that one wakeup (up to 32 of them, the rest
// at once in the next). When no event waits, the idle work (painting) runs
// once. Whatever the loop calls, an error it raises goes to the reporter
// the run was given, as a timer's does, and the loop goes on. Menus and
// boxes are states of this one loop: nothing runs a loop inside a handler.
class XEventLoop final : public TimerScheduler {
  public:
    explicit XEventLoop(XDisplay& display);
    XEventLoop(const XEventLoop&) = delete;
    XEventLoop& operator=(const XEventLoop&) = delete;

    Handle StartTimer(std::uint32_t intervalMs, TimerClient& client) override {
        return m_timers.Start(intervalMs, client, NowMs());
    }
    void StopTimer(Handle timer) override { m_timers.Stop(timer); }

    // Events of windows without a target are dropped. One window has one
    // target: a window that has one keeps it, and the second is refused
    // (false), so a part of the program cannot take another's events.
    bool Register(Window window, XEventTarget& target) {
        return m_targets.try_emplace(window, &target).second;
    }
    void Unregister(Window window) { m_targets.erase(window); }
    bool HasTarget(Window window) const { return m_targets.contains(window); }
    void SetIdle(std::function<void()> idle) { m_idle = std::move(idle); }
    // Watches a file descriptor beside the X connection, any number of
    // them: `ready` runs when it can be read, until the watch goes.
    [[nodiscard]] FdWatch WatchFd(int fd, std::function<void()> ready);

    // Runs `work` as an event of its own: after the handler that posts it
    // has returned, before the loop next waits, in the order posted.
    void Post(std::function<void()> work) { m_posted.push_back(std::move(work)); }

    // Runs until `done` answers true or an end signal arrives, checked after
    // every step; errors go to `reporter` (standard error without one).
    // Not to be called from a handler the loop runs.
    void RunUntil(const std::function<bool()>& done, ErrorReporter* reporter = nullptr);

    // Handles every event the server has sent by now, the posted work and
    // the due timers, and runs the idle work once, without waiting.
    void ProcessPending(ErrorReporter* reporter = nullptr);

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
    // Runs the work posted so far, and what that work posts in turn.
    void RunPosted();
    int TimeoutMs() const;
    friend class FdWatch;
    void Unwatch(std::uint64_t id);

    XDisplay& m_display;
    ErrorReporter* m_reporter = nullptr;  // of the run going on
    std::vector<std::function<void()>> m_posted;
    std::vector<std::function<void()>> m_running;  // the posted work being run, its storage reused
    TimerQueue m_timers{kCoalesceMs};
    std::map<Window, XEventTarget*> m_targets;
    std::function<void()> m_idle;
    struct WatchedFd {
        std::uint64_t id;
        int fd;
        std::function<void()> ready;
        bool watched;   // false once its watch is gone; removed before a later poll
        bool readable;  // the last poll found it readable and its handler has not run
    };
    // Each where it was made, so that a handler can watch another
    // descriptor while it runs.
    std::vector<std::unique_ptr<WatchedFd>> m_fds;
    int m_runningWatches = 0;  // the watched descriptors' handlers running now, nested
    std::uint64_t m_nextWatch = 1;
    // The poll set, kept between wakeups so that waiting allocates nothing.
    std::vector<pollfd> m_pollFds;
    sys::EndSignals m_endSignals;
    bool m_endRequested = false;
};

}  // namespace teklo::ui::x11
