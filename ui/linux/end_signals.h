#pragma once

namespace teklo::ui::sys {

// SIGTERM, SIGHUP and SIGINT blocked in the calling thread while the object
// lives, so that one of them that arrives waits, pending, until something
// reads it. The program makes one first thing, before it builds anything
// that takes time: an end signal that comes while it starts is then read by
// its loop as any later one is, instead of ending it with the signal's
// default action. When the last one of the thread goes (EndSignals hold one
// each), the signals that arrived unread are taken and dropped, and the
// thread's signal mask is as it was before the first one came.
class BlockedEndSignals {
  public:
    BlockedEndSignals();
    ~BlockedEndSignals();
    BlockedEndSignals(const BlockedEndSignals&) = delete;
    BlockedEndSignals& operator=(const BlockedEndSignals&) = delete;
};

// The end signals as readable data: it blocks them in the calling thread
// and receives them through a signal descriptor, so an event loop that
// watches Fd() ends between two events, as on the window manager's close
// request.
class EndSignals {
  public:
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    int Fd() const { return m_fd; }  // readable when a signal arrived; -1 when unavailable
    // Reads every signal that has arrived; true when there was one.
    bool Read();

  private:
    BlockedEndSignals m_blocked;
    int m_fd = -1;
};

}  // namespace teklo::ui::sys
