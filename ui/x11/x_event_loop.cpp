#include "ui/x11/x_event_loop.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>

namespace teklo::ui::x11 {

namespace {

sigset_t EndSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

std::uint64_t XEventLoop::NowMs() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

XEventLoop::XEventLoop(XDisplay& display, ErrorReporter* reporter)
    : m_display(display), m_reporter(reporter) {
    // The end signals arrive as readable data, so they end the loop between
    // two events like the window manager's close request does.
    const sigset_t set = EndSignals();
    sigprocmask(SIG_BLOCK, &set, nullptr);
    m_signalFd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

XEventLoop::~XEventLoop() {
    if (m_signalFd >= 0) {
        close(m_signalFd);
    }
}

TimerScheduler::Handle XEventLoop::StartTimer(std::uint32_t intervalMs, TimerClient& client) {
    const Handle handle = m_nextHandle++;
    m_timers.push_back({handle, intervalMs, NowMs() + intervalMs, &client});
    return handle;
}

void XEventLoop::StopTimer(Handle timer) {
    std::erase_if(m_timers, [timer](const Timer& t) { return t.handle == timer; });
}

int XEventLoop::TimeoutMs() const {
    if (m_timers.empty()) {
        return -1;
    }
    const std::uint64_t now = NowMs();
    std::uint64_t nearest = UINT64_MAX;
    for (const Timer& t : m_timers) {
        nearest = std::min(nearest, t.due);
    }
    return nearest <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(nearest - now, INT_MAX));
}

void XEventLoop::FireDueTimers() {
    const std::uint64_t now = NowMs();
    // Ticks go out in the order of their due moments, timers due at the same
    // moment in the order they were started. A tick may stop or start
    // timers, so each is looked up again by its handle before it fires.
    // A tick allocates nothing: the due timers are gathered on the stack.
    std::array<std::pair<std::uint64_t, Handle>, kMaxTimersPerWakeup> due{};
    std::size_t count = 0;
    // Timers due within the same millisecond as the first one tick in this
    // one wakeup: timers started together while a window is built keep
    // sharing their wakeups even when their starts fell on both sides of a
    // millisecond.
    for (const Timer& t : m_timers) {
        if (t.due <= now + kCoalesceMs && count < due.size()) {
            due[count++] = {t.due, t.handle};
        }
    }
    std::stable_sort(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < count; ++i) {
        const Handle handle = due[i].second;
        const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                     [handle](const Timer& t) { return t.handle == handle; });
        if (it == m_timers.end()) {
            continue;
        }
        // The next tick keeps the phase; ticks missed while the machine
        // slept are not delivered one by one.
        it->due += it->interval;
        if (it->due + kCoalesceMs <= now) {
            it->due = now + it->interval - (now - it->due) % it->interval;
        }
        TimerClient* client = it->client;
        RunHandler([client] { client->TimerElapsed(); }, m_reporter);
    }
}

void XEventLoop::DispatchPending() {
    Display* display = m_display.Get();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        const auto target = m_targets.find(event.xany.window);
        if (target != m_targets.end()) {
            target->second->HandleEvent(event);
        } else if (m_fallback) {
            m_fallback(event);
        }
    }
}

void XEventLoop::ReadSignals() {
    signalfd_siginfo info{};
    while (read(m_signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        m_endRequested = true;
    }
}

void XEventLoop::RunPosted() {
    // Work posted while this runs waits for the next round.
    std::vector<std::function<void()>> work;
    work.swap(m_posted);
    for (const auto& w : work) {
        RunHandler(w, m_reporter);
    }
}

void XEventLoop::ProcessPending() {
    XSync(m_display.Get(), False);
    DispatchPending();
    RunPosted();
    FireDueTimers();
    if (m_idle) {
        m_idle();
    }
    XSync(m_display.Get(), False);
}

void XEventLoop::RunUntil(const std::function<bool()>& done) {
    Display* display = m_display.Get();
    while (!done() && !m_endRequested) {
        DispatchPending();
        if (done() || m_endRequested) {
            break;
        }
        RunPosted();
        if (done() || m_endRequested) {
            break;
        }
        FireDueTimers();
        if (XPending(display) == 0) {
            if (m_idle) {
                m_idle();
            }
            XFlush(display);
        }
        if (done() || XPending(display) > 0 || !m_posted.empty()) {
            continue;
        }
        std::array<pollfd, 2 + kMaxWatchedFds> fds{};
        std::size_t used = 0;
        fds[used++] = {ConnectionNumber(display), POLLIN, 0};
        if (m_signalFd >= 0) {
            fds[used++] = {m_signalFd, POLLIN, 0};
        }
        for (const WatchedFd& w : m_fds) {
            fds[used++] = {w.fd, POLLIN, 0};
        }
        const int ready = poll(fds.data(), used, TimeoutMs());
        if (ready <= 0) {
            continue;
        }
        std::size_t at = 1;
        if (m_signalFd >= 0) {
            if (fds[at].revents & POLLIN) {
                ReadSignals();
            }
            ++at;
        }
        for (std::size_t i = 0; i < m_fds.size(); ++i, ++at) {
            if (fds[at].revents & POLLIN) {
                m_fds[i].ready();
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            // Reads what the server sent; a closed connection ends in the
            // I/O error handler.
            XEventsQueued(display, QueuedAfterReading);
        }
    }
}

}  // namespace teklo::ui::x11
