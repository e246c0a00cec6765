/*
 * Starts an X session with or without openbox, can load X resources into it and run commands
 * against it, then launches the clock with its output going to a log file and waits for its main
 * window and client area. It keeps two connections. m_display handles the read-outs (window tree,
 * properties, images) and the synthetic pointer motion. m_pings only sends _NET_WM_PING and reads
 * the answers, so those never mix with other events. Handled() uses two pings in a row to tell
 * that the clock has worked through everything sent before. The process-wide KeepGoing handler
 * lets read-outs on windows that have vanished come back empty instead of ending the test.
 */
#include "tests/e2e/running_clock.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>

#include "art/jpeg_decoder.h"
#include "art/picture_streams.h"
#include "tests/e2e/e2e_waits.h"

namespace teklo::testing {

namespace {

template <typename Visit>
void ForEachChild(Display* d, Window window, Visit&& visit) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // If the query fails, `visit` is never called.
    if (XQueryTree(d, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        visit(children[i]);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

Window FirstChild(Display* d, Window window) {
    Window first = 0;
    // Keeps the first child XQueryTree lists, which is the bottom-most in stacking order.
    ForEachChild(d, window, [&](Window child) { first = first == 0 ? child : first; });
    return first;
}

// The program's main window: a mapped top-level window named with the
// program's title that holds a child, its client area.
Window FindMainWindow(Display* d, Window window, int depth = 0) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 longs, 256 bytes, of the name.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 64, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        const std::string text(reinterpret_cast<const char*>(data), count);
        XFree(data);
        XWindowAttributes attributes{};
        XGetWindowAttributes(d, window, &attributes);
        if (text == "Teklo Годинник" && attributes.map_state == IsViewable &&
            FirstChild(d, window) != 0) {
            return window;
        }
    }
    // Windows down to four levels below the root are checked. That reaches a client reparented
    // into a window manager's frame.
    if (depth > 3) {
        return 0;
    }
    Window found = 0;
    ForEachChild(d, window, [&](Window child) {
        if (found == 0) {
            found = FindMainWindow(d, child, depth + 1);
        }
    });
    return found;
}

// A request about a window that has gone fails the read-out that made it,
// which answers empty; Xlib's own handler would end the test program and
// leave its servers and the clock running.
int KeepGoing(Display*, XErrorEvent*) {
    // Xlib ignores the handler's return value; returning at all is what keeps the error from being
    // fatal.
    return 0;
}

}  // namespace

RunningClock::RunningClock(const std::vector<std::string>& env, bool windowManager,
                           const std::string& resources,
                           const std::vector<std::string>& beforeStart, const std::string& screen,
                           int depth, const std::vector<std::string>& launcher)
    : m_session(depth,
                windowManager ? std::vector<std::string>{"openbox"} : std::vector<std::string>{},
                screen) {
    // The session is built in the initialiser list, so the display exists before Start connects to
    // it.
    Start(env, resources, beforeStart, launcher);
}

RunningClock::RunningClock(const UnderWindowManager& windowManager,
                           const std::vector<std::string>& env)
    : m_session(windowManager.depth, windowManager.command, "640x900", windowManager.visualClass) {
    for (const std::vector<std::string>& command : windowManager.setUp) {
        // The window manager's set-up commands run against the display before the clock starts.
        RunAndRead(command, {m_session.DisplayEnv()});
    }
    Start(env, "", {}, {});
}

RunningClock::RunningClock(XServer server, const std::vector<std::string>& env)
    : m_session(server, "640x900") {
    Start(env, "", {}, {});
}

void RunningClock::Start(const std::vector<std::string>& env, const std::string& resources,
                         const std::vector<std::string>& beforeStart,
                         const std::vector<std::string>& launcher) {
    // Named after the test process's id, so test processes that run at the same time write to
    // different logs.
    m_log = "/tmp/teklo-e2e-" + std::to_string(getpid()) + ".log";
    // Set before any connection is used, and it applies to both connections.
    XSetErrorHandler(KeepGoing);
    m_display = XOpenDisplay(m_session.Display().c_str());
    // The text goes into the root's RESOURCE_MANAGER property, which Xlib reads when a client
    // opens its connection. The clock starts after this, so it sees the whole text.
    if (!resources.empty() && m_display != nullptr) {
        // In pieces, as xrdb does: one request holds at most a few megabytes.
        constexpr std::size_t kPiece = 256 * 1024;
        for (std::size_t at = 0; at < resources.size(); at += kPiece) {
            // 10.5 MB in 256 KiB pieces makes about 41 requests. The first replaces the old
            // property and the rest append to it.
            const std::size_t length = std::min(kPiece, resources.size() - at);
            XChangeProperty(m_display, DefaultRootWindow(m_display), XA_RESOURCE_MANAGER, XA_STRING,
                            8, at == 0 ? PropModeReplace : PropModeAppend,
                            reinterpret_cast<const unsigned char*>(resources.data() + at),
                            static_cast<int>(length));
        }
        // The round trip makes sure the property is complete before the clock connects.
        XSync(m_display, False);
    }
    if (!beforeStart.empty()) {
        RunAndRead(beforeStart, {m_session.DisplayEnv()});
    }
    std::vector<std::string> environment{m_session.DisplayEnv()};
    environment.insert(environment.end(), env.begin(), env.end());
    // Opened before the clock starts, so no answer to a ping can come before this connection
    // listens.
    m_pings = XOpenDisplay(m_session.Display().c_str());
    if (m_pings != nullptr) {
        // Under the EWMH rules, a client answers a ping by sending it to the root with
        // SubstructureNotify among its masks. Selecting that mask here is what delivers the
        // answers to m_pings.
        XSelectInput(m_pings, DefaultRootWindow(m_pings), SubstructureNotifyMask);
        XSync(m_pings, False);
    }
    // The launcher's words come before the binary, so the clock runs as their last argument.
    std::vector<std::string> command = launcher;
    command.push_back(TEKLO_BINARY);
    m_process = ChildProcess(command, environment, m_log);
    if (m_display == nullptr) {
        return;
    }
    // The wait also ends when the process exits, so a start that fails doesn't sit out the whole
    // wait. If no client shows, m_main or m_client stays 0.
    WaitUntil([&] {
        m_main = FindMainWindow(m_display, DefaultRootWindow(m_display));
        m_client = m_main != 0 ? FirstChild(m_display, m_main) : 0;
        return m_client != 0 || !m_process.Running();
    });
}

RunningClock::~RunningClock() {
    // The process is stopped before the connections close, so the read-outs never outlive it.
    m_process.Stop();
    DropConnection();
    unlink(m_log.c_str());
}

std::string RunningClock::Output() const {
    std::ifstream in(m_log);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> RunningClock::StringProperty(Window w, const char* name) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads up to 4096 longs, 16 KiB.
    if (XGetWindowProperty(m_display, w, XInternAtom(m_display, name, False), 0, 4096, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(data), count);
    XFree(data);
    // A COMPOUND_TEXT value is converted to UTF-8, and only its first string is kept. Other types
    // come back as their raw bytes.
    if (type == XInternAtom(m_display, "COMPOUND_TEXT", False)) {
        XTextProperty property{reinterpret_cast<unsigned char*>(text.data()), type, 8, count};
        char** list = nullptr;
        int n = 0;
        if (Xutf8TextPropertyToTextList(m_display, &property, &list, &n) >= 0 && n > 0) {
            text = list[0];
            XFreeStringList(list);
        }
    }
    return text;
}

std::vector<long> RunningClock::CardinalProperty(Window w, const char* name) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(m_display, w, XInternAtom(m_display, name, False), 0, 1 << 20, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands back format-32 data as an array of C long, one per item, even where long is
        // 64 bits. That is what makes this direct copy line up.
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
        XFree(data);
    }
    return values;
}

std::vector<std::string> RunningClock::ClassOf(Window w) const {
    XClassHint hint{};
    if (XGetClassHint(m_display, w, &hint) == 0) {
        return {};
    }
    std::vector<std::string> out{hint.res_name, hint.res_class};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return out;
}

// Climbs through the parents until the next one is the root. Under a reparenting window manager
// this gives the frame; with no window manager it gives m_main itself.
Window RunningClock::Frame() const {
    Window window = m_main;
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(m_display, window, &root, &parent, &children, &count);
        if (children != nullptr) {
            XFree(children);
        }
        // A parent of 0 ends the walk when the query fails.
        if (parent == root || parent == 0) {
            return window;
        }
        window = parent;
    }
}

