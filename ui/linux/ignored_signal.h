#pragma once

#include <signal.h>

namespace teklo::ui::sys {

// A signal ignored while the object lives; the action the signal had
// before comes back when the last object ignoring it goes, in whatever
// order they go. A write to a socket whose other end has gone then fails
// with EPIPE, which the caller reports, instead of raising SIGPIPE, which
// would end the program unannounced.
class IgnoredSignal {
  public:
    explicit IgnoredSignal(int signal);
    ~IgnoredSignal();
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

  private:
    int m_signal;
};

}  // namespace teklo::ui::sys
