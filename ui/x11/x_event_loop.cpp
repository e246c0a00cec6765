#include "ui/x11/x_event_loop.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace teklo::ui::x11 {

std::uint64_t XEventLoop::NowMs() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

XEventLoop::XEventLoop(XDisplay& display, ErrorReporter* reporter)
    : m_display(display), m_reporter(reporter) {}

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
    while (XPending(display) > 0) {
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

void XEventLoop::ProcessPending() {
    XSync(m_display.Get(), False);
    DispatchPending();
    m_timers.FireDue(NowMs(), m_reporter);
    RunIdle();
    XSync(m_display.Get(), False);
}

void XEventLoop::RunUntil(const std::function<bool()>& done) {
    Display* display = m_display.Get();
    while (!done() && !m_endRequested) {
        DispatchPending();
        if (done() || m_endRequested) {
            break;
        }
        m_timers.FireDue(NowMs(), m_reporter);
        if (XPending(display) == 0) {
            RunIdle();
            XFlush(display);
        }
        if (done() || XPending(display) > 0) {
            continue;
        }
        std::array<pollfd, 2 + kMaxWatchedFds> fds{};
        std::size_t used = 0;
        fds[used++] = {ConnectionNumber(display), POLLIN, 0};
        const int signalFd = m_endSignals.Fd();
        if (signalFd >= 0) {
            fds[used++] = {signalFd, POLLIN, 0};
        }
        for (const WatchedFd& w : m_fds) {
            fds[used++] = {w.fd, POLLIN, 0};
        }
        const int ready = poll(fds.data(), used, TimeoutMs());
        if (ready <= 0) {
            continue;
        }
        std::size_t at = 1;
        if (signalFd >= 0) {
            if ((fds[at].revents & POLLIN) && m_endSignals.Read()) {
                m_endRequested = true;
            }
            ++at;
        }
        for (std::size_t i = 0; i < m_fds.size(); ++i, ++at) {
            if (fds[at].revents & POLLIN) {
                RunHandler(m_fds[i].ready, m_reporter);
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