RunningClock::Geometry RunningClock::RootGeometry(Window w) const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, w, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    // Gives the window's inner origin in root coordinates; the border width is not added.
    XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::vector<Pixel> RunningClock::Capture(int x, int y, int width, int height) const {
    std::vector<Pixel> out;
    // The rectangle is given in client-area coordinates. A failing XGetImage, for example on an
    // area outside the window, gives an empty vector.
    XImage* image = XGetImage(m_display, m_client, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return out;
    }
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long p = XGetPixel(image, column, row);
            // Takes red, green and blue from bits 16–23, 8–15 and 0–7 of the pixel value, the
            // layout of a 24-bit TrueColor visual. The pixels go out row by row, width × height of
            // them.
            out.push_back({static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                           static_cast<std::uint8_t>(p)});
        }
    }
    XDestroyImage(image);
    return out;
}

Colormap RunningClock::InstalledColormap() const {
    int count = 0;
    Colormap* installed = XListInstalledColormaps(m_display, DefaultRootWindow(m_display), &count);
    const Colormap first = installed != nullptr && count > 0 ? installed[0] : 0;
    if (installed != nullptr) {
        XFree(installed);
    }
    return first;
}

Colormap RunningClock::MainColormap() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, m_main, &attributes);
    return attributes.colormap;
}

