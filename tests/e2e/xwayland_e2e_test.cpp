#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "tests/e2e/e2e_waits.h"
#include "tests/e2e/running_clock.h"

namespace teklo::testing {
namespace {

// The clock on a Wayland desktop's X: Xwayland under weston's headless
// backend, whose X window manager frames the window. Without a seat weston
// activates no window, and the clock's shortcuts and tooltips wait for an
// active window; the cases here use the pointer and the menu, which grabs
// the keyboard itself.
class OnXwayland : public ::testing::Test {
  protected:
    void SetUp() override {
        m_clock =
            std::make_unique<RunningClock>(XServer::XwaylandOnWeston, std::vector<std::string>{});
        ASSERT_NE(m_clock->Client(), 0u) << m_clock->Output();
        // The first look once the window has been painted.
        ASSERT_TRUE(WaitUntil([&] { return m_clock->ShownSkin() != 0; }));
        m_firstLook = TextBand();
        // weston maps the frame at the root's corner and moves it to the
        // window's place about a second later.
        WaitUntil([&] {
            const auto frame = m_clock->RootGeometry(m_clock->Frame());
            return frame.x != 0 || frame.y != 0;
        });
    }
    RunningClock& Clock() { return *m_clock; }

    std::vector<Pixel> TextBand() const { return m_clock->Capture(14, 32, 110, 29); }

    // Opens the menu with a right click on the skin picture; it holds the
    // keyboard once the program has gone on past showing it.
    Window OpenMenu() {
        Clock().Click(60, 100, 3);
        return Clock().WaitForMenu();
    }

    bool SkinBecomes(int skin) {
        return WaitUntil([&] { return Clock().ShownSkin() == skin; });
    }

    std::vector<Pixel> m_firstLook;  // the time text's band as the window showed

  private:
    std::unique_ptr<RunningClock> m_clock;
};

// The window shows at its place, named and classed as on any X server;
// "Ломбіс" gives way to the time, which goes on ticking.
TEST_F(OnXwayland, TheWindowOpensAtItsPlaceAndShowsTheTime) {
    const auto client = Clock().RootGeometry(Clock().Client());
    EXPECT_EQ(client.width, 131);
    EXPECT_EQ(client.height, 128);
    // weston's frame has its outer corner at 37, 416 (its window there is
    // larger, for the shadow); the client sits inside the border and below
    // the title bar.
    EXPECT_GT(client.x, 37);
    EXPECT_LE(client.x, 37 + 16);
    EXPECT_GT(client.y, 416);
    EXPECT_LE(client.y, 416 + 48);
    EXPECT_NE(Clock().Frame(), Clock().Main()) << "weston framed the window";
    EXPECT_EQ(Clock().StringProperty(Clock().Main(), "_NET_WM_NAME"), "Teklo Годинник");
    EXPECT_EQ(Clock().ClassOf(Clock().Main()), (std::vector<std::string>{"teklo", "Teklo"}));
    EXPECT_TRUE(SkinBecomes(1)) << "the first frame shows skin 1";

    std::vector<Pixel> time;
    EXPECT_TRUE(WaitUntil([&] { return !Same(m_firstLook, time = TextBand()); }))
        << "the caption gave way to the time";
    EXPECT_TRUE(WaitUntil([&] { return !Same(time, TextBand()); })) << "the seconds moved on";
}

// A right click opens the menu at the pointer; its entries pick skins by
// the arrows and Enter, by a click and by typing; Escape closes it.
TEST_F(OnXwayland, ARightClickOpensTheMenuAndItsEntriesPickSkins) {
    const auto client = Clock().RootGeometry(Clock().Client());
    Window menu = OpenMenu();
    ASSERT_NE(menu, 0u);
    auto geometry = Clock().RootGeometry(menu);
    EXPECT_EQ(geometry.y, client.y + 100);
    EXPECT_NEAR(geometry.x, client.x + 60 - geometry.width / 2, 1);
    Clock().Xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(SkinBecomes(2));
    EXPECT_TRUE(Clock().OurMenus().empty());

    // A left click on the fourth entry, "Апаратура".
    menu = OpenMenu();
    ASSERT_NE(menu, 0u);
    geometry = Clock().RootGeometry(menu);
    Clock().MoveTo(geometry.x + 40 - client.x, geometry.y + 1 + 3 * 19 + 9 - client.y);
    Clock().Xdotool({"click", "1"});
    EXPECT_TRUE(SkinBecomes(4));

    // "з" picks "Зоря"; Escape then closes the menu and leaves the skin.
    ASSERT_NE(OpenMenu(), 0u);
    Clock().Xdotool({"key", "Cyrillic_ze"});
    EXPECT_TRUE(SkinBecomes(10));
    ASSERT_NE(OpenMenu(), 0u);
    Clock().Xdotool({"key", "Escape"});
    EXPECT_TRUE(WaitUntil([&] { return Clock().OurMenus().empty(); }));
    EXPECT_EQ(Clock().ShownSkin(), 10);
    EXPECT_TRUE(Clock().Process().Running());
}

TEST_F(OnXwayland, TheClosePictureEndsWithZero) {
    Clock().Click(115, 9);
    EXPECT_EQ(Clock().Process().Wait(kDeadlineMs), 0) << Clock().Output();
}

// weston ending takes Xwayland with it: the clock ends with 1 and its message.
// weston's window manager destroys its frames as it ends, and the clock's
// window inside its frame with them, before Xwayland goes: the clock says
// whichever of the two it meets first.
TEST_F(OnXwayland, TheCompositorEndingEndsTheClockWithOne) {
    Clock().DropConnection();
    Clock().Session().StopServer();
    EXPECT_EQ(Clock().Process().Wait(kDeadlineMs), 1);
    const std::string output = Clock().Output();
    EXPECT_TRUE(output.find("teklo: the connection to the X server was lost") !=
                    std::string::npos ||
                output.find("teklo: the main window was destroyed") != std::string::npos)
        << output;
}

}  // namespace
}  // namespace teklo::testing
