#include "ui/x11/x_event_loop.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace teklo::ui::x11 {

std::uint64_t XEventLoop::NowMs() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

namespace {

// The events Xlib holds already, read from the display without taking its
// lock: the program draws from one thread, and the loop asks this several
// times a wakeup.
int QueuedEvents(Display* display) {
    return QLength(display);
}

}  // namespace

XEventLoop::XEventLoop(XDisplay& display) : m_display(display) {}

void FdWatch::Reset() {
    if (m_loop != nullptr) {
        std::exchange(m_loop, nullptr)->Unwatch(m_id);
    }
}

FdWatch XEventLoop::WatchFd(int fd, std::function<void()> ready) {
    const std::uint64_t id = m_nextWatch++;
    m_fds.push_back(std::make_unique<WatchedFd>(WatchedFd{id, fd, std::move(ready), true, false}));
    return FdWatch(*this, id);
}

// The entry stays, with its handler, until the next wait: the handler may
// be the one running now.
void XEventLoop::Unwatch(std::uint64_t id) {
    for (const auto& w : m_fds) {
        if (w->id == id) {
            w->watched = false;
        }
    }
}

int XEventLoop::TimeoutMs() const {
    const std::optional<std::uint64_t> nearest = m_timers.NextDue();
    if (!nearest) {
        return -1;
    }
    const std::uint64_t now = NowMs();
    return *nearest <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*nearest - now, INT_MAX));
}

void XEventLoop::DispatchPending() {
    Display* display = m_display.Get();
    // Only the events Xlib holds already: reading the connection is left to
    // the one read of each wakeup.
    while (QueuedEvents(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        const auto target = m_targets.find(event.xany.window);
        if (target != m_targets.end()) {
            XEventTarget* handler = target->second;
            RunHandler([handler, &event] { handler->HandleEvent(event); }, m_reporter);
        }
    }
}

void XEventLoop::RunIdle() {
    if (m_idle) {
        RunHandler(m_idle, m_reporter);
    }
}

void XEventLoop::RunPosted() {
    while (!m_posted.empty()) {
        m_running.swap(m_posted);
        for (std::function<void()>& work : m_running) {
            RunHandler(work, m_reporter);
        }
        m_running.clear();
    }
}

void XEventLoop::ProcessPending(ErrorReporter* reporter) {
    m_reporter = reporter;
    XSync(m_display.Get(), False);
    XEventsQueued(m_display.Get(), QueuedAfterReading);
    DispatchPending();
    RunPosted();
    m_timers.FireDue(NowMs(), m_reporter);
    RunIdle();
    XSync(m_display.Get(), False);
}

void XEventLoop::RunUntil(const std::function<bool()>& done, ErrorReporter* reporter) {
    m_reporter = reporter;
    Display* display = m_display.Get();
    // The connection is read once a wakeup at most: when poll found it
    // readable, and by the flush after work that sent requests, since
    // waiting for a reply or for room to write reads whatever the server
    // sent meanwhile into the connection's buffer, where poll cannot see it.
    bool readable = true;
    unsigned long flushedBefore = 0;  // the first request not yet flushed
    while (!done() && !m_endRequested) {
        if (readable) {
            XEventsQueued(display, QueuedAfterReading);
        }
        DispatchPending();
        RunPosted();
        if (done() || m_endRequested) {
            break;
        }
        m_timers.FireDue(NowMs(), m_reporter);
        if (QueuedEvents(display) == 0) {
            RunIdle();
        }
        // Flushing also reads what the connection holds. The request count
        // is read without the lock too.
        if (NextRequest(display) != flushedBefore) {
            XFlush(display);
            flushedBefore = NextRequest(display);
        }
        readable = false;
        if (done() || QueuedEvents(display) > 0 || !m_posted.empty()) {
            continue;
        }
        readable = WaitForWork();
    }
}

bool XEventLoop::WaitForWork() {
    // Watches that went are forgotten only outside their handlers, which
    // may run a nested loop that waits here too.
    if (m_runningWatches == 0) {
        std::erase_if(m_fds, [](const auto& w) { return !w->watched; });
    }
    Display* display = m_display.Get();
    m_pollFds.clear();
    m_pollFds.push_back({ConnectionNumber(display), POLLIN, 0});
    const int signalFd = m_endSignals.Fd();
    if (signalFd >= 0) {
        m_pollFds.push_back({signalFd, POLLIN, 0});
    }
    const std::size_t firstWatched = m_pollFds.size();
    for (const auto& w : m_fds) {
        m_pollFds.push_back({w->watched ? w->fd : -1, POLLIN, 0});
    }
    if (poll(m_pollFds.data(), m_pollFds.size(), TimeoutMs()) <= 0) {
        return false;
    }
    if (signalFd >= 0 && (m_pollFds[1].revents & POLLIN) && m_endSignals.Read()) {
        m_endRequested = true;
    }
    const bool connection = (m_pollFds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    // What this poll found is noted on the watches first: a handler may
    // watch more descriptors, end a watch (whose handler then no longer
    // runs) or wait here again in a nested loop, which polls anew.
    const std::size_t polled = m_pollFds.size() - firstWatched;
    for (std::size_t i = 0; i < polled; ++i) {
        m_fds[i]->readable = (m_pollFds[firstWatched + i].revents & POLLIN) != 0;
    }
    ++m_runningWatches;
    for (std::size_t i = 0; i < polled; ++i) {
        WatchedFd& w = *m_fds[i];
        if (w.readable && w.watched) {
            w.readable = false;
            RunHandler(w.ready, m_reporter);
        }
    }
    --m_runningWatches;
    // A closed connection ends in the I/O error handler at the read.
    return connection;
}

}  // namespace teklo::ui::x11