// Looks the pixel values up in the first installed colormap, to get the colours the screen shows
// when pixel values are colormap indices.
std::vector<Pixel> RunningClock::CaptureAsShown(int x, int y, int width, int height) const {
    std::vector<Pixel> out;
    XImage* image = XGetImage(m_display, m_client, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return out;
    }
    std::vector<XColor> colors;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            XColor color{};
            color.pixel = XGetPixel(image, column, row);
            colors.push_back(color);
        }
    }
    XDestroyImage(image);
    XQueryColors(m_display, InstalledColormap(), colors.data(), static_cast<int>(colors.size()));
    for (const XColor& c : colors) {
        // XColor channels are 16 bits; keeping the top byte maps 0xffff to 255.
        out.push_back({static_cast<std::uint8_t>(c.red >> 8),
                       static_cast<std::uint8_t>(c.green >> 8),
                       static_cast<std::uint8_t>(c.blue >> 8)});
    }
    return out;
}

bool RunningClock::HintShows() const {
    int red = 0;
    // The area has 34 × 13 = 442 pixels. More than 20 strongly red ones count as the hint showing.
    for (const Pixel& p : Capture(3, 2, 34, 13)) {
        red += (p.r > 160 && p.g < 90 && p.b < 90) ? 1 : 0;
    }
    return red > 20;
}

