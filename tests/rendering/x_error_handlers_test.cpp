#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/env_guard.h"
#include "tests/support/x_session.h"
// After GoogleTest: Xlib defines None and Bool as macros.
#include "ui/x11/x_display.h"

namespace teklo::testing {
namespace {

// The connections whose protocol errors reached the test's own handler, the
// one in force before any of the program's displays opened.
std::vector<Display*> g_errorsSeen;

int NoteError(Display* display, XErrorEvent*) {
    g_errorsSeen.push_back(display);
    return 0;
}

// A request on a window that does not exist, as a request on a window that
// has gone away, answered before it returns.
void FailOneRequest(Display* display) {
    XUnmapWindow(display, 0x7fffffff);
    XSync(display, False);
}

// The handler in force now; it stays in force.
XErrorHandler CurrentHandler() {
    const XErrorHandler current = XSetErrorHandler(NoteError);
    XSetErrorHandler(current);
    return current;
}

class XErrorHandlersTest : public ::testing::Test {
  protected:
    XErrorHandlersTest() {
        g_errorsSeen.clear();
        m_before = XSetErrorHandler(NoteError);
    }
    ~XErrorHandlersTest() override { XSetErrorHandler(m_before); }

    XSession m_session;
    EnvGuard m_display{"DISPLAY", m_session.Display().c_str()};

  private:
    XErrorHandler m_before = nullptr;
};

// A protocol error on the program's connection is ignored, one on a
// connection of someone else's in the same process goes to the handler that
// was there before.
TEST_F(XErrorHandlersTest, ErrorsOfAnotherConnectionGoToTheHandlerBefore) {
    const ui::x11::XDisplay ours;
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    FailOneRequest(ours.Get());
    EXPECT_TRUE(g_errorsSeen.empty());
    FailOneRequest(other);
    EXPECT_EQ(g_errorsSeen, std::vector<Display*>{other});
    XCloseDisplay(other);
}

// Two displays open at once and closed in either order: the errors of the
// one still open stay ignored, and once both have closed the handler in
// force before is back.
TEST_F(XErrorHandlersTest, TheHandlerBeforeComesBackWhenTheLastDisplayCloses) {
    for (const bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "the first opened closes first"
                                      : "the last opened closes first");
        auto first = std::make_unique<ui::x11::XDisplay>();
        auto second = std::make_unique<ui::x11::XDisplay>();
        (firstClosesFirst ? first : second).reset();
        FailOneRequest((firstClosesFirst ? second : first)->Get());
        EXPECT_TRUE(g_errorsSeen.empty()) << "the open display's error reached the handler before";
        EXPECT_NE(CurrentHandler(), &NoteError);
        (firstClosesFirst ? second : first).reset();
        EXPECT_EQ(CurrentHandler(), &NoteError);
    }
}

}  // namespace
}  // namespace teklo::testing
