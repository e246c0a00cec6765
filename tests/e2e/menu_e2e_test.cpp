#include <gtest/gtest.h>
#include <time.h>

#include <string>
#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "tests/e2e/e2e_waits.h"
#include "tests/e2e/running_clock.h"

namespace teklo::testing {
namespace {

class ClockMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        m_clock = std::make_unique<RunningClock>();
        ASSERT_NE(m_clock->Client(), 0u) << m_clock->Output();
        m_clock->Xdotool({"windowactivate", "--sync", std::to_string(m_clock->Main())});
        m_client = m_clock->RootGeometry(m_clock->Client());
    }
    RunningClock& Clock() { return *m_clock; }
    RunningClock::Geometry ClientOnScreen() const { return m_client; }

    bool SkinBecomes(int skin) {
        return WaitUntil([&] { return Clock().ShownSkin() == skin; });
    }
    bool MenuCloses() {
        return WaitUntil([&] { return Clock().OurMenus().empty(); });
    }

  private:
    std::unique_ptr<RunningClock> m_clock;
    RunningClock::Geometry m_client{};
};

// A right click anywhere in the client area opens the same menu, centred
// on the pointer with its top at it; Escape closes it and changes nothing.
TEST_F(ClockMenu, OpensOnARightClickAnywhereInTheClientArea) {
    struct Place {
        const char* name;
        int x, y;
    };
    const Place places[] = {{"skin picture", 60, 100},
                            {"clock text", 30, 40},
                            {"close picture", 115, 9},
                            {"Меню label", 10, 8},
                            {"right strip", 129, 60}};
    int width = -1;
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        Clock().Click(p.x, p.y, 3);
        const Window menu = Clock().WaitForMenu();
        ASSERT_NE(menu, 0u);
        const auto geometry = Clock().RootGeometry(menu);
        const int pointerX = ClientOnScreen().x + p.x;
        const int pointerY = ClientOnScreen().y + p.y;
        // Centred on the pointer, moved right as far as the screen's edge asks.
        EXPECT_NEAR(geometry.x, std::max(0, pointerX - geometry.width / 2), 1);
        EXPECT_EQ(geometry.y, pointerY);
        if (width >= 0) {
            EXPECT_EQ(geometry.width, width) << "the same menu";
        }
        width = geometry.width;
        EXPECT_EQ(geometry.height, 2 + 10 * 19 + 9 + 19);
        Clock().Xdotool({"key", "Escape"});
        EXPECT_TRUE(MenuCloses());
    }
    EXPECT_EQ(Clock().ShownSkin(), 1);
    EXPECT_TRUE(Clock().Process().Running());
}

TEST_F(ClockMenu, ARightClickOnTheCaptionBarOpensNoneOfOurs) {
    Clock().Xdotool({"mousemove", std::to_string(ClientOnScreen().x + 60),
                     std::to_string(ClientOnScreen().y - 8), "click", "3"});
    // A menu would show while the click is handled.
    ASSERT_TRUE(Clock().Handled());
    EXPECT_TRUE(Clock().OurMenus().empty());
    Clock().Xdotool({"key", "Escape"});
}

// The menu key and Shift+F10 open it centred on the client area's left
// edge, its top at the client's top, moved inside the screen.
TEST_F(ClockMenu, TheMenuKeyAndShiftF10OpenItAtTheClientsLeftEdge) {
    for (const char* key : {"Menu", "shift+F10"}) {
        SCOPED_TRACE(key);
        Clock().Xdotool({"key", key});
        const Window menu = Clock().WaitForMenu();
        ASSERT_NE(menu, 0u);
        const auto geometry = Clock().RootGeometry(menu);
        EXPECT_EQ(geometry.y, ClientOnScreen().y);
        EXPECT_EQ(geometry.x, std::max(0, ClientOnScreen().x - geometry.width / 2));
        Clock().Xdotool({"key", "Escape"});
        EXPECT_TRUE(MenuCloses());
    }
    EXPECT_EQ(Clock().ShownSkin(), 1) << "Shift+F10 is not skin 10's key";
}

TEST_F(ClockMenu, FunctionKeysShowTheirSkins) {
    for (int k : {3, 1, 10, 5, 2, 9, 4, 8, 6, 7}) {
        Clock().Xdotool({"key", "F" + std::to_string(k)});
        EXPECT_TRUE(SkinBecomes(k)) << "F" << k << " shows " << Clock().ShownSkin();
    }
    // Modifiers must match: Shift+F3, Ctrl+F3 and Alt+F3 pick nothing.
    for (const char* key : {"shift+F3", "ctrl+F3", "alt+F3"}) {
        Clock().Xdotool({"key", key});
        ASSERT_TRUE(Clock().Handled()) << key;
        EXPECT_EQ(Clock().ShownSkin(), 7) << key;
    }
}