std::vector<Window> RunningClock::MappedOfType(const char* typeName) const {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Only the root's direct children are looked at. Override-redirect windows such as menus are
    // never reparented, so they stay there.
    XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count);
    std::vector<Window> found;
    const Atom type = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
    const Atom wanted = XInternAtom(m_display, typeName, False);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_display, children[i], &attributes);
        if (!attributes.override_redirect || attributes.map_state != IsViewable) {
            continue;
        }
        Atom actual = 0;
        int format = 0;
        unsigned long n = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Reads just the first atom of the type list; n is 1 whenever the list is not empty.
        XGetWindowProperty(m_display, children[i], type, 0, 1, False, XA_ATOM, &actual, &format, &n,
                           &after, &data);
        if (data != nullptr) {
            if (n == 1 && *reinterpret_cast<Atom*>(data) == wanted) {
                found.push_back(children[i]);
            }
            XFree(data);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::vector<Window> RunningClock::OurMenus() const {
    std::vector<Window> ours;
    for (const Window w : MappedOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU")) {
        // Both WM_CLASS parts must match: instance "teklo" and class "Teklo".
        if (ClassOf(w) == std::vector<std::string>{"teklo", "Teklo"}) {
            ours.push_back(w);
        }
    }
    return ours;
}

std::vector<Window> RunningClock::OurBoxes() const {
    const Atom type = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    std::vector<Window> boxes;
    auto look = [&](Window w) {
        XWindowAttributes attributes{};
        // A failing XGetWindowAttributes, as for a window that has gone, skips the window.
        if (XGetWindowAttributes(m_display, w, &attributes) == 0 ||
            attributes.map_state != IsViewable ||
            ClassOf(w) != std::vector<std::string>{"teklo", "Teklo"}) {
            return;
        }
        Atom actual = 0;
        int format = 0;
        unsigned long n = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_display, w, type, 0, 1, False, XA_ATOM, &actual, &format, &n, &after,
                           &data);
        if (data != nullptr) {
            if (n == 1 && *reinterpret_cast<Atom*>(data) == dialog) {
                boxes.push_back(w);
            }
            XFree(data);
        }
    };
    // A managed box is a child of its frame, which is the root's child.
    ForEachChild(m_display, DefaultRootWindow(m_display), [&](Window top) {
        look(top);
        ForEachChild(m_display, top, look);
    });
    return boxes;
}

Window RunningClock::WaitForMenu(int timeoutMs) const {
    Window menu = 0;
    if (!WaitUntil(
            [&] {
                const auto menus = OurMenus();
                // Takes the first of our menus, in the root's stacking order.
                menu = menus.empty() ? 0 : menus.front();
                return menu != 0;
            },
            timeoutMs)) {
        return 0;
    }
    // The menu takes its grabs right after it shows, before the program
    // reads its next event.
    return Handled(timeoutMs) ? menu : 0;
}

bool RunningClock::Ping(long stamp, int timeoutMs) const {
    // No answer can be told apart without a connection or a main window, so the ping fails at
    // once.
    if (m_pings == nullptr || m_main == 0) {
        return false;
    }
    const Atom protocols = XInternAtom(m_pings, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(m_pings, "_NET_WM_PING", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_main;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(m_main);
    // The data follows the EWMH ping: the ping atom, the stamp, then the window.
    XSendEvent(m_pings, m_main, False, NoEventMask, &event);
    XFlush(m_pings);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        while (XPending(m_pings) > 0) {
            XEvent answer;
            XNextEvent(m_pings, &answer);
            // Matching on the stamp skips answers to earlier pings. Every other event read here is
            // dropped.
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                static_cast<Atom>(answer.xclient.data.l[0]) == ping &&
                answer.xclient.data.l[1] == stamp &&
                static_cast<Window>(answer.xclient.data.l[2]) == m_main) {
                return true;
            }
        }
        const int left = timeoutMs - MsSince(start);
        if (left <= 0) {
            return false;
        }
        pollfd fd{ConnectionNumber(m_pings), POLLIN, 0};
        // Waits up to 100 ms at a time, and never past the deadline.
        poll(&fd, 1, std::min(left, 100));
    }
}

bool RunningClock::Handled(int timeoutMs) const {
    // Stamps of the tests' own, well away from any server time a window
    // manager would send.
    static std::atomic<long> next{0x7e000000};
    const auto start = std::chrono::steady_clock::now();
    // The second ping is sent only after the first is answered. Its answer therefore shows that
    // the clock went around its event loop at least once more after the first. The second ping
    // gets whatever time the first left.
    return Ping(next++, timeoutMs) && Ping(next++, std::max(0, timeoutMs - MsSince(start)));
}

