/*
 * Checks LayOutMenu, MenuLayout::RowAt and PlaceMenu against pixel positions worked out by hand.
 * Each expected number is a sum of the 1-pixel border, the 22-pixel picture column, the caption,
 * the short-cut column and the 11-pixel right margin. The skin menu from menu_fakes.h supplies
 * twelve items: ten skins with pictures and F-key short cuts, a separator and the exit item. Tests
 * change items before laying them out, or after, to show what the layout takes in and what it
 * copies. PlaceMenu is tested on its own, as a function of menu size, point, alignment and monitor
 * rectangle.
 */
#include "ui/menu_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/menu_fakes.h"
#include "tests/ui/ui_fakes.h"

namespace teklo::ui {
namespace {

// A menu font whose characters are 5 pixels wide on lines of 15: captions
// stand 2 pixels below a 19-pixel row's top.
TFont MenuFont() {
    TFont font;
    font.Height = 10;
    return font;
}

class SkinMenuLayoutTest : public ::testing::Test {
  protected:
    testing::SkinMenu skins;
    testing::FakeMetrics metrics;
};

TEST_F(SkinMenuLayoutTest, SkinRowsCarryThePictureAndEveryTextRowLinesUp) {
    const MenuLayout layout = LayOutMenu(skins.menu.Items(), metrics, MenuFont());
    // 1 + 22 + "Палання вогню" 65 + gap 16 + "Ctrl+X" 30 + 11 + 1 across;
    // 1 + ten rows of 19 + the separator's 9 + the exit row's 19 + 1 down.
    EXPECT_EQ(layout.size, (TSize{146, 220}));
    // Every visible item gets a row, and that includes the separator.
    ASSERT_EQ(layout.rows.size(), 12U);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const MenuRow& row = layout.rows[static_cast<std::size_t>(i)];
        // Row i starts below the top border and i rows of 19 pixels, so row 3 starts at 1 + 57 =
        // 58.
        const int top = 1 + 19 * i;
        const TMenuItem& item = skins.Item(static_cast<std::size_t>(i));
        EXPECT_EQ(row.index, static_cast<std::size_t>(i));
        EXPECT_EQ(row.caption, item.Caption());
        ASSERT_TRUE(row.picture.has_value());
        EXPECT_EQ(row.picture->pixels, item.Picture()->pixels);
        EXPECT_TRUE(row.enabled);
        EXPECT_EQ(row.kind, MenuRowKind::Picture);
        // Rows span the inner width, 1 to 145, which leaves the border on each side. Bottoms are
        // exclusive, so the next row starts at top + 19.
        EXPECT_EQ(row.bounds, (TRect{1, top, 145, top + 19}));
        // The 16-pixel picture sits 1 pixel in from the row's left and top, inside the 22-pixel
        // picture column.
        EXPECT_EQ(row.pictureBox, TRect::Bounds(2, top + 1, 16, 16));
        // Captions start at x 23, just past the border and the picture column.
        EXPECT_EQ(row.captionAt, (TPoint{23, top + 2}));
        EXPECT_EQ(row.shortCutText, "F" + std::to_string(i + 1));
        // Short cuts are right-aligned at 134, which is 145 minus the 11-pixel margin, so "F1" and
        // "Ctrl+X" end at the same x.
        EXPECT_EQ(row.shortCutRight, 134);
        EXPECT_EQ(row.shortCutTop, top + 2);
    }

    const MenuRow& separator = layout.rows[10];
    EXPECT_EQ(separator.index, 10U);
    EXPECT_EQ(separator.kind, MenuRowKind::Separator);
    // The separator is 9 pixels high and spans 191 to 200. Its line is drawn at 191 + 9 / 2 = 195.
    EXPECT_EQ(separator.bounds, (TRect{1, 191, 145, 200}));
    EXPECT_EQ(separator.separatorY, 195);
    EXPECT_TRUE(separator.shortCutText.empty());

