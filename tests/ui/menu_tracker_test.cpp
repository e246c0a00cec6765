/*
 * Checks TMenuTracker, which keeps a highlighted row over a MenuLayout and moves it by keys, by
 * the pointer and by typed characters. The fixture builds the skin menu, and a test changes items
 * where it needs to before laying them out. Each tracker is then built from that layout, so its
 * answers follow the layout's rows. Highlighted reports a row or -1, while HighlightedItem reports
 * the item's place among all items. Type only returns what should happen to a typed character; it
 * clicks nothing.
 */
#include "ui/menu_tracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/ui/menu_fakes.h"
#include "tests/ui/ui_fakes.h"

namespace teklo::ui {
namespace {

// The skin menu laid out in a font of 15-pixel lines: rows 0 to 9 are the
// skins, 10 the separator, 11 "Вихід".
class MenuTrackerTest : public ::testing::Test {
  protected:
    // Height 10 gives the 15-pixel lines and 19-pixel rows that the expected row numbers assume.
    MenuTrackerTest() { font.Height = 10; }

    // Lays out the items as they stand at the call, so any change to the skins must come before
    // it.
    MenuLayout LayOut() const { return LayOutMenu(skins.menu.Items(), metrics, font); }
    // The centre of a row, in menu pixels.
    static TPoint In(const MenuLayout& layout, int row) {
        const TRect& r = layout.rows.at(static_cast<std::size_t>(row)).bounds;
        // Integer halves of the half-open bounds: row 3, which spans 58 to 77, gives y 67 and x
        // 73.
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    testing::SkinMenu skins;
    testing::FakeMetrics metrics;
    TFont font;
};

// Applies one tracker step `times` times and records the highlight after each, so a single
// sequence shows both skipping and wrapping.
std::vector<int> Walk(TMenuTracker& tracker, void (TMenuTracker::*step)(), int times) {
    std::vector<int> seen;
    for (int i = 0; i < times; ++i) {
        (tracker.*step)();
        seen.push_back(tracker.Highlighted());
    }
    return seen;
}

TEST_F(MenuTrackerTest, DownAndUpSkipTheSeparatorAndWrap) {
    const MenuLayout layout = LayOut();
    TMenuTracker tracker(layout);
    EXPECT_EQ(tracker.Highlighted(), -1);
    EXPECT_EQ(tracker.HighlightedItem(), std::nullopt);
    // From no highlight, Down starts at row 0, skips separator row 10 and wraps from 11 back to 0.
    EXPECT_EQ(Walk(tracker, &TMenuTracker::Down, 13),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 0, 1}));
    EXPECT_EQ(tracker.HighlightedItem(), std::optional<std::size_t>(1));

