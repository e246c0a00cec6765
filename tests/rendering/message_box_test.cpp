#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "tests/rendering/one_shot.h"
#include "tests/rendering/rendered_window.h"

namespace teklo::testing {
namespace {

// How long a test waits for a box to close before it closes it itself.
constexpr std::uint32_t kDeadlineMs = 30000;

struct BoxSeen {
    std::string caption;
    int width = 0;
    int height = 0;
    int darkPixels = 0;  // text and the button's outline
};

BoxSeen Look(ui::x11::XHost& host, Window box) {
    // Whatever the server has sent by now, its exposures among it, handled
    // and painted first: the look does not depend on how busy it was.
    host.Context().loop.ProcessPending();
    Display* d = host.Context().display.Get();
    BoxSeen seen;
    XTextProperty name{};
    if (XGetWMName(d, box, &name) != 0 && name.value != nullptr) {
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(d, &name, &list, &count) >= 0 && count > 0) {
            seen.caption = list[0];
            XFreeStringList(list);
        }
        XFree(name.value);
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, box, &attributes);
    seen.width = attributes.width;
    seen.height = attributes.height;
    XImage* image = XGetImage(d, box, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                seen.darkPixels += ((p >> 16 & 0xFF) < 100 && (p & 0xFF) < 100) ? 1 : 0;
            }
        }
        XDestroyImage(image);
    }
    return seen;
}

void SendDeleteRequest(ui::x11::XHost& host, Window box) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = box;
    event.xclient.message_type = host.Context().display.Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(host.Context().display.Intern("WM_DELETE_WINDOW"));
    XSendEvent(host.Context().display.Get(), box, False, NoEventMask, &event);
    XFlush(host.Context().display.Get());
}

void SendClick(ui::x11::XHost& host, Window box, int x, int y) {
    Display* d = host.Context().display.Get();
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.window = box;
        event.xbutton.root = host.Context().display.Root();
        event.xbutton.button = Button1;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.same_screen = True;
        XSendEvent(d, box, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &event);
    }
    XFlush(d);
}

// The box shows the title as its caption and the message, and each way of
// closing it ends the box and lets the program go on.
TEST(ErrorBox, ShowsTheMessageUnderTheTitleAndClosesByKeyOrOk) {
    RenderedWindow window(24);
    ui::x11::XHost& host = window.Host();
    window.Form().Application().SetTitle("Teklo Годинник");
    struct Case {
        const char* name;
        std::function<void(Window, const BoxSeen&)> close;
    };
    const Case cases[] = {
        {"Enter", [&](Window box, const BoxSeen&) { SendKey(host, box, XK_Return); }},
        {"Escape", [&](Window box, const BoxSeen&) { SendKey(host, box, XK_Escape); }},
        {"Space", [&](Window box, const BoxSeen&) { SendKey(host, box, XK_space); }},
        {"a click on OK",
         [&](Window box, const BoxSeen& seen) {
             SendClick(host, box, seen.width / 2, seen.height - 12 - 11);
         }},
    };
    ui::x11::XMessageBox& boxes = window.ErrorBox();
    ui::TApplication& application = window.Form().Application();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The report opens the box and returns at once.
        application.ReportError("Not enough timers available");
        const Window box = boxes.Id();
        ASSERT_NE(box, 0u);
        EXPECT_TRUE(application.Modal());
        const BoxSeen seen = Look(host, box);
        c.close(box, seen);
        // The safety net: a box that ignores the test closes by its own
        // delete request at the deadline, and the test fails.
        bool forced = false;
        OneShot net(host.Context().loop, kDeadlineMs, [&] {
            forced = true;
            SendDeleteRequest(host, box);
        });
        host.Context().loop.RunUntil([&boxes] { return !boxes.Showing(); });
        EXPECT_FALSE(forced);
        EXPECT_EQ(seen.caption, "Teklo Годинник");
        EXPECT_GE(seen.width, 180);
        EXPECT_GT(seen.darkPixels, 100) << "the message and OK are drawn";
        EXPECT_EQ(boxes.Id(), 0u) << "the box is gone";
        EXPECT_FALSE(application.Modal());
    }
}

// An error reported while the box is open, by a timer's handler say, gets
// a box of its own over the first; closing it leaves the first box open
// and drawn until it is closed in turn.
TEST(ErrorBox, AnErrorWhileTheBoxIsOpenGetsABoxOverIt) {
    RenderedWindow window(24);
    ui::x11::XHost& host = window.Host();
    ui::x11::XMessageBox& boxes = window.ErrorBox();
    ui::TApplication& application = window.Form().Application();
    bool forced = false;
    OneShot net(host.Context().loop, kDeadlineMs, [&] {
        forced = true;
        while (boxes.Id() != 0) {
            SendKey(host, boxes.Id(), XK_Escape);
            host.Context().loop.ProcessPending();
        }
    });
    application.ReportError("Canvas does not allow drawing");
    const Window first = boxes.Id();
    application.ReportError("Not enough timers available");
    const Window second = boxes.Id();
    SendKey(host, second, XK_Escape);
    host.Context().loop.RunUntil([&] { return boxes.Id() != second; });
    const Window onTopAfterSecond = boxes.Id();
    EXPECT_TRUE(application.Modal()) << "the first box is still up";
    // The first box repaints what the second covered, then is closed.
    const BoxSeen firstAfterSecond = Look(host, first);
    SendKey(host, first, XK_Return);
    host.Context().loop.RunUntil([&boxes] { return !boxes.Showing(); });
    EXPECT_FALSE(forced);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(onTopAfterSecond, first);
    EXPECT_GE(firstAfterSecond.width, 180);
    EXPECT_GT(firstAfterSecond.darkPixels, 100) << "the first box is still drawn";
    EXPECT_EQ(boxes.Id(), 0u);
    EXPECT_FALSE(application.Modal());
}

}  // namespace
}  // namespace teklo::testing
