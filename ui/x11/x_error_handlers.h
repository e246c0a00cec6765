#pragma once

#include <X11/Xlib.h>

namespace teklo::ui::x11 {

// Xlib's error handlers for the connections the program opens. Xlib keeps
// one protocol error handler and one for a lost connection for the whole
// process; the first of these objects puts the program's in place, and the
// last to go puts back the ones that were there before, so that a second
// display opened and closed does not take the handlers from the first.
//
// On a connection that the program watches, a protocol error is ignored and
// a lost connection ends the program with its message and exit status 1.
// The errors of any other connection in the process go to the handlers that
// were there before, as if these were not installed.
//
// Xlib calls the handlers on the thread that made the request; like the
// connections they watch, these objects are made and destroyed on that
// thread.
class XErrorHandlers {
  public:
    XErrorHandlers();
    ~XErrorHandlers();
    XErrorHandlers(const XErrorHandlers&) = delete;
    XErrorHandlers& operator=(const XErrorHandlers&) = delete;

    // Takes the errors of `display` from now on, until the object goes;
    // the display must be closed before that.
    void Watch(Display* display);

  private:
    Display* m_display = nullptr;
};

}  // namespace teklo::ui::x11
