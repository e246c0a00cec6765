/*
 * Checks the popup menu and its items through their public calls: defaults, the contents of the
 * menu SkinMenu builds, how an item's Click treats its handler, how a key code is matched to an
 * item and clicked, and how Popup hands the menu to a presenter. SkinMenu records the name of each
 * clicked item in its clicked vector, and RecordingReporter collects the messages of errors passed
 * to it. HeldPresenter keeps each shown menu until a test calls Close with the index of the picked
 * entry. A pick therefore needs Popup first and Close second, and the item is clicked only on
 * Close.
 */
#include "ui/popup_menu.h"

#include <gtest/gtest.h>

#include <optional>

#include <stdexcept>
#include <string>
#include <vector>

#include "face/shortcut.h"
#include "tests/ui/menu_fakes.h"
#include "ui/menu_presenter.h"

namespace teklo::ui {
namespace {

using testing::HeldPresenter;
using testing::RecordingReporter;
using testing::SkinMenu;

// A menu built from just a name opens at the left of the point, pops up on request, tracks the
// right button and starts with no items.
TEST(PopupMenuTest, DefaultsOpenAtTheLeftOnRequestAndPickWithEitherButton) {
    const TPopupMenu menu("PopupMenu1");
    EXPECT_EQ(menu.Alignment(), TPopupAlignment::paLeft);
    EXPECT_TRUE(menu.AutoPopup());
    EXPECT_EQ(menu.TrackButton(), TTrackButton::tbRightButton);
    EXPECT_TRUE(menu.Items().empty());
}

TEST(PopupMenuTest, TheSkinMenuHoldsItsTwelveItemsWithTheirCodesAndTexts) {
    struct Row {
        const char* name;
        const char* caption;
        TShortCut code;
        const char* text;
        bool picture;
    };
    // One row per item, in menu order. F1 to F10 carry the consecutive codes 112 to 121, which
    // ShortCutToText turns back into their key names. The separator holds 0, which prints as empty
    // text, and only the first ten items have a picture.
    const std::vector<Row> expected{
        {"N11", "Бистрий", 112, "F1", true},
        {"N21", "Думка", 113, "F2", true},
        {"N31", "Палання вогню", 114, "F3", true},
        {"N41", "Апаратура", 115, "F4", true},
        {"N51", "Вінчестер", 116, "F5", true},
        {"N61", "Букет роз", 117, "F6", true},
        {"N71", "Плей", 118, "F7", true},
        {"N81", "Класичний", 119, "F8", true},
        {"N91", "Дисплей", 120, "F9", true},
        {"N101", "Зоря", 121, "F10", true},
        {"N1", "-", 0, "", false},
        {"N2", "Вихід", 16472, "Ctrl+X", false},
    };
    const SkinMenu skins;
    ASSERT_EQ(skins.menu.Items().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TMenuItem& item = skins.Item(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(item.Name(), expected[i].name);
        EXPECT_EQ(item.Caption(), expected[i].caption);
        EXPECT_EQ(item.ShortCut(), expected[i].code);
        EXPECT_EQ(ShortCutToText(item.ShortCut()), expected[i].text);
        EXPECT_EQ(item.Picture().has_value(), expected[i].picture);
        // Only the eleventh item, captioned "-", counts as a separator, and the check ties that to
        // its position in the menu.
        EXPECT_EQ(item.IsSeparator(), i == 10);
        EXPECT_TRUE(item.Visible());
        EXPECT_TRUE(item.Enabled());
    }
}

// The handler receives the item itself as sender. An exception from the handler propagates out of
// Click, whereas IsShortCut and a pick made through Popup hand it to a reporter instead.
TEST(MenuItemTest, ClickHandsTheItemToItsHandlerAndPassesItsErrorOn) {
    TMenuItem item("N31");
    const TComponent* sender = nullptr;
    item.SetOnClick([&](TComponent& s) { sender = &s; });
    item.Click();
    EXPECT_EQ(sender, &item);

    item.SetOnClick([](TComponent&) { throw std::runtime_error("JPEG error #42"); });
    EXPECT_THROW(item.Click(), std::runtime_error);
}

TEST(MenuItemTest, ADisabledItemRunsNoHandlerAndAnItemWithoutOneDoesNothing) {
    TMenuItem item("N31");
    // With no handler set, Click has nothing to run and must not throw.
    EXPECT_NO_THROW(item.Click());
    int clicks = 0;
    item.SetOnClick([&](TComponent&) { ++clicks; });
    // Disabling an item makes Click skip its handler, and enabling it again restores the click, so
    // the count goes from 0 to 1.
    item.SetEnabled(false);
    item.Click();
    EXPECT_EQ(clicks, 0);
    item.SetEnabled(true);
    item.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(MenuItemTest, SubItemsKeepTheirOrderAndOwner) {
    TMenuItem parent("N3");
    // Add returns a reference to the new child, which the parent owns. The references must equal
    // the pointers Items holds, in the order the children were added.
    TMenuItem& first = parent.Add("N31");
    TMenuItem& second = parent.Add("N32");
    ASSERT_EQ(parent.Items().size(), 2U);
    EXPECT_EQ(parent.Items()[0].get(), &first);
    EXPECT_EQ(parent.Items()[1].get(), &second);
}

// One key to try on the skin menu; name also becomes the suffix of the generated test's name.
struct KeyCase {
    const char* name;
    TShortCut key;
    std::vector<std::string> clicked;  // empty: the key is not taken
};

class ShortCutTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ShortCutTest, TheExactCodeClicksItsItemOnceAndTakesTheKey) {
    SkinMenu skins;
    RecordingReporter reporter;
    const KeyCase& c = GetParam();
    // IsShortCut returns true exactly when some item was clicked, so a key counts as taken only if
    // it reached a handler. No skin handler throws, so the reporter stays empty.
    EXPECT_EQ(skins.menu.IsShortCut(c.key, &reporter), !c.clicked.empty());
    EXPECT_EQ(skins.clicked, c.clicked);
    EXPECT_TRUE(reporter.reported.empty());
}

// Builds a code from a virtual key and modifier flags, so the modified variants below need no raw
// numbers.
constexpr TShortCut Key(std::uint8_t key, bool shift = false, bool ctrl = false, bool alt = false) {
    return MakeShortCut(key, shift, ctrl, alt);
}

// Only exact codes match. F1 to F10 and 16472 (Ctrl+X) each click their one item. The same keys
// with a modifier added or changed, plain X, F11, Ctrl+C, Escape and 0 take nothing. vk::F1 + 2
// and vk::F1 + 9 are F3 and F10, as the case names say.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortCutTest,
    ::testing::Values(
        KeyCase{"F1", FunctionKey(1), {"N11"}}, KeyCase{"F2", FunctionKey(2), {"N21"}},
        KeyCase{"F3", FunctionKey(3), {"N31"}}, KeyCase{"F4", FunctionKey(4), {"N41"}},
        KeyCase{"F5", FunctionKey(5), {"N51"}}, KeyCase{"F6", FunctionKey(6), {"N61"}},
        KeyCase{"F7", FunctionKey(7), {"N71"}}, KeyCase{"F8", FunctionKey(8), {"N81"}},
        KeyCase{"F9", FunctionKey(9), {"N91"}}, KeyCase{"F10", FunctionKey(10), {"N101"}},
        KeyCase{"CtrlX", 16472, {"N2"}}, KeyCase{"ShiftF3", Key(vk::F1 + 2, true), {}},
        KeyCase{"CtrlF3", Key(vk::F1 + 2, false, true), {}},
        KeyCase{"AltF3", Key(vk::F1 + 2, false, false, true), {}},
        KeyCase{"ShiftF10", Key(vk::F1 + 9, true), {}}, KeyCase{"XAlone", Key('X'), {}},
        KeyCase{"CtrlShiftX", Key('X', true, true), {}},
        KeyCase{"CtrlAltX", Key('X', false, true, true), {}}, KeyCase{"F11", FunctionKey(11), {}},
        KeyCase{"CtrlC", Key('C', false, true), {}}, KeyCase{"Escape", Key(vk::Escape), {}},
        KeyCase{"NoKeyAtAll", 0, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(ShortCutHeldTest, EveryRepeatOfAHeldKeyClicksAgain) {
    SkinMenu skins;
    // Nothing suppresses a repeated code: three calls with F5 give three clicks of N51.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(skins.menu.IsShortCut(FunctionKey(5), nullptr));
    }
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"N51", "N51", "N51"}));
}

TEST(ShortCutDisabledTest, ADisabledItemIsNotClickedAndTheKeyGoesOn) {
    SkinMenu skins;
    skins.Item(2).SetEnabled(false);
    // The disabled N31 still matches F3, so IsShortCut returns false and the key is not taken.
    EXPECT_FALSE(skins.menu.IsShortCut(FunctionKey(3), nullptr));
    // A later item with the same code is not reached: the first match decides.
    TMenuItem& twin = skins.menu.Add("N3");
    twin.SetShortCut(FunctionKey(3));
    twin.SetOnClick(skins.Recorder());
    EXPECT_FALSE(skins.menu.IsShortCut(FunctionKey(3), nullptr));
    EXPECT_TRUE(skins.clicked.empty());
    // The other keys still work.
    EXPECT_TRUE(skins.menu.IsShortCut(FunctionKey(4), nullptr));
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"N41"}));
}

