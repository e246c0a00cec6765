#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace teklo::ui {

// An error that the platform raises and reports by its message.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The system granted no more of a limited resource, such as a timer.
class EOutOfResources : public Exception {
  public:
    using Exception::Exception;
};

inline constexpr const char* kNoTimersMessage = "Not enough timers available";

// Where an error that escaped an event handler goes; the program carries on.
class ErrorReporter {
  public:
    virtual ~ErrorReporter() = default;
    virtual void ReportError(const std::string& message) = 0;
};

// Hands `message` to `reporter`, or to standard error without one. A
// reporter that fails in turn (its box cannot be shown) does not stop the
// report: it goes to standard error too, with why the reporter failed.
void Report(ErrorReporter* reporter, const std::string& message) noexcept;

// Runs one event handler to its end; an error it raises is reported, never
// passed on to the event loop, and neither is an error of its report.
template <typename Handler>
void RunHandler(Handler&& handler, ErrorReporter* reporter) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        Report(reporter, error.what());
    } catch (...) {
        Report(reporter, "An unknown error occurred");
    }
}

}  // namespace teklo::ui