    const MenuRow& exit = layout.rows[11];
    EXPECT_EQ(exit.index, 11U);
    EXPECT_EQ(exit.caption, "Вихід");
    EXPECT_FALSE(exit.picture.has_value());
    EXPECT_EQ(exit.kind, MenuRowKind::Text);
    EXPECT_EQ(exit.bounds, (TRect{1, 200, 145, 219}));
    // The exit item has no picture, so its picture box is empty. Its caption still starts at 23,
    // keeping the text column in line.
    EXPECT_TRUE(exit.pictureBox.IsEmpty());
    EXPECT_EQ(exit.captionAt, (TPoint{23, 202}));
    EXPECT_EQ(exit.shortCutText, "Ctrl+X");
    EXPECT_EQ(exit.shortCutRight, 134);
    EXPECT_EQ(exit.shortCutTop, 202);
}

TEST_F(SkinMenuLayoutTest, AHiddenItemTakesNoRow) {
    // The third skin item holds the widest caption, so hiding it narrows the menu as well as
    // shortening it.
    skins.Item(2).SetVisible(false);
    const MenuLayout layout = LayOutMenu(skins.menu.Items(), metrics, MenuFont());
    ASSERT_EQ(layout.rows.size(), 11U);
    // A row keeps its item's index among all the items. Row 2 therefore names item 3, and the rows
    // below move up by one.
    EXPECT_EQ(layout.rows[2].index, 3U);
    EXPECT_EQ(layout.rows[2].caption, skins.Item(3).Caption());
    EXPECT_EQ(layout.rows[2].bounds.Top, 1 + 2 * 19);
    // The widest caption left with it: "Класичний" and "Вінчестер" are 9 long.
    EXPECT_EQ(layout.size, (TSize{1 + 22 + 45 + 16 + 30 + 11 + 1, 220 - 19}));
}

// The rows are a copy: items changed by a handler while the menu is open
// change nothing the open menu shows or picks.
TEST_F(SkinMenuLayoutTest, TheRowsKeepWhatTheItemsShowedWhenLaidOut) {
    // The layout sees this disabling and the red picture, but none of the changes made after
    // LayOutMenu returns.
    skins.Item(4).SetEnabled(false);
    art::MenuGlyph red;
    red.pixels[0] = Rgb{255, 0, 0};
    red.opaque[0] = true;
    skins.Item(5).SetPicture(red);
    const MenuLayout layout = LayOutMenu(skins.menu.Items(), metrics, MenuFont());
    skins.Item(3).SetCaption("Змінено");
    skins.Item(4).SetEnabled(true);
    skins.Item(5).SetPicture(std::nullopt);
    // The exit item is hidden only after the layout is made, so its row stays and the row count is
    // fixed when LayOutMenu runs.
    skins.Item(11).SetVisible(false);

    EXPECT_EQ(layout.rows[3].caption, "Апаратура");
    EXPECT_FALSE(layout.rows[4].enabled);
    ASSERT_TRUE(layout.rows[5].picture.has_value());
    // Only pixel 0 was set, so its opacity and colour show the row holds the red glyph and not the
    // default one.
    EXPECT_TRUE(layout.rows[5].picture->IsOpaque(0, 0));
    EXPECT_EQ(layout.rows[5].picture->At(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(layout.rows[11].caption, "Вихід");
}

TEST_F(SkinMenuLayoutTest, ATallerFontMakesEveryTextRowTallerAndTheCaptionsStayInside) {
    TFont font = MenuFont();
    font.Height = 20;  // lines of 25
    const MenuLayout layout = LayOutMenu(skins.menu.Items(), metrics, font);
    // Text rows grow to the line height: row 0 spans 1 to 26 and row 1 spans 26 to 51. Captions
    // now stand at the row top instead of 2 pixels below it.
    EXPECT_EQ(layout.rows[1].bounds, (TRect{1, 26, layout.size.Width - 1, 51}));
    EXPECT_EQ(layout.rows[1].captionAt, (TPoint{23, 26}));
    // The separator keeps its 9 pixels, since only text rows follow the font.
    EXPECT_EQ(layout.rows[10].bounds.Height(), 9);
    EXPECT_EQ(layout.rows[11].bounds.Height(), 25);
    // 1 + 11 * 25 + 9 + 1 = 286.
    EXPECT_EQ(layout.size.Height, 1 + 11 * 25 + 9 + 1);
}

TEST(MenuLayoutTest, WithoutShortCutsThereIsNoShortCutColumn) {
    TPopupMenu menu("PopupMenu1");
    menu.Add("N1").SetCaption("Зоря");
    menu.Add("N2").SetCaption("Вихід");
    const testing::FakeMetrics metrics;
    const MenuLayout layout = LayOutMenu(menu.Items(), metrics, MenuFont());
    // No item has a short cut, so neither the 16-pixel gap nor a short-cut column is added. The
    // width is 1 + 22 + "Вихід" 25 + 11 + 1 = 60.
    EXPECT_EQ(layout.size, (TSize{1 + 22 + 25 + 11 + 1, 1 + 2 * 19 + 1}));
    EXPECT_TRUE(layout.rows[0].shortCutText.empty());
}

TEST(MenuLayoutTest, AnEmptyMenuIsItsBorderAndMargins) {
    const TPopupMenu menu("PopupMenu1");
    const testing::FakeMetrics metrics;
    const MenuLayout layout = LayOutMenu(menu.Items(), metrics, MenuFont());
    EXPECT_TRUE(layout.rows.empty());
    // The width keeps the picture column and margins even with no caption, and the height is just
    // the two borders. A point on the top border finds no row.
    EXPECT_EQ(layout.size, (TSize{1 + 22 + 11 + 1, 2}));
    EXPECT_EQ(layout.RowAt({5, 1}), -1);
}

TEST_F(SkinMenuLayoutTest, RowAtFindsTheRowUnderAPointAndNoneOnTheBorder) {
    const MenuLayout layout = LayOutMenu(skins.menu.Items(), metrics, MenuFont());
    struct Case {
        TPoint p;
        int row;
    };
    // Bounds are half-open: y 19 is row 0's last line and y 20 is row 1's first. The separator,
    // 191 to 199, counts as a row for RowAt. x 0, x 145, y 0 and y 219 lie on the border and find
    // no row.
    for (const Case& c :
         {Case{{1, 1}, 0}, Case{{144, 19}, 0}, Case{{50, 20}, 1}, Case{{50, 190}, 9},
          Case{{50, 191}, 10}, Case{{50, 199}, 10}, Case{{50, 200}, 11}, Case{{50, 218}, 11},
          Case{{0, 50}, -1}, Case{{145, 50}, -1}, Case{{50, 0}, -1}, Case{{50, 219}, -1},
          Case{{-3, -3}, -1}}) {
        EXPECT_EQ(layout.RowAt(c.p), c.row) << c.p.X << ", " << c.p.Y;
    }
}

// One placement: the menu's size, the clicked point, the alignment and the monitor, with the
// expected top-left corner.
struct PlaceCase {
    const char* name;
    TSize menu;
    TPoint at;
    TPopupAlignment alignment;
    TRect monitor;
    TPoint expected;
};

class PlaceMenuTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceMenuTest, StaysInsideTheMonitor) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(PlaceMenu(c.menu, c.at, c.alignment, c.monitor), c.expected);
}

// The size the skin menu is laid out at in the first test.
constexpr TSize kMenu{146, 220};
constexpr TRect kFullHd{0, 0, 1920, 1080};
// A second monitor right of the first and 200 pixels lower.
constexpr TRect kSecond{1920, 200, 3200, 1224};
constexpr auto paLeft = TPopupAlignment::paLeft;
constexpr auto paRight = TPopupAlignment::paRight;
constexpr auto paCenter = TPopupAlignment::paCenter;

// A centred menu starts half its width left of the point, rounding down, so widths 146 and 147
// both give 500 - 73 = 427. A right-aligned menu ends at the point. Menus are pushed back inside
// the monitor's left and right edges, and open upward when they would pass its bottom: at 860, 860
// + 220 = 1080 still fits, while at 861 the menu opens at 641. A menu that fits neither way sits
// against the bottom (300 - 220 = 80). One taller or wider than the monitor sits at its top or
// left edge.
INSTANTIATE_TEST_SUITE_P(
    Places, PlaceMenuTest,
    ::testing::Values(
        PlaceCase{"CentredBelowThePoint", kMenu, {500, 300}, paCenter, kFullHd, {427, 300}},
        PlaceCase{"OddWidthCentred", {147, 220}, {500, 300}, paCenter, kFullHd, {427, 300}},
        PlaceCase{"LeftAtThePoint", kMenu, {500, 300}, paLeft, kFullHd, {500, 300}},
        PlaceCase{"RightAtThePoint", kMenu, {500, 300}, paRight, kFullHd, {354, 300}},
        PlaceCase{"LeftEdge", kMenu, {10, 300}, paCenter, kFullHd, {0, 300}},
        PlaceCase{"LeftEdgeRightAligned", kMenu, {20, 300}, paRight, kFullHd, {0, 300}},
        PlaceCase{"RightEdge", kMenu, {1910, 300}, paCenter, kFullHd, {1774, 300}},
        PlaceCase{"RightEdgeLeftAligned", kMenu, {1800, 300}, paLeft, kFullHd, {1774, 300}},
        PlaceCase{"TopEdge", kMenu, {500, 0}, paCenter, kFullHd, {427, 0}},
        PlaceCase{"BottomEdgeOpensUpwards", kMenu, {500, 1000}, paCenter, kFullHd, {427, 780}},
        PlaceCase{"JustFitsBelow", kMenu, {500, 860}, paCenter, kFullHd, {427, 860}},
        PlaceCase{"OnePixelShortOpensUpwards", kMenu, {500, 861}, paCenter, kFullHd, {427, 641}},
        PlaceCase{"TopLeftCorner", kMenu, {0, 0}, paCenter, kFullHd, {0, 0}},
        PlaceCase{"TopRightCorner", kMenu, {1919, 0}, paCenter, kFullHd, {1774, 0}},
        PlaceCase{"BottomLeftCorner", kMenu, {3, 1079}, paCenter, kFullHd, {0, 859}},
        PlaceCase{"BottomRightCorner", kMenu, {1915, 1075}, paCenter, kFullHd, {1774, 855}},
        PlaceCase{"PointAboveTheMonitor", kMenu, {500, -40}, paCenter, kFullHd, {427, 0}},
        PlaceCase{
            "FitsNeitherBelowNorAbove", kMenu, {300, 150}, paCenter, {0, 0, 800, 300}, {227, 80}},
        PlaceCase{"TallerThanTheMonitor", kMenu, {300, 150}, paCenter, {0, 0, 800, 200}, {227, 0}},
        PlaceCase{"WiderThanTheMonitor", kMenu, {60, 10}, paCenter, {0, 0, 100, 600}, {0, 10}},
        PlaceCase{"SecondMonitorMiddle", kMenu, {2500, 500}, paCenter, kSecond, {2427, 500}},
        PlaceCase{"SecondMonitorTopLeft", kMenu, {1925, 210}, paCenter, kSecond, {1920, 210}},
        PlaceCase{"SecondMonitorAboveItsTop", kMenu, {2500, 100}, paCenter, kSecond, {2427, 200}},
        PlaceCase{"SecondMonitorBottomRight", kMenu, {3195, 1220}, paCenter, kSecond, {3054, 1000}},
        PlaceCase{
            "SecondMonitorTallerMenu", {146, 1100}, {2500, 600}, paCenter, kSecond, {2427, 200}},
        PlaceCase{
            "SecondMonitorWiderMenu", {1400, 220}, {2500, 600}, paLeft, kSecond, {1920, 600}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teklo::ui
