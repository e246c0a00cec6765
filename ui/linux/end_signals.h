#pragma once

namespace teklo::ui::sys {

// SIGTERM, SIGHUP and SIGINT as readable data. It blocks the three signals
// in the calling thread and receives them through a signal descriptor, so
// an event loop that watches Fd() ends between two events, as on the window
// manager's close request. When the last one of the thread goes, the signals
// that arrived unread are taken and dropped, and the thread's signal mask is
// as it was before the first one came.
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
    int m_fd = -1;
};

}  // namespace teklo::ui::sys
