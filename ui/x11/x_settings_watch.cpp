#include "ui/x11/x_settings_watch.h"

#include <string>
#include <utility>

#include "ui/application.h"

namespace teklo::ui::x11 {

XSettingsWatch::XSettingsWatch(XDisplay& display, XEventLoop& loop, TApplication& application,
                               std::function<void()> changed)
    : m_display(display), m_loop(loop), m_application(application), m_changed(std::move(changed)) {
    XSelectInput(display.Get(), display.Root(), PropertyChangeMask | StructureNotifyMask);
    loop.Register(display.Root(), *this);
    FollowSettingsManager();
}

XSettingsWatch::~XSettingsWatch() {
    m_loop.Unregister(m_display.Root());
    StopFollowing();
}

void XSettingsWatch::StopFollowing() {
    if (m_settingsManager != 0) {
        m_loop.Unregister(m_settingsManager);
    }
    m_settingsManager = 0;
}

void XSettingsWatch::FollowSettingsManager() {
    StopFollowing();
    Display* d = m_display.Get();
    const std::string selection = "_XSETTINGS_S" + std::to_string(m_display.Screen());
    const Window owner = XGetSelectionOwner(d, m_display.Intern(selection.c_str()));
    // A window the program hears already (one of its own, or the root) is
    // no settings manager, whoever names it one: watching it would change
    // what it hears and who hears it.
    if (owner == 0 || m_loop.HasTarget(owner)) {
        return;
    }
    // What this program asked to hear from the window before is kept.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, owner, &attributes) == 0) {
        return;  // gone already
    }
    m_settingsManager = owner;
    XSelectInput(d, owner, attributes.your_event_mask | PropertyChangeMask);
    m_loop.Register(owner, *this);
}

void XSettingsWatch::HandleEvent(const XEvent& event) {
    bool changed = false;
    if (event.type == PropertyNotify) {
        const Atom atom = event.xproperty.atom;
        changed = (event.xproperty.window == m_display.Root() &&
                   (atom == m_display.Intern("RESOURCE_MANAGER") ||
                    atom == m_display.Intern("_NET_SUPPORTING_WM_CHECK"))) ||
                  (event.xproperty.window == m_settingsManager &&
                   atom == m_display.Intern("_XSETTINGS_SETTINGS"));
    } else if (event.type == ClientMessage &&
               event.xclient.message_type == m_display.Intern("MANAGER")) {
        // A settings manager, a panel's tray or another manager took its
        // selection.
        FollowSettingsManager();
        changed = true;
    }
    if (changed) {
        m_changed();
        m_application.SettingsChanged();
    }
}

}  // namespace teklo::ui::x11
