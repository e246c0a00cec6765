#include "ui/x11/x_error_handlers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace teklo::ui::x11 {
namespace {

// Xlib's handlers carry no context but the connection, so the connections
// the program watches are kept where the handlers find them, with the
// handlers that were installed before the program's.
struct InstalledHandlers {
    int live = 0;  // XErrorHandlers objects
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIoError = nullptr;
    std::vector<Display*> watched;
    // Objects not yet told their display: it is being opened, and an error
    // while XOpenDisplay runs is on a connection not yet known by its
    // address, which is one of the program's.
    int opening = 0;

    bool Watches(Display* display) const {
        return opening > 0 || std::find(watched.begin(), watched.end(), display) != watched.end();
    }
    // Forgets the display of one object; null while it was being opened.
    void Forget(Display* display) {
        if (display == nullptr) {
            --opening;
        } else {
            watched.erase(std::find(watched.begin(), watched.end(), display));
        }
    }
};

InstalledHandlers& Installed() {
    static InstalledHandlers installed;
    return installed;
}

// Protocol errors come from requests on windows that went away (a window
// manager ending, a tooltip hidden twice); none of them is worth ending
// the program for.
int IgnoreProtocolError(Display* display, XErrorEvent* error) {
    const InstalledHandlers& installed = Installed();
    if (!installed.Watches(display) && installed.previousError != nullptr) {
        return installed.previousError(display, error);
    }
    return 0;
}

// Xlib cannot go on once the connection is gone; the program ends with a
// clear word instead of Xlib's own message. It ends at once: every part of
// the program is tied to the connection, and none can be taken down in
// order without it.
int LostConnection(Display* display) {
    const InstalledHandlers& installed = Installed();
    if (!installed.Watches(display) && installed.previousIoError != nullptr) {
        return installed.previousIoError(display);
    }
    std::fputs("teklo: the connection to the X server was lost\n", stderr);
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

XErrorHandlers::XErrorHandlers() {
    InstalledHandlers& installed = Installed();
    if (installed.live++ == 0) {
        installed.previousError = XSetErrorHandler(IgnoreProtocolError);
        installed.previousIoError = XSetIOErrorHandler(LostConnection);
    }
    ++installed.opening;
}

XErrorHandlers::~XErrorHandlers() {
    InstalledHandlers& installed = Installed();
    installed.Forget(m_display);
    if (--installed.live == 0) {
        XSetIOErrorHandler(installed.previousIoError);
        XSetErrorHandler(installed.previousError);
        installed.previousError = nullptr;
        installed.previousIoError = nullptr;
    }
}

void XErrorHandlers::Watch(Display* display) {
    InstalledHandlers& installed = Installed();
    installed.Forget(m_display);
    m_display = display;
    installed.watched.push_back(display);
}

}  // namespace teklo::ui::x11
