// Counts the X requests one client sends over a stretch of time, through the
// server's RECORD extension: every core request and every extension request
// of the client that owns the given window, as the server takes them.
//
//   x_request_count WINDOW SECONDS
//
// Prints "requests COUNT seconds ELAPSED" and then one line per kind of
// request, the most frequent first: "COUNT NAME" (the name from Xlib's
// error database, "major.minor" where it has none). Exit code 0 after the
// count, 2 when it could not count (no display, no RECORD, a bad argument).
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/x_tool.h"

namespace {

using teklo::bench::DisplayHandle;
using teklo::bench::ParseNumber;
using teklo::bench::XFreer;

using RangeHandle = std::unique_ptr<XRecordRange, XFreer>;

// A recording context, freed on the control connection it was made on.
class RecordContext {
  public:
    RecordContext(Display* control, XRecordContext context)
        : m_control(control), m_context(context) {}
    ~RecordContext() {
        if (m_context != 0) {
            XRecordFreeContext(m_control, m_context);
            XSync(m_control, False);
        }
    }
    RecordContext(const RecordContext&) = delete;
    RecordContext& operator=(const RecordContext&) = delete;
    XRecordContext Get() const { return m_context; }

  private:
    Display* m_control;
    XRecordContext m_context;
};

// What the recording saw: requests by (major, minor) opcode; minor is 0 for
// core requests.
struct Tally {
    std::uint64_t requests = 0;
    std::map<std::pair<int, int>, std::uint64_t> byKind;
};

void Intercepted(XPointer closure, XRecordInterceptData* data) {
    auto* tally = reinterpret_cast<Tally*>(closure);
    if (data->category == XRecordFromClient && data->data_len > 0) {
        const int major = data->data[0];
        const int minor = major >= 128 ? data->data[1] : 0;
        ++tally->requests;
        ++tally->byKind[{major, minor}];
    }
    XRecordFreeData(data);
}

// The extensions' names by major opcode, so requests can be named.
std::map<int, std::string> ExtensionNames(Display* display) {
    std::map<int, std::string> names;
    int count = 0;
    char** list = XListExtensions(display, &count);
    for (int i = 0; i < count; ++i) {
        int major = 0, event = 0, error = 0;
        if (XQueryExtension(display, list[i], &major, &event, &error)) {
            names[major] = list[i];
        }
    }
    XFreeExtensionList(list);
    return names;
}

std::string RequestName(Display* display, const std::map<int, std::string>& extensions,
                        int major, int minor) {
    std::string key = std::to_string(major);
    std::string fallback = key;
    if (major >= 128) {
        const auto it = extensions.find(major);
        const std::string extension = it != extensions.end() ? it->second : key;
        key = extension + "." + std::to_string(minor);
        fallback = extension + "." + std::to_string(minor);
    }
    char text[128] = "";
    XGetErrorDatabaseText(display, "XRequest", key.c_str(), fallback.c_str(), text, sizeof text);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long window = 0, seconds = 0;
    if (argc != 3 || !ParseNumber(argv[1], window) || !ParseNumber(argv[2], seconds) ||
        window == 0) {
        std::fprintf(stderr, "usage: x_request_count WINDOW SECONDS\n");
        return 2;
    }
    // RECORD wants two connections: one to set the context up, one that
    // the server streams the recorded requests on.
    DisplayHandle control(XOpenDisplay(nullptr));
    DisplayHandle data(XOpenDisplay(nullptr));
    if (!control || !data) {
        std::fprintf(stderr, "x_request_count: cannot open the display\n");
        return 2;
    }
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(control.get(), &major, &minor)) {
        std::fprintf(stderr, "x_request_count: the server has no RECORD extension\n");
        return 2;
    }

    RangeHandle range(XRecordAllocRange());
    if (!range) {
        return 2;
    }
    range->core_requests.first = 1;
    range->core_requests.last = 127;
    range->ext_requests.ext_major.first = 128;
    range->ext_requests.ext_major.last = 255;
    range->ext_requests.ext_minor.first = 0;
    range->ext_requests.ext_minor.last = 0xffff;
    XRecordClientSpec client = window;
    XRecordRange* ranges[] = {range.get()};
    RecordContext context(control.get(),
                          XRecordCreateContext(control.get(), 0, &client, 1, ranges, 1));
    XSync(control.get(), False);
    if (context.Get() == 0) {
        std::fprintf(stderr, "x_request_count: no recording context for window 0x%lx\n", window);
        return 2;
    }

    Tally tally;
    if (!XRecordEnableContextAsync(data.get(), context.Get(), Intercepted,
                                   reinterpret_cast<XPointer>(&tally))) {
        std::fprintf(stderr, "x_request_count: the recording did not start\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    pollfd fd{ConnectionNumber(data.get()), POLLIN, 0};
    for (auto now = start; now < end; now = Clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        poll(&fd, 1, static_cast<int>(left));
        XRecordProcessReplies(data.get());
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    XRecordDisableContext(control.get(), context.Get());
    XSync(control.get(), False);
    // What the server recorded before the end came in the last replies.
    XRecordProcessReplies(data.get());

    std::printf("requests %llu seconds %.3f\n", static_cast<unsigned long long>(tally.requests),
                elapsed.count());
    const auto extensions = ExtensionNames(control.get());
    std::vector<std::pair<std::uint64_t, std::string>> kinds;
    for (const auto& [kind, count] : tally.byKind) {
        kinds.emplace_back(count, RequestName(control.get(), extensions, kind.first, kind.second));
    }
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& [count, name] : kinds) {
        std::printf("%llu %s\n", static_cast<unsigned long long>(count), name.c_str());
    }
    return 0;
}
