// Waits for a program's first painted frame and prints when it came: it
// looks every millisecond for a viewable window named NAME (its WM_NAME or
// _NET_WM_NAME, anywhere below the root, so inside a window manager's frame
// too), and once there is one, reads it back (GetImage) until it holds more
// than one colour. It prints the milliseconds from START_US (microseconds
// since the epoch, taken just before the program's exec) to the end of the
// read that showed the frame, and the number of reads.
//
//   x_first_frame NAME START_US [TIMEOUT_SECONDS]
//
// The same watch serves every program compared, so no program pays for a
// slower way of finding its window. Exit code 0 with "MILLISECONDS READS",
// 1 when no frame came within the timeout (10 s by default), 2 when it
// could not watch.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "bench/x_tool.h"

namespace {

using teklo::bench::DisplayHandle;
using teklo::bench::XFreer;


int IgnoreError(Display*, XErrorEvent*) {
    // Windows come and go while the tree is walked.
    return 0;
}

long long NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

bool HasName(Display* d, Window w, Atom netName, Atom utf8, const std::string& name) {
    for (Atom property : {netName, static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, property, 0, 256, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success) {
            continue;
        }
        std::unique_ptr<unsigned char, XFreer> hold(data);
        if (data != nullptr && format == 8 && (type == utf8 || type == XA_STRING) &&
            name == std::string(reinterpret_cast<char*>(data), count)) {
            return true;
        }
    }
    return false;
}

// The first viewable window named `name` at most `depth` levels below `w`.
Window FindNamed(Display* d, Window w, int depth, Atom netName, Atom utf8,
                 const std::string& name) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (depth == 0 || !XQueryTree(d, w, &root, &parent, &children, &count)) {
        return None;
    }
    std::unique_ptr<Window, XFreer> hold(children);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(d, children[i], &attributes) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        if (HasName(d, children[i], netName, utf8, name)) {
            return children[i];
        }
        if (const Window found = FindNamed(d, children[i], depth - 1, netName, utf8, name)) {
            return found;
        }
    }
    return None;
}

bool HoldsTwoColours(Display* d, Window w) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, w, &attributes) || attributes.width <= 0) {
        return false;
    }
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    const unsigned long first = XGetPixel(image, 0, 0);
    bool two = false;
    for (int y = 0; y < image->height && !two; ++y) {
        for (int x = 0; x < image->width && !two; ++x) {
            two = XGetPixel(image, x, y) != first;
        }
    }
    XDestroyImage(image);
    return two;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NAME START_US [TIMEOUT_SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string name = argv[1];
    const long long start = std::atoll(argv[2]);
    const double timeout = argc > 3 ? std::atof(argv[3]) : 10.0;
    DisplayHandle display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 2;
    }
    Display* d = display.get();
    XSetErrorHandler(IgnoreError);
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const long long end = NowUs() + static_cast<long long>(timeout * 1e6);
    long reads = 0;
    Window window = None;
    while (NowUs() < end) {
        if (window == None) {
            window = FindNamed(d, DefaultRootWindow(d), 4, netName, utf8, name);
        }
        if (window != None) {
            ++reads;
            if (HoldsTwoColours(d, window)) {
                std::printf("%lld %ld\n", (NowUs() - start) / 1000, reads);
                return 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 1;
}
