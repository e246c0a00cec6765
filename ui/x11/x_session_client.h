#pragma once

// The session protocol (XSMP over ICE) is the X desktop's, so its client
// lives in the X11 backend beside the connection to the X server.

#include <memory>

#include "ui/x11/x_event_loop.h"

namespace teklo::ui {
class TApplication;
}

namespace teklo::ui::x11 {

// The program as a client of the session manager, so that the end of the
// user's logon ends it. With SESSION_MANAGER set it registers as a client
// that is never restarted (the autostart entry starts it at each login),
// answers every SaveYourself at once with nothing to save, and ends the
// application on Die. A session manager that cannot be reached, or that
// goes away later, leaves the clock running without one, as do session
// libraries that cannot be used: libICE and libSM are loaded only to join a
// session, and unloaded when that fails or the session ends.
class XSessionClient {
  public:
    XSessionClient(XEventLoop& loop, TApplication& application);
    ~XSessionClient();
    XSessionClient(const XSessionClient&) = delete;
    XSessionClient& operator=(const XSessionClient&) = delete;

    bool Connected() const { return m_session != nullptr; }

  private:
    // The loaded libraries, their handlers and the connection: all there
    // while connected, none otherwise.
    struct Session;

    void Register(const char* address);
    void ProcessMessages();
    void Disconnect();

    TApplication& m_application;
    std::unique_ptr<Session> m_session;
    // The ICE connection's socket as the loop watches it, while connected.
    FdWatch m_ready;
};

}  // namespace teklo::ui::x11
