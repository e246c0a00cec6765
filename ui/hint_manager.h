#pragma once

#include <cstdint>
#include <string_view>

#include "component.h"
#include "geometry.h"
#include "hint_settings.h"
#include "hint_window.h"
#include "timer.h"
#include "timer_scheduler.h"

namespace teklo::ui {

// Whose tooltip a point has: `owner` is nullptr when none.
struct HintSource {
    const TComponent* owner = nullptr;
    std::string_view hint;
};

// What the tooltips need of a window: whose tooltip each of its client
// points has, and where a client point is on the screen.
class HintArea {
  public:
    virtual HintSource HintSourceAt(TPoint client) const = 0;
    virtual TPoint ClientToScreen(TPoint client) const = 0;

  protected:
    ~HintArea() = default;
};

// What ends a tooltip at once.
enum class HintWithdrawal : std::uint8_t {
    Key,            // a key pressed or released
    MouseButton,    // a button pressed or released
    Wheel,          // the wheel turned
    MenuCommand,    // a menu command given
    NonClientArea,  // the pointer over a caption bar or frame
    PointerLeft,    // the pointer outside the program's windows
};

// The text a tooltip shows of a hint: everything before the first "|".
std::string_view ShortHint(std::string_view hint);

// When tooltips show and go. A tooltip belongs to the owner of the point
// under the pointer (HintArea::HintSourceAt). It shows once the pointer has
// rested on its owner for HintPause, every move starting the wait again, if
// one of the program's windows is active then; it hides after
// HintHidePause and does not come back while the pointer stays on that
// owner. Moving straight on to another owner shows that one after
// HintShortPause; a withdrawal (moving to a point without an owner, a key,
// a button, the wheel, a menu command, the pointer leaving, activation
// changing) ends the tooltip at once, and the next one waits HintPause
// again.
class THintManager {
  public:
    // Reads `settings` at each use; shows the tooltips in `window`.
    THintManager(const HintSettings& settings, TimerScheduler& scheduler, HintWindow& window);
    THintManager(const THintManager&) = delete;
    THintManager& operator=(const THintManager&) = delete;

    // The pointer moved to `client`, a client point of `area`.
    void PointerMoved(const HintArea& area, TPoint client);
    // Nothing waits to be handled: when the control under the resting
    // pointer has changed (one hidden or shown beneath it, a box grown
    // under it), its owner is found anew as if the pointer had just moved
    // there.
    void Idle();
    void Withdraw(HintWithdrawal cause);
    // The pointer left the program's window for the screen point `screen`:
    // onto the tooltip, which belongs to the program too, it changes
    // nothing; anywhere else it withdraws the tooltip.
    void PointerLeft(TPoint screen);
    // Whether one of the program's windows is the system's active window;
    // every change withdraws the tooltip.
    void SetActive(bool active);
    bool Active() const { return m_active; }

    bool Showing() const { return m_phase == Phase::Shown; }
    // Forgets a window that goes away.
    void AreaDestroyed(const HintArea& area);

  private:
    enum class Phase : std::uint8_t {
        Idle,     // no tooltip pending or shown for the owner
        Waiting,  // the wait for the owner's tooltip runs
        Shown,    // the owner's tooltip is up
        Done,     // the owner's tooltip hid by time
    };

    void StartWait(std::uint32_t pauseMs);
    void WaitEnded();
    void HideByTime();
    void HideWindow();
    void StopTimers();
    void EndTooltip();

    const HintSettings& m_settings;
    HintWindow& m_window;
    TTimer m_waitTimer;
    TTimer m_hideTimer;

    const HintArea* m_area = nullptr;
    TPoint m_client;                      // the pointer's last client point on m_area
    bool m_pointerIn = false;             // the pointer is on m_area
    const TComponent* m_owner = nullptr;  // owner under the pointer, nullptr for none
    Phase m_phase = Phase::Idle;
    bool m_windowUp = false;
    TRect m_windowBounds;       // screen pixels of the tooltip while it is up
    bool m_shortPause = false;  // a tooltip has shown and was not withdrawn since
    bool m_active = false;
};

}  // namespace teklo::ui
