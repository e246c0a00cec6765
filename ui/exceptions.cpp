/*
 * Delivers error messages to an optional reporter, with standard error as the fallback.
 */
#include "exceptions.h"

#include <cstdio>

namespace teklo::ui {

void Report(ErrorReporter* reporter, const std::string& message) noexcept {
    if (reporter != nullptr) {
        try {
            reporter->ReportError(message);
            return;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s (not shown: %s)\n", message.c_str(), error.what());
            return;
        } catch (...) {
        }
    }
    // Reached when there is no reporter, or when the reporter threw something other than a
    // std::exception.
    std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace teklo::ui
