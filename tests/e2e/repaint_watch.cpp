/*
 * Opens a connection of its own to the display and asks the DAMAGE extension to report each raw
 * rectangle drawn into one window, queueing each report with the server time it carries. A 1×1
 * window of its own serves as a clock: changing one of its properties makes the server send a
 * PropertyNotify stamped with the server's time. Stamp and ServerTime read events until that
 * notify comes, keeping the damage reports met on the way, and ReadPending drains the rest. The
 * Collect calls hand over the queue and empty it, and Repaints and Describe group and print what
 * they return.
 */
#include "tests/e2e/repaint_watch.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <utility>

#include "tests/e2e/e2e_waits.h"

namespace teklo::testing {

RepaintWatch::RepaintWatch(const std::string& displayName, Window window)
    : m_display(XOpenDisplay(displayName.c_str())) {
    int errorBase = 0;
    // When either fails, m_damage stays 0, so Usable() answers false.
    if (m_display == nullptr || !XDamageQueryExtension(m_display, &m_eventBase, &errorBase)) {
        return;
    }
    // Raw rectangles are reported one event each, with no merging, so every rectangle drawn during
    // a repaint shows up.
    m_damage = XDamageCreate(m_display, window, XDamageReportRawRectangles);
    // A window of our own whose property changes tell the server's time.
    m_own = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    // Selecting PropertyChangeMask on the window is what brings the PropertyNotify events that
    // Stamp waits for.
    XSelectInput(m_display, m_own, PropertyChangeMask);
    // The round trip makes the damage object exist on the server before the constructor returns,
    // so drawing done after it is reported.
    XSync(m_display, False);
}

RepaintWatch::~RepaintWatch() {
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
}

Time RepaintWatch::ServerTime() {
    return Stamp([](Display*) {});
}

Time RepaintWatch::Stamp(const std::function<void(Display*)>& act) {
    act(m_display);
    // Appending zero bytes leaves the property as it is, but the server still sends a
    // PropertyNotify. It handles this connection's requests in order, so the notify's time comes
    // after everything `act` sent.
    XChangeProperty(m_display, m_own, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    for (;;) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == PropertyNotify && event.xproperty.window == m_own) {
            return event.xproperty.time;
        }
        // Damage events that arrive before the notify are kept, so none is lost.
        Keep(event);
    }
}

void RepaintWatch::ReadPending() {
    // After the round trip every event the server sent before it is in the queue, so XPending can
    // drain them without blocking.
    XSync(m_display, False);
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        Keep(event);
    }
}

std::vector<Drawn> RepaintWatch::Collect() {
    ReadPending();
    return std::exchange(m_drawn, {});
}

std::vector<Drawn> RepaintWatch::CollectSpan(Time from, Time spanMs) {
    // The wait runs on the server's clock; between readings it sleeps up to 50 ms, or less if
    // events come.
    while (ServerTime() - from < spanMs) {
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, 50);
        ReadPending();
    }
    std::vector<Drawn> drawn = std::exchange(m_drawn, {});
    // Keeps times in [from, from + spanMs). With from 1000 and spanMs 500, times 999 and 1500 are
    // dropped and 1499 is kept. The `d.time < from` test comes first because Time is unsigned and
    // the subtraction would wrap.
    std::erase_if(drawn, [&](const Drawn& d) { return d.time < from || d.time - from >= spanMs; });
    return drawn;
}

std::vector<Drawn> RepaintWatch::CollectUntil(
    const std::function<bool(const std::vector<Drawn>&)>& enough, int timeoutMs) {
    const auto start = std::chrono::steady_clock::now();
    ReadPending();
    // The deadline runs on this process's steady clock, not the server's. `enough` also sees
    // rectangles queued before this call.
    while (!enough(m_drawn) && MsSince(start) < timeoutMs) {
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, 100);
        ReadPending();
    }
    return std::exchange(m_drawn, {});
}

void RepaintWatch::Keep(const XEvent& event) {
    if (event.type == m_eventBase + XDamageNotify) {
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        m_drawn.push_back({damage.timestamp, damage.area.x, damage.area.y, damage.area.width,
                           damage.area.height});
    }
}

// Expects times in ascending order. Each rectangle is compared with the last one of the current
// group, so with gapMs 50 the times 0, 30, 70, 130 make the groups {0, 30, 70} and {130}.
std::vector<std::vector<Drawn>> Repaints(const std::vector<Drawn>& drawn, Time gapMs) {
    std::vector<std::vector<Drawn>> repaints;
    for (const Drawn& d : drawn) {
        if (repaints.empty() || d.time - repaints.back().back().time >= gapMs) {
            repaints.emplace_back();
        }
        repaints.back().push_back(d);
    }
    return repaints;
}

std::string Describe(const std::vector<std::vector<Drawn>>& repaints, Time origin) {
    std::string text;
    for (const auto& r : repaints) {
        // For example "0 ms (2) 1000 ms (1) ". The cast to long makes a repaint earlier than
        // `origin` print as a negative number.
        text += std::to_string(static_cast<long>(r.front().time - origin)) + " ms (" +
                std::to_string(r.size()) + ") ";
    }
    return text;
}

}  // namespace teklo::testing
