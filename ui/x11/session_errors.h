#pragma once

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include "ui/linux/ignored_signal.h"
#include "ui/x11/session_library.h"

namespace teklo::ui::x11 {

// The errors libICE and libSM report on one session connection. The
// libraries keep one handler of each kind for the whole process, which they
// tell only the connection that failed, and their own handlers end the
// program on a broken connection. The first watch puts handlers in place
// that mark the watch of that connection broken instead, and the last to go
// puts back the handlers that were there before. Errors on a connection no
// watch knows go to those earlier handlers.
//
// While a watch lives SIGPIPE is ignored: a write to a session manager that
// has gone fails with EPIPE rather than ending the program.
//
// The libraries call the handlers on the thread that works the connection;
// the watches are made and destroyed on that thread too.
class SessionErrorWatch {
  public:
    // Puts the handlers in place through `sm`, when it is the first watch;
    // the functions must outlive the watch.
    explicit SessionErrorWatch(const SessionFunctions& sm);
    ~SessionErrorWatch();
    SessionErrorWatch(const SessionErrorWatch&) = delete;
    SessionErrorWatch& operator=(const SessionErrorWatch&) = delete;

    // The connection whose errors the watch takes from now on. Until it is
    // told, while the connection is being opened, the watch takes the
    // errors of connections that no watch knows: the one being opened is
    // not known by its address before the opening call returns.
    void Watch(SmcConn connection, IceConn ice);

    // An error has left the connection unusable.
    bool Broken() const { return m_broken; }

  private:
    friend struct SessionErrorHandlers;

    const SessionFunctions& m_sm;
    SmcConn m_connection = nullptr;
    IceConn m_ice = nullptr;
    bool m_broken = false;
    sys::IgnoredSignal m_brokenPipe{SIGPIPE};
};

}  // namespace teklo::ui::x11