TEST(ShortCutSearchTest, ItemsAreSearchedInMenuOrderDepthFirst) {
    TPopupMenu menu("PopupMenu1");
    std::vector<std::string> clicked;
    const auto record = [&](TComponent& sender) { clicked.push_back(sender.Name()); };
    // The tree is Parent > Child (F2) > Grandchild (F3), then Later (F3) > LaterChild (F4); Parent
    // and Later sit at the top level.
    TMenuItem& parent = menu.Add("Parent");
    TMenuItem& child = parent.Add("Child");
    child.SetShortCut(FunctionKey(2));
    child.SetOnClick(record);
    TMenuItem& grandchild = child.Add("Grandchild");
    grandchild.SetShortCut(FunctionKey(3));
    grandchild.SetOnClick(record);
    TMenuItem& later = menu.Add("Later");
    later.SetShortCut(FunctionKey(3));
    later.SetOnClick(record);
    later.Add("LaterChild").SetShortCut(FunctionKey(4));

    EXPECT_EQ(menu.FindShortCut(FunctionKey(2)), &child);
    // Grandchild and Later both hold F3. Grandchild wins because the search finishes Parent's
    // whole subtree before it reaches Later.
    EXPECT_EQ(menu.FindShortCut(FunctionKey(3)), &grandchild);
    // LaterChild is reached through Items because the reference Add returned was not kept. It has
    // a shortcut but no handler.
    EXPECT_EQ(menu.FindShortCut(FunctionKey(4)), menu.Items()[1]->Items()[0].get());
    EXPECT_EQ(menu.FindShortCut(FunctionKey(5)), nullptr);
    // Items without a shortcut hold 0, which names no key.
    EXPECT_EQ(menu.FindShortCut(0), nullptr);

    // Only the first match, Grandchild, is clicked, and Later's handler never runs.
    EXPECT_TRUE(menu.IsShortCut(FunctionKey(3), nullptr));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Grandchild"}));
}

