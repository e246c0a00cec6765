#pragma once

// What the idle benchmark's X tools share: owners of a display connection
// and of Xlib's allocations, and the reading of a number argument.
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>

namespace teklo::bench {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

struct XFreer {
    void operator()(void* data) const { XFree(data); }
};

// A whole argument as an unsigned number (decimal, or 0x hexadecimal).
inline bool ParseNumber(const char* text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 0);
    return end != text && *end == '\0';
}

}  // namespace teklo::bench