TEST_F(ClockMenu, ItemsPickedByMouseAndKeyboardApplyTheirSkins) {
    // Left click on the fourth entry, "Апаратура".
    Clock().Click(60, 100, 3);
    Window menu = Clock().WaitForMenu();
    ASSERT_NE(menu, 0u);
    auto geometry = Clock().RootGeometry(menu);
    Clock().Xdotool({"mousemove", std::to_string(geometry.x + 40),
                     std::to_string(geometry.y + 1 + 3 * 19 + 9), "click", "1"});
    EXPECT_TRUE(MenuCloses());
    EXPECT_TRUE(SkinBecomes(4));
    // The keyboard: Down twice and Enter picks the second entry.
    Clock().Click(60, 100, 3);
    ASSERT_NE(Clock().WaitForMenu(), 0u);
    Clock().Xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(SkinBecomes(2));
    // Typing: "з" picks "Зоря" at once.
    Clock().Click(60, 100, 3);
    ASSERT_NE(Clock().WaitForMenu(), 0u);
    Clock().Xdotool({"key", "Cyrillic_ze"});
    EXPECT_TRUE(MenuCloses());
    EXPECT_TRUE(SkinBecomes(10));
    // "в" twice highlights and picks nothing; Escape leaves the skin.
    Clock().Click(60, 100, 3);
    ASSERT_NE(Clock().WaitForMenu(), 0u);
    Clock().Xdotool({"key", "Cyrillic_ve", "Cyrillic_ve"});
    ASSERT_TRUE(Clock().Handled());
    EXPECT_FALSE(Clock().OurMenus().empty());
    Clock().Xdotool({"key", "Escape"});
    EXPECT_TRUE(MenuCloses());
    ASSERT_TRUE(Clock().Handled());
    EXPECT_EQ(Clock().ShownSkin(), 10);
}

TEST_F(ClockMenu, TheClockTicksOnWhileTheMenuIsOpen) {
    Clock().Click(60, 100, 3);
    ASSERT_NE(Clock().WaitForMenu(), 0u);
    const std::vector<Pixel> before = Clock().Capture(14, 32, 100, 10);
    EXPECT_TRUE(WaitUntil([&] { return !Same(before, Clock().Capture(14, 32, 100, 10)); }))
        << "the seconds moved on behind the menu";
    EXPECT_FALSE(Clock().OurMenus().empty()) << "the menu stayed open";
    Clock().Xdotool({"key", "Escape"});
}

TEST(ClockMenuExit, CtrlXAndVykhidWithEitherButtonEndWithZero) {
    struct Case {
        const char* name;
        const char* button;  // nullptr: Ctrl+X
    };
    const Case cases[] = {
        {"Ctrl+X", nullptr}, {"Вихід, left button", "1"}, {"Вихід, right button", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningClock clock;
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
        if (c.button == nullptr) {
            clock.Xdotool({"key", "ctrl+x"});
        } else {
            clock.Click(60, 100, 3);
            const Window menu = clock.WaitForMenu();
            ASSERT_NE(menu, 0u);
            const auto geometry = clock.RootGeometry(menu);
            clock.Xdotool({"mousemove", std::to_string(geometry.x + 40),
                           std::to_string(geometry.y + geometry.height - 10), "click", c.button});
        }
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0);
    }
}

// With a Ukrainian layout the shortcuts keep their Latin keys, and typing
// in the menu uses the layout's letters.
TEST(ClockMenuLayouts, UkrainianLayoutKeepsShortcutsAndTypesCyrillic) {
    RunningClock clock({}, true, "", {"setxkbmap", "ua"});
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    clock.Xdotool({"windowactivate", "--sync", std::to_string(clock.Main())});
    clock.Xdotool({"key", "F5"});
    EXPECT_TRUE(WaitUntil([&] { return clock.ShownSkin() == 5; }));
    // The key that types "з" under this layout.
    clock.Click(60, 100, 3);
    ASSERT_NE(clock.WaitForMenu(), 0u);
    clock.Xdotool({"key", "Cyrillic_ze"});
    EXPECT_TRUE(WaitUntil([&] { return clock.ShownSkin() == 10; }));
    // Ctrl with the key in the X position, which types "ч" here.
    clock.Xdotool({"key", "ctrl+Cyrillic_che"});
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0);
}

}  // namespace
}  // namespace teklo::testing