TEST(ShortCutSearchTest, AHiddenItemKeepsItsShortCut) {
    SkinMenu skins;
    // Hiding the exit item does not remove its shortcut, so 16472 still clicks N2.
    skins.Item(11).SetVisible(false);
    EXPECT_TRUE(skins.menu.IsShortCut(16472, nullptr));
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"N2"}));
}

TEST(ShortCutErrorTest, AHandlersErrorIsReportedAndTheKeyIsStillTaken) {
    SkinMenu skins;
    // The handler of N11, the F1 item, now throws.
    skins.Item(0).SetOnClick([](TComponent&) { throw std::runtime_error("JPEG error #42"); });
    RecordingReporter reporter;
    // The error is caught inside IsShortCut and passed to the reporter by its message. The call
    // still returns true because an item was found and clicked.
    EXPECT_TRUE(skins.menu.IsShortCut(FunctionKey(1), &reporter));
    EXPECT_EQ(reporter.reported, (std::vector<std::string>{"JPEG error #42"}));
    // Without a reporter the error is dropped, never passed to the event loop.
    EXPECT_TRUE(skins.menu.IsShortCut(FunctionKey(1), nullptr));
}

TEST(PopupTest, TheMenuGoesToItsPresenterAtThePoint) {
    SkinMenu alone;
    alone.menu.Popup({100, 200});  // no presenter: nothing to show it
    HeldPresenter presenter;
    SkinMenu skins(&presenter);
    // With a presenter, the menu and the point are handed over once, and no item is clicked until
    // a pick comes back.
    skins.menu.Popup({101, 500});
    ASSERT_EQ(presenter.shown.size(), 1U);
    EXPECT_EQ(presenter.shown[0].menu, &skins.menu);
    EXPECT_EQ(presenter.shown[0].at, (TPoint{101, 500}));
    EXPECT_TRUE(skins.clicked.empty());
}

