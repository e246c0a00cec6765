/*
 * Decides when a tooltip is shown and when it is hidden. Pointer moves, idle checks and
 * withdrawals set `m_owner`, the owner under the pointer. Two timers then drive `m_phase` from
 * Waiting to Shown to Done, and their callbacks call WaitEnded and HideByTime. `m_shortPause` is
 * set after a tooltip shows and cleared only by EndTooltip, so moving straight from one owner to
 * the next waits only HintShortPause.
 */
#include "hint_manager.h"

namespace teklo::ui {

// `find` gives npos when there is no '|', and substr(0, npos) keeps the whole hint: "Save|Saves
// the file" gives "Save".
std::string_view ShortHint(std::string_view hint) {
    return hint.substr(0, hint.find('|'));
}

THintManager::THintManager(const HintSettings& settings, TimerScheduler& scheduler,
                           HintWindow& window)
    : m_settings(settings),
      m_window(window),
      m_waitTimer(scheduler, "HintWaitTimer"),
      m_hideTimer(scheduler, "HintHideTimer") {
    // Both timers stay off until StartWait or WaitEnded turns one on.
    m_waitTimer.SetEnabled(false);
    m_hideTimer.SetEnabled(false);
    m_waitTimer.SetOnTimer([this](TComponent&) { WaitEnded(); });
    m_hideTimer.SetOnTimer([this](TComponent&) { HideByTime(); });
}

void THintManager::PointerMoved(const HintArea& area, TPoint client) {
    m_area = &area;
    m_client = client;
    m_pointerIn = true;
    const TComponent* owner = area.HintSourceAt(client).owner;
    // A point without an owner counts as a withdrawal, so the next tooltip waits the full
    // HintPause.
    if (owner == nullptr) {
        EndTooltip();
        m_owner = nullptr;
        return;
    }
    if (owner == m_owner) {
        // Inside the owner a shown or spent tooltip stays as it is; a
        // pending one waits afresh.
        if (m_phase == Phase::Idle || m_phase == Phase::Waiting) {
            StartWait(m_shortPause ? m_settings.HintShortPause : m_settings.HintPause);
        }
        return;
    }
    // A direct move to another owner hides the old window but keeps `m_shortPause`, unlike
    // EndTooltip.
    StopTimers();
    HideWindow();
    m_owner = owner;
    StartWait(m_shortPause ? m_settings.HintShortPause : m_settings.HintPause);
}

void THintManager::Idle() {
    // Checks the owner again at the last client point and reacts only when it has changed.
    if (m_pointerIn && m_area != nullptr && m_area->HintSourceAt(m_client).owner != m_owner) {
        PointerMoved(*m_area, m_client);
    }
}

void THintManager::Withdraw(HintWithdrawal cause) {
    EndTooltip();
    // Keys, buttons, the wheel and menu commands keep `m_owner`, so a later move on that owner
    // starts a new HintPause wait.
    if (cause == HintWithdrawal::NonClientArea || cause == HintWithdrawal::PointerLeft) {
        m_owner = nullptr;
        m_pointerIn = false;
    }
}

void THintManager::PointerLeft(TPoint screen) {
    // `m_windowBounds` only counts while the window is up.
    if (m_windowUp && m_windowBounds.Contains(screen)) {
        return;
    }
    Withdraw(HintWithdrawal::PointerLeft);
}

void THintManager::SetActive(bool active) {
    if (m_active == active) {
        return;
    }
    m_active = active;
    EndTooltip();
}

void THintManager::AreaDestroyed(const HintArea& area) {
    if (m_area == &area) {
        EndTooltip();
        m_area = nullptr;
        m_owner = nullptr;
        m_pointerIn = false;
    }
}

void THintManager::StartWait(std::uint32_t pauseMs) {
    m_phase = Phase::Waiting;
    m_waitTimer.SetEnabled(false);
    // With a zero pause the tooltip shows during this call. The default HintShortPause of 0 shows
    // the next owner's tooltip at once.
    if (pauseMs == 0) {
        WaitEnded();
        return;
    }
    m_waitTimer.SetInterval(pauseMs);
    m_waitTimer.SetEnabled(true);
}

void THintManager::WaitEnded() {
    m_waitTimer.SetEnabled(false);
    // The control under the pointer can have changed without a move (one
    // hidden or shown beneath it): the tooltip shows only if its owner is
    // still there.
    const HintSource now = m_area != nullptr ? m_area->HintSourceAt(m_client) : HintSource{};
    // The owner is taken as it is now, and the phase goes back to Idle. A later move over that
    // owner starts the wait again.
    if (now.owner != m_owner) {
        m_owner = now.owner;
        m_phase = Phase::Idle;
        return;
    }
    const std::string_view text = ShortHint(now.hint);
    // No text, hints turned off or no active window: the phase goes back to Idle, so a later move
    // waits again.
    if (!m_settings.ShowHint || !m_active || text.empty()) {
        m_phase = Phase::Idle;
        return;
    }
    const TPoint pointer = m_area->ClientToScreen(m_client);
    m_windowBounds = m_window.Show(text, pointer);
    m_windowUp = true;
    m_phase = Phase::Shown;
    m_shortPause = true;
    // A HintHidePause of 0 keeps the tooltip up until it is withdrawn or the owner changes.
    if (m_settings.HintHidePause != 0) {
        m_hideTimer.SetInterval(m_settings.HintHidePause);
        m_hideTimer.SetEnabled(true);
    }
}

void THintManager::HideByTime() {
    m_hideTimer.SetEnabled(false);
    HideWindow();
    // Done keeps PointerMoved from starting a new wait while the pointer stays on this owner.
    m_phase = Phase::Done;
}

void THintManager::HideWindow() {
    if (m_windowUp) {
        m_windowUp = false;
        m_window.Hide();
    }
}

void THintManager::StopTimers() {
    m_waitTimer.SetEnabled(false);
    m_hideTimer.SetEnabled(false);
}

void THintManager::EndTooltip() {
    StopTimers();
    HideWindow();
    m_phase = Phase::Idle;
    m_shortPause = false;
}

}  // namespace teklo::ui
