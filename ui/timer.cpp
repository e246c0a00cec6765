/*
 * Keeps the timer's scheduler registration in step with its settings: each real change calls
 * Restart, which drops the old handle and starts a new one only when the timer is enabled, has an
 * interval above 0 and has a handler. Ticks come back through TimerElapsed to the handler.
 */
#include "timer.h"

#include "exceptions.h"

namespace teklo::ui {

TTimer::TTimer(TimerScheduler& scheduler, std::string name)
    : TComponent(std::move(name)), m_scheduler(scheduler) {}

TTimer::~TTimer() {
    // The handle is given back so that no tick reaches a destroyed client.
    Stop();
}

void TTimer::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    Restart();
}

void TTimer::SetInterval(std::uint32_t intervalMs) {
    if (m_interval == intervalMs) {
        return;
    }
    m_interval = intervalMs;
    Restart();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    m_onTimer = std::move(handler);
    Restart();
}

void TTimer::Stop() {
    if (m_handle != TimerScheduler::kNoTimer) {
        m_scheduler.StopTimer(m_handle);
        m_handle = TimerScheduler::kNoTimer;
    }
}

void TTimer::Restart() {
    Stop();
    if (!m_enabled || m_interval == 0 || !m_onTimer) {
        return;
    }
    m_handle = m_scheduler.StartTimer(m_interval, *this);
    if (m_handle == TimerScheduler::kNoTimer) {
        // The setting that led here is already stored, so the timer keeps it but is left not
        // running.
        throw EOutOfResources(kNoTimersMessage);
    }
}

void TTimer::TimerElapsed() {
    if (m_onTimer) {
        m_onTimer(*this);
    }
}

}  // namespace teklo::ui