TEST(PopupTest, ThePickedEntryIsClickedAfterTheMenuHasClosed) {
    HeldPresenter presenter;
    SkinMenu skins(&presenter);
    // Pointing the presenter's events at skins.clicked puts its "closed" entry in the same list as
    // the clicks. That shows the order: the menu closes first, then the picked item is clicked.
    presenter.events = &skins.clicked;
    RecordingReporter reporter;
    skins.menu.Popup({0, 0}, &reporter);
    EXPECT_TRUE(skins.clicked.empty()) << "Popup returns while the menu is open";
    // Index 2 is the third item, N31.
    presenter.Close(2);
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"closed", "N31"}));

    // A pick past the items (they changed while the menu was open) and a
    // disabled entry click nothing; a handler's error is reported.
    skins.clicked.clear();
    skins.menu.Popup({0, 0}, &reporter);
    // 99 lies beyond the twelve items, so no item is clicked.
    presenter.Close(99);
    skins.Item(0).SetEnabled(false);
    skins.menu.Popup({0, 0}, &reporter);
    // Item 0 was disabled before this popup, so picking it clicks nothing.
    presenter.Close(0);
    skins.Item(11).SetOnClick([](TComponent&) { throw std::runtime_error("cannot end"); });
    skins.menu.Popup({0, 0}, &reporter);
    // Index 11 is the exit item, whose handler now throws. The message goes to the reporter and
    // the Close call raises nothing.
    presenter.Close(11);
    // Each of the three popups adds only its "closed" entry.
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"closed", "closed", "closed"}));
    EXPECT_EQ(reporter.reported, (std::vector<std::string>{"cannot end"}));
}

TEST(PopupTest, AMenuThatGoesAwayIsForgottenByItsPresenter) {
    HeldPresenter presenter;
    // The optional lets the menu be destroyed while the presenter still holds it open.
    std::optional<SkinMenu> skins(std::in_place, &presenter);
    const TPopupMenu* menu = &skins->menu;
    skins->menu.Popup({0, 0});
    ASSERT_TRUE(presenter.Open());
    skins.reset();
    // Destroying the menu tells the presenter, once and by address, to forget it, and the
    // presenter is then no longer open.
    EXPECT_EQ(presenter.forgotten, (std::vector<const TPopupMenu*>{menu}));
    EXPECT_FALSE(presenter.Open()) << "no pick can reach a menu that is gone";
}

}  // namespace
}  // namespace teklo::ui