int RunningClock::AgeMs() const {
    std::ifstream in("/proc/" + std::to_string(m_process.Pid()) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: the state is the
    // third field of the line and the start time the twenty-second.
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::string field;
    // The first token after ')' is field 3, so the loop stops with field 22, the start time in
    // clock ticks since boot.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    if (field.empty()) {
        return INT_MAX;  // the process has gone
    }
    timespec now{};
    // The start time counts from boot, so it is compared against CLOCK_BOOTTIME.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const long long ticks = std::stoll(field);
    // With 100 ticks per second, 250000 ticks give 2,500,000 ms.
    const long long startedMs = ticks * 1000 / sysconf(_SC_CLK_TCK);
    const long long nowMs = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return static_cast<int>(nowMs - startedMs);
}

// The skin whose picture the client area matches best, pixel for pixel;
// the texts over it take away the same few pixels from every candidate.
int RunningClock::ShownSkin() const {
    const std::vector<Pixel> shot = Capture(0, 0, 128, 128);
    if (shot.size() != 128u * 128u) {
        return 0;
    }
    // Decoded once: tests poll for a skin.
    static const auto skins = [] {
        std::vector<art::JpegDecodeResult> pictures;
        for (int k = 1; k <= 10; ++k) {
            pictures.push_back(art::DecodeJpeg(art::SkinPictureStream(k), {}));
        }
        return pictures;
    }();
    int best = 0;
    int bestSame = -1;
    for (int k = 1; k <= 10; ++k) {
        const auto& decoded = skins[static_cast<std::size_t>(k - 1)];
        int same = 0;
        for (int y = 0; y < decoded.image.height; ++y) {
            for (int x = 0; x < decoded.image.width; ++x) {
                const Rgb want = decoded.image.At(x, y);
                const Pixel& got = shot[static_cast<std::size_t>(y * 128 + x)];
                same += (want.r == got.r && want.g == got.g && want.b == got.b) ? 1 : 0;
            }
        }
        // The strict comparison means a tie keeps the lower skin number.
        if (same > bestSame) {
            best = k;
            bestSame = same;
        }
    }
    // More than 12,800 of the 16,384 pixels, about 78 %, must match, or the answer is 0.
    return bestSame > 128 * 100 ? best : 0;
}

void RunningClock::Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // xdotool gets the session's DISPLAY, so it acts on the clock's server.
    RunAndRead(argv, {m_session.DisplayEnv()});
}

// xdotool's mousemove warps the pointer, which Xwayland without a seat
// cannot do (it ends); a device's motion reaches the clients on every server.
void RunningClock::MoveTo(int clientX, int clientY) const {
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, m_client, DefaultRootWindow(m_display), clientX, clientY, &x,
                          &y, &child);
    // Screen -1 stands for the current screen. The coordinates are the root coordinates worked out
    // just above.
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    // The round trip makes the motion reach the server before the next step, such as the click in
    // Click.
    XSync(m_display, False);
}

void RunningClock::Click(int clientX, int clientY, int button) const {
    MoveTo(clientX, clientY);
    // The pointer is already in place, so xdotool only clicks.
    Xdotool({"click", std::to_string(button)});
}

void RunningClock::DropConnection() {
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
        // Setting the pointers to null makes a second call, like the one from the destructor, do
        // nothing.
        m_display = nullptr;
    }
    if (m_pings != nullptr) {
        XCloseDisplay(m_pings);
        m_pings = nullptr;
    }
}

void RunningClock::SendDeleteWindow(Window window) const {
    const Window to = window != 0 ? window : m_main;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The same WM_DELETE_WINDOW request a window manager sends when its close button is used. A
    // window of 0 means the main window.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, to, False, NoEventMask, &event);
    // XFlush sends the event without waiting for a round trip.
    XFlush(m_display);
}

}  // namespace teklo::testing