    TMenuTracker fromNone(layout);
    // From no highlight, Up starts at the last pickable row. From row 0 it wraps to 11.
    EXPECT_EQ(Walk(fromNone, &TMenuTracker::Up, 4), (std::vector<int>{11, 9, 8, 7}));
    fromNone.Home();
    EXPECT_EQ(Walk(fromNone, &TMenuTracker::Up, 2), (std::vector<int>{11, 9}));
}

TEST_F(MenuTrackerTest, HomeAndEndGoToTheFirstAndLastRowThatCanBePicked) {
    const MenuLayout full = LayOut();
    TMenuTracker tracker(full);
    tracker.End();
    EXPECT_EQ(tracker.Highlighted(), 11);
    tracker.Home();
    EXPECT_EQ(tracker.Highlighted(), 0);

    // With row 0 disabled and the exit hidden, row 1 is the first pickable row and row 9 the last.
    // The separator is now the final row of 11.
    skins.Item(0).SetEnabled(false);
    skins.Item(11).SetVisible(false);
    const MenuLayout trimmed = LayOut();
    TMenuTracker other(trimmed);
    other.Home();
    EXPECT_EQ(other.Highlighted(), 1);
    other.End();
    EXPECT_EQ(other.Highlighted(), 9);
    other.Down();  // past the separator, now the last row, and the disabled first
    EXPECT_EQ(other.Highlighted(), 1);
}

TEST_F(MenuTrackerTest, ADisabledItemIsPassedOver) {
    skins.Item(4).SetEnabled(false);
    const MenuLayout layout = LayOut();
    TMenuTracker tracker(layout);
    // CanPick rejects disabled rows, separator rows and rows out of range: -1 and 12 are both
    // outside a 12-row layout.
    EXPECT_FALSE(tracker.CanPick(4));
    EXPECT_FALSE(tracker.CanPick(10));
    EXPECT_FALSE(tracker.CanPick(12));
    EXPECT_FALSE(tracker.CanPick(-1));
    EXPECT_TRUE(tracker.CanPick(11));
    tracker.Home();
    // Disabled row 4 is skipped going down and going up.
    EXPECT_EQ(Walk(tracker, &TMenuTracker::Down, 4), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(Walk(tracker, &TMenuTracker::Up, 2), (std::vector<int>{3, 2}));
}

TEST(MenuTrackerEmptyTest, AMenuWithNothingToPickHighlightsNothing) {
    TPopupMenu menu("PopupMenu1");
    const testing::FakeMetrics metrics;
    const MenuLayout empty = LayOutMenu(menu.Items(), metrics, TFont{});
    TMenuTracker none(empty);
    // On an empty layout each step leaves the highlight at -1.
    none.Down();
    none.End();
    EXPECT_EQ(none.Highlighted(), -1);
    EXPECT_EQ(none.Type(U'з').action, MenuTypingAction::Ignore);

    menu.Add("N1").SetCaption("-");
    TMenuItem& off = menu.Add("N2");
    off.SetCaption("Вихід");
    off.SetEnabled(false);
    const MenuLayout unpickable = LayOutMenu(menu.Items(), metrics, TFont{});
    TMenuTracker tracker(unpickable);
    // A separator and a disabled item leave every step with no row to land on, even though rows
    // exist.
    for (void (TMenuTracker::*step)() :
         {&TMenuTracker::Down, &TMenuTracker::Up, &TMenuTracker::Home, &TMenuTracker::End}) {
        (tracker.*step)();
        EXPECT_EQ(tracker.Highlighted(), -1);
    }
    EXPECT_EQ(tracker.Type(U'в').action, MenuTypingAction::Ignore);
}

TEST_F(MenuTrackerTest, TheHighlightedItemIsNamedByItsPlaceAmongTheItems) {
    skins.Item(2).SetVisible(false);
    const MenuLayout layout = LayOut();
    TMenuTracker tracker(layout);
    // The third item is hidden, so row 2 holds the fourth item, and Highlighted and
    // HighlightedItem differ.
    tracker.HoverAt(In(layout, 2));
    EXPECT_EQ(tracker.Highlighted(), 2);
    EXPECT_EQ(tracker.HighlightedItem(), std::optional<std::size_t>(3));
}

TEST_F(MenuTrackerTest, HoverHighlightsTheRowUnderThePointerOnly) {
    skins.Item(6).SetEnabled(false);
    const MenuLayout layout = LayOut();
    TMenuTracker tracker(layout);
    struct Case {
        const char* where;
        TPoint at;
        int highlighted;
    };
    for (const Case& c : {
             Case{"skin row", In(layout, 3), 3},
             Case{"top-left pixel of the first row", {1, 1}, 0},
             Case{"separator", In(layout, 10), -1},
             Case{"exit row", In(layout, 11), 11},
             Case{"disabled row", In(layout, 6), -1},
             Case{"last pixel of row 9", {layout.size.Width - 2, 190}, 9},
             Case{"left border", {0, 50}, -1},
             Case{"outside below", {50, layout.size.Height + 5}, -1},
             Case{"outside left", {-10, 50}, -1},
         }) {
        // Home first puts the highlight on row 0. A case expecting -1 therefore shows that
        // hovering off a pickable row clears the highlight instead of keeping the old one.
        tracker.Home();
        tracker.HoverAt(c.at);
        EXPECT_EQ(tracker.Highlighted(), c.highlighted) << c.where;
        // RowAt hits any row, the separator included, just as the layout does, while HoverAt
        // highlights only pickable rows.
        EXPECT_EQ(tracker.RowAt(c.at), layout.RowAt(c.at)) << c.where;
    }
    EXPECT_EQ(tracker.RowAt(In(layout, 10)), 10);
}

TEST_F(MenuTrackerTest, TypingVTwiceHighlightsVinchesterThenVykhidAndPicksNeither) {
    const MenuLayout layout = LayOut();
    TMenuTracker tracker(layout);
    // Two captions begin with В, so the first press only highlights Вінчестер and the next press
    // moves on.
    EXPECT_EQ(tracker.Type(U'В'), (MenuTyping{MenuTypingAction::Highlight, 4}));
    EXPECT_EQ(tracker.Highlighted(), 4);
    // Row 11 past the separator, which has no place among the entries.
    EXPECT_EQ(tracker.Type(U'в'), (MenuTyping{MenuTypingAction::Highlight, 11}));
    EXPECT_EQ(tracker.HighlightedItem(), std::optional<std::size_t>(11));
    EXPECT_EQ(tracker.Type(U'В'), (MenuTyping{MenuTypingAction::Highlight, 4}));
    EXPECT_TRUE(skins.clicked.empty());
}

TEST_F(MenuTrackerTest, TypingTheOnlyMatchAsksToPickItAndHighlightsIt) {
    const MenuLayout layout = LayOut();
    TMenuTracker tracker(layout);
    tracker.Down();
    // Only Зоря starts with з, so Type asks for a pick and highlights row 9, wherever the
    // highlight was before.
    EXPECT_EQ(tracker.Type(U'з'), (MenuTyping{MenuTypingAction::Pick, 9}));
    EXPECT_EQ(tracker.Highlighted(), 9);
    // The tracker only answers; clicking is the menu window's job.
    EXPECT_TRUE(skins.clicked.empty());
    EXPECT_EQ(tracker.Type(U'ж'), MenuTyping{});
    EXPECT_EQ(tracker.Highlighted(), 9);
    // The separator's caption is "-", but the separator is not an entry, so typing "-" is ignored
    // too.
    EXPECT_EQ(tracker.Type(U'-'), MenuTyping{});
}

TEST_F(MenuTrackerTest, TypingStartsAtTheFirstMatchFromAnotherEntry) {
    const MenuLayout layout = LayOut();
    TMenuTracker tracker(layout);
    tracker.HoverAt(In(layout, 5));  // "Букет роз"
    // The highlight sits on Букет роз, which does not match, so typing starts at the first В row,
    // 4, not at the next row after 5.
    EXPECT_EQ(tracker.Type(U'в'), (MenuTyping{MenuTypingAction::Highlight, 4}));
}

TEST_F(MenuTrackerTest, ADisabledEntryTakesNoPartInTyping) {
    skins.Item(4).SetEnabled(false);  // "Вінчестер"
    const MenuLayout layout = LayOut();
    TMenuTracker tracker(layout);
    // With Вінчестер disabled, Вихід is the only В entry left, so the press picks its row, 11.
    EXPECT_EQ(tracker.Type(U'В'), (MenuTyping{MenuTypingAction::Pick, 11}));
}

}  // namespace
}  // namespace teklo::ui
