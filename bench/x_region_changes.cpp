// Watches a rectangle of a window for a stretch of time and prints when its
// pixels change: it reads the rectangle back from the server (GetImage)
// every POLL_MS milliseconds and prints one line at the start and one at
// every change, "MILLISECONDS HASH" (milliseconds since the start, a hash of
// the pixels). The benchmark times the clock's blinking hint with it.
//
//   x_region_changes WINDOW X Y WIDTH HEIGHT SECONDS [POLL_MS]
//
// The last line is "end MILLISECONDS READS". SECONDS 0 reads once. Exit code
// 0 after the watch, 2 when it could not watch (no display, a window that
// went away).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "bench/x_tool.h"

namespace {

using teklo::bench::DisplayHandle;
using teklo::bench::ParseNumber;

struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImageHandle = std::unique_ptr<XImage, ImageDestroyer>;

bool g_failed = false;

int NoteError(Display*, XErrorEvent*) {
    g_failed = true;
    return 0;
}

// FNV-1a over the rows' pixel bytes, without the padding at their ends.
std::uint64_t HashOf(const XImage& image) {
    std::uint64_t hash = 14695981039346656037ull;
    const int rowBytes = (image.width * image.bits_per_pixel + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(image.data) +
                          static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
        for (int x = 0; x < rowBytes; ++x) {
            hash = (hash ^ row[x]) * 1099511628211ull;
        }
    }
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long args[7] = {0, 0, 0, 0, 0, 0, 20};
    bool ok = argc == 7 || argc == 8;
    for (int i = 1; ok && i < argc; ++i) {
        ok = ParseNumber(argv[i], args[i - 1]);
    }
    if (!ok || args[0] == 0 || args[3] == 0 || args[4] == 0 || args[6] == 0) {
        std::fprintf(stderr, "usage: x_region_changes WINDOW X Y WIDTH HEIGHT SECONDS [POLL_MS]\n");
        return 2;
    }
    const Window window = args[0];
    const int x = static_cast<int>(args[1]), y = static_cast<int>(args[2]);
    const unsigned width = static_cast<unsigned>(args[3]), height = static_cast<unsigned>(args[4]);
    DisplayHandle display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "x_region_changes: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(NoteError);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(args[5]);
    const auto poll = std::chrono::milliseconds(args[6]);
    std::uint64_t last = 0;
    unsigned long reads = 0;
    for (auto next = start;; next += poll) {
        ImageHandle image(XGetImage(display.get(), window, x, y, width, height, AllPlanes, ZPixmap));
        if (!image || g_failed) {
            std::fprintf(stderr, "x_region_changes: window 0x%lx cannot be read\n", window);
            return 2;
        }
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        const std::uint64_t hash = HashOf(*image);
        if (reads++ == 0 || hash != last) {
            std::printf("%lld %016llx\n", static_cast<long long>(ms),
                        static_cast<unsigned long long>(hash));
        }
        last = hash;
        if (Clock::now() >= end) {
            break;
        }
        std::this_thread::sleep_until(next + poll);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::printf("end %lld %lu\n", static_cast<long long>(ms.count()), reads);
    return 0;
}
