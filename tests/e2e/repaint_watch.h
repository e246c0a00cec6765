#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <functional>
#include <string>
#include <vector>

namespace teklo::testing {

// One rectangle drawn into the watched window, as the DAMAGE extension
// reports it, stamped with the server's time (milliseconds).
struct Drawn {
    Time time;
    int x, y, width, height;

    bool Meets(int left, int top, int w, int h) const {
        return x < left + w && left < x + width && y < top + h && top < y + height;
    }
};

// Every drawing into a window as the DAMAGE extension reports it. The clock
// draws into its back buffer and copies the changed area onto the window,
// so each repaint shows as one or a few raw rectangles at one moment. The
// times are the server's own, so a slow test process on a loaded machine
// cannot bunch repaints up or spread them out.
class RepaintWatch {
  public:
    RepaintWatch(const std::string& displayName, Window window);
    // Closing the connection frees the damage object; it is gone already
    // once the watched window is.
    ~RepaintWatch();
    RepaintWatch(const RepaintWatch&) = delete;
    RepaintWatch& operator=(const RepaintWatch&) = delete;

    bool Usable() const { return m_damage != 0; }

    // The server's time now.
    Time ServerTime();
    // Runs `act` on the watch's own connection and gives the server's time
    // just after the server carried out what it asked for: its requests and
    // the one that reads the time are handled in a row.
    Time Stamp(const std::function<void(Display*)>& act);
    // Only the rectangles drawn from `from` on for `spanMs` milliseconds of
    // the server's time, read until the server's clock has passed them.
    std::vector<Drawn> CollectSpan(Time from, Time spanMs);

    // The rectangles drawn since the last call, as far as the server has
    // reported them by now.
    std::vector<Drawn> Collect();
    // The rectangles drawn since the last call, read until `enough` holds
    // for them or `timeoutMs` have passed.
    std::vector<Drawn> CollectUntil(const std::function<bool(const std::vector<Drawn>&)>& enough,
                                    int timeoutMs);

  private:
    void ReadPending();
    void Keep(const XEvent& event);

    Display* m_display;
    int m_eventBase = 0;
    Damage m_damage = 0;
    Window m_own = 0;
    std::vector<Drawn> m_drawn;
};

// Drawn rectangles less than `gapMs` apart belong to one repaint.
std::vector<std::vector<Drawn>> Repaints(const std::vector<Drawn>& drawn, Time gapMs = 50);

// The repaints' times against `origin`, and how many rectangles each has.
std::string Describe(const std::vector<std::vector<Drawn>>& repaints, Time origin);

}  // namespace teklo::testing
