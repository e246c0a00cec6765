#pragma once

#include <functional>
#include <utility>

#include "ui/x11/x_event_loop.h"
#include "ui/x11/x_host.h"

namespace teklo::testing {

// Runs `action` once, from the event loop, after `ms` milliseconds: the
// error box's own loop keeps timers going, so this is how a test reaches
// an open box.
class OneShot final : public ui::TimerClient {
  public:
    OneShot(ui::x11::XEventLoop& loop, std::uint32_t ms, std::function<void()> action)
        : m_loop(loop), m_action(std::move(action)) {
        m_handle = loop.StartTimer(ms, *this);
    }
    ~OneShot() { m_loop.StopTimer(m_handle); }
    void TimerElapsed() override {
        m_loop.StopTimer(m_handle);
        m_action();
    }

  private:
    ui::x11::XEventLoop& m_loop;
    std::function<void()> m_action;
    ui::TimerScheduler::Handle m_handle;
};

// A key press sent straight to one of the program's windows, as the
// server would deliver it there.
inline void SendKey(ui::x11::XHost& host, Window window, KeySym keysym) {
    Display* d = host.Context().display.Get();
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = window;
    event.xkey.root = host.Context().display.Root();
    event.xkey.keycode = XKeysymToKeycode(d, keysym);
    event.xkey.same_screen = True;
    XSendEvent(d, window, False, KeyPressMask, &event);
    XFlush(d);
}

}  // namespace teklo::testing
