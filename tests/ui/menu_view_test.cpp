/*
 * Checks TMenuView, the open popup made from a menu, a metrics source and a MenuLook: how key,
 * typed-character and pointer events move its highlight, pick an item and close it, when Handle
 * asks for a repaint, and what Paint draws. Each test builds a fresh view over the fixture's skin
 * menu, feeds events to Handle in order, then reads Closed, Picked, Highlighted, Layout or Size.
 * The paint tests replay the recorded canvas operations into a FillRaster and compare single
 * pixels and whole picture boxes. SystemMenuLook is checked on its own for taking the menu font at
 * a resolution and the scheme's four menu colours.
 */
#include "ui/menu_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/fill_raster.h"
#include "tests/ui/menu_fakes.h"
#include "tests/ui/ui_fakes.h"
#include "ui/system_fonts.h"

namespace teklo::ui {
namespace {

using Kind = InputEvent::Kind;
using testing::CanvasOp;

// The virtual-key byte is ORed with the modifier bits into the key code, and the modifiers are
// also passed on their own, so Key(vk::Down, scCtrl) carries vk::Down | scCtrl.
InputEvent Key(std::uint8_t key, TShortCut modifiers = 0) {
    return InputEvent::Key(Kind::KeyDown, static_cast<TShortCut>(key | modifiers), modifiers);
}
// A key that types `c` and has no virtual-key code of its own.
InputEvent Typed(char32_t c, TShortCut modifiers = 0) {
    return InputEvent::Key(Kind::KeyDown, 0, modifiers, c);
}
// The screen point does not matter to the menu; it stands somewhere else.
InputEvent Pointer(Kind kind, TPoint p, TMouseButton button = TMouseButton::mbLeft) {
    // The first point is in the menu's own pixels, as Row, kSeparator and kExit give them. The
    // screen point is shifted by (300, 200), so a view that read it instead would land off every
    // row.
    return InputEvent::Button(kind, button, p, {p.X + 300, p.Y + 200});
}
InputEvent Press(TPoint p, TMouseButton button = TMouseButton::mbLeft) {
    return Pointer(Kind::ButtonDown, p, button);
}
InputEvent Release(TPoint p, TMouseButton button = TMouseButton::mbLeft) {
    return Pointer(Kind::ButtonUp, p, button);
}
InputEvent Move(TPoint p) {
    return Pointer(Kind::Motion, p);
}

// A scheme in which every colour the menu uses is its own.
testing::SchemeColors MenuScheme() {
    // Each system colour is stored under its low byte. Giving the four menu roles distinct values
    // lets a painted pixel show which role drew it.
    testing::SchemeColors colors;
    colors.scheme[clMenu & 0xFF] = {230, 231, 232};
    colors.scheme[clMenuText & 0xFF] = {10, 11, 12};
    colors.scheme[clHighlight & 0xFF] = {0, 120, 215};
    colors.scheme[clHighlightText & 0xFF] = {250, 251, 252};
    return colors;
}

// The skin menu in the menu face at 96 pixels per inch, whose characters
// are 6 pixels wide on lines of 17: 165 x 220 pixels, rows of 19, row i
// from 1 + 19 i; row 10 is the separator (191 to 200), row 11 "Вихід"
// (200 to 219). The seventh skin, "Плей", cannot be picked.
class MenuViewTest : public ::testing::Test {
  protected:
    // No item is hidden here, so item 6 is row 6. From End (row 11), four Ups go 9, 8, 7, 5: the
    // separator row 10 and the disabled row 6 are both passed over.
    MenuViewTest() { skins.Item(6).SetEnabled(false); }

    // Gives the middle of a row, e.g. Row(3) = (73, 67) inside 58 to 76. The formula holds only
    // for rows 0 to 10, because the separator is 9 pixels tall rather than 19, so the exit row
    // starts at 200 and not at 210.
    static TPoint Row(int row) { return {73, 1 + 19 * row + 9}; }

    testing::SkinMenu skins;
    testing::FakeMetrics metrics;
    testing::SchemeColors colors = MenuScheme();
    // Built from colors, so colors must stay declared above it: members initialise in declaration
    // order.
    MenuLook look = SystemMenuLook(96, colors);
};

// y 195 lies inside the separator's 191 to 200, and y 209 lies inside the exit row's 200 to 219;
// Row(11) would miss the exit row.
constexpr TPoint kSeparator{73, 195};
constexpr TPoint kExit{73, 209};
constexpr std::optional<std::size_t> kNoPick;

struct InputCase {
    const char* name;
    std::vector<InputEvent> events;
    // -1 means no row is lit; the value is compared only for cases whose menu stays open.
    int highlighted;  // while the menu is open
    bool closed;
    std::optional<std::size_t> picked;
    // Cases that do not name a track button run with the right button tracked.
    TTrackButton track = TTrackButton::tbRightButton;
};

TEST_F(MenuViewTest, KeysAndThePointerMoveTheHighlightPickAndClose) {
    const auto mbRight = TMouseButton::mbRight;
    const auto mbMiddle = TMouseButton::mbMiddle;
    // The letter cases rest on the captions: only "Зоря" (9) begins with з, while rows 1 and 8
    // begin with д, so a second д moves on rather than picking. A release picks with nothing
    // highlighted, but a press outside closes without a pick, and a release outside does nothing
    // at all.
    const InputCase cases[] = {
        {"Down from none lights the first row", {Key(vk::Down)}, 0, false, kNoPick},
        {"Up from none wraps to the exit row", {Key(vk::Up)}, 11, false, kNoPick},
        {"Down from the exit row wraps to the first",
         {Key(vk::End), Key(vk::Down)},
         0,
         false,
         kNoPick},
        {"Up passes the disabled row",
         {Key(vk::End), Key(vk::Up), Key(vk::Up), Key(vk::Up), Key(vk::Up)},
         5,
         false,
         kNoPick},
        {"Home", {Key(vk::End), Key(vk::Home)}, 0, false, kNoPick},
        {"End", {Key(vk::End)}, 11, false, kNoPick},
        {"arrows with a modifier held move all the same",
         {Key(vk::Down, scCtrl)},
         0,
         false,
         kNoPick},
        {"Return picks the highlighted row",
         {Key(vk::Down), Key(vk::Down), Key(vk::Return)},
         1,
         true,
         1},
        {"Return with nothing highlighted picks nothing", {Key(vk::Return)}, -1, false, kNoPick},
        {"Escape closes without a pick", {Key(vk::Down), Key(vk::Escape)}, 0, true, kNoPick},
        {"a letter only one caption begins with picks", {Typed(U'з')}, 9, true, 9},
        {"the same letter with Shift", {Typed(U'З', scShift)}, 9, true, 9},
        {"a letter two captions begin with highlights the first", {Typed(U'д')}, 1, false, kNoPick},
        {"and then the second", {Typed(U'д'), Typed(U'Д')}, 8, false, kNoPick},
        {"with Ctrl held a letter types nothing", {Typed(U'з', scCtrl)}, -1, false, kNoPick},
        {"with Alt held a letter types nothing", {Typed(U'з', scAlt)}, -1, false, kNoPick},
        {"the pointer lights the row under it", {Move(Row(3))}, 3, false, kNoPick},
        {"and none over the separator", {Move(Row(3)), Move(kSeparator)}, -1, false, kNoPick},
        {"Return picks the row under the pointer", {Move(Row(2)), Key(vk::Return)}, 2, true, 2},
        {"a left release picks the row under it", {Release(Row(3))}, -1, true, 3},
        {"a right release picks with the right button tracked",
         {Release(Row(3), mbRight)},
         -1,
         true,
         3},
        {"but not with only the left one tracked",
         {Release(Row(3), mbRight)},
         -1,
         false,
         kNoPick,
         TTrackButton::tbLeftButton},
        {"where a left release still picks",
         {Release(kExit)},
         -1,
         true,
         11,
         TTrackButton::tbLeftButton},
        {"a middle release picks nothing", {Release(Row(3), mbMiddle)}, -1, false, kNoPick},
        {"a release over the separator picks nothing", {Release(kSeparator)}, -1, false, kNoPick},
        {"a release over the disabled row picks nothing", {Release(Row(6))}, -1, false, kNoPick},
        {"a release on the border picks nothing", {Release({0, 50})}, -1, false, kNoPick},
        {"a release outside neither picks nor closes", {Release({50, 230})}, -1, false, kNoPick},
        {"a press inside keeps the menu open",
         {Press(Row(3)), Press(Row(3), mbRight)},
         -1,
         false,
         kNoPick},
        {"a press left of the menu dismisses it", {Press({-5, 50})}, -1, true, kNoPick},
        {"a right press beside it too", {Press({165, 10}, mbRight)}, -1, true, kNoPick},
        {"a turn of the wheel below it too", {Pointer(Kind::Wheel, {50, 220})}, -1, true, kNoPick},
        {"nothing counts once closed",
         {Key(vk::Escape), Key(vk::Down), Key(vk::Return)},
         -1,
         true,
         kNoPick},
        {"the first pick stays", {Key(vk::Down), Key(vk::Return), Release(kExit)}, 0, true, 0},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture menu outlives the loop, so the track button is set again for every case
        // before that case's view is made.
        skins.menu.SetTrackButton(c.track);
        // A new view per case keeps the highlight, the pick and the closed state from carrying
        // over.
        TMenuView view(skins.menu, metrics, look);
        for (const InputEvent& event : c.events) {
            view.Handle(event);
        }
        EXPECT_EQ(view.Closed(), c.closed);
        EXPECT_EQ(view.Picked(), c.picked);
        if (!c.closed) {
            EXPECT_EQ(view.Highlighted(), c.highlighted);
        }
    }
}

// One view takes every step in turn, so each expectation depends on the highlight the earlier
// steps left.
TEST_F(MenuViewTest, ItAsksForARepaintOnlyWhenTheHighlightMovesWhileOpen) {
    TMenuView view(skins.menu, metrics, look);
    struct Step {
        const char* what;
        InputEvent event;
        bool repaint;
    };
    // Moving within row 3, or typing a letter that no caption begins with, leaves the highlight
    // where it was and asks for nothing. After Return the menu is closed, so the picking key and
    // every later key ask for no repaint.
    for (const Step& s : {
             Step{"onto row 3", Move(Row(3)), true},
             Step{"within row 3", Move({20, Row(3).Y + 5}), false},
             Step{"a key of no meaning", Key(vk::Tab), false},
             Step{"Down", Key(vk::Down), true},
             Step{"a letter no caption begins with", Typed(U'ж'), false},
             Step{"a letter two captions begin with", Typed(U'в'), true},
             Step{"a press inside", Press(Row(4)), false},
             Step{"a pick", Key(vk::Return), false},
             Step{"after the pick", Key(vk::Up), false},
         }) {
        EXPECT_EQ(view.Handle(s.event), s.repaint) << s.what;
    }
    // The pick of 11 shows that typing в lit the exit row, one of the two captions beginning with
    // в, and that the press inside row 4 did not move the highlight.
    EXPECT_EQ(view.Picked(), std::optional<std::size_t>(11));
}

// The pick names the item by its place among all the items, hidden ones
// counted, and the open menu keeps what its items were when it opened.
TEST_F(MenuViewTest, ThePickIsTheItemsIndexAndTheOpenMenuKeepsWhatItOpenedWith) {
    skins.Item(2).SetVisible(false);
    skins.Item(7).SetEnabled(false);
    TMenuView typed(skins.menu, metrics, look);
    TMenuView clicked(skins.menu, metrics, look);
    // A handler running while the menu is open changes the items.
    skins.Item(2).SetVisible(true);
    skins.Item(4).SetCaption("Зима");
    skins.Item(7).SetEnabled(true);

    // There are 11 rows, not 12: item 2 was hidden when the view was made, and showing it
    // afterwards adds no row.
    ASSERT_EQ(typed.Layout().rows.size(), 11U);
    // With item 2 hidden, row 6 holds item 7, which was disabled at opening. Its release is
    // therefore ignored even though the item is enabled now.
    typed.Handle(Release(Row(6)));
    EXPECT_FALSE(typed.Closed()) << "\"Класичний\" was disabled when the menu opened";
    // The caption changed to "Зима" after opening does not count, so з still matches one caption
    // and picks it at once.
    typed.Handle(Typed(U'з'));
    EXPECT_EQ(typed.Picked(), std::optional<std::size_t>(9)) << "\"Зоря\" is still the only one";

    clicked.Handle(Release(Row(2)));
    // Row 2 holds item 3 because the hidden item 2 takes no row, yet the pick still counts it.
    EXPECT_EQ(clicked.Picked(), std::optional<std::size_t>(3)) << "the row after the hidden item";
}

TEST(MenuLookTest, TheMenuFaceAtTheScreensResolutionAndTheSchemesColours) {
    const testing::SchemeColors colors = MenuScheme();
    const MenuLook look = SystemMenuLook(192, colors);
    // At 192 pixels per inch the menu face is 24 pixels high, twice the 96 pixels per inch used by
    // the fixture.
    EXPECT_EQ(look.font, MenuFont(192));
    EXPECT_EQ(look.font.Height, 24);
    EXPECT_EQ(look.background, (Rgb{230, 231, 232}));
    EXPECT_EQ(look.text, (Rgb{10, 11, 12}));
    EXPECT_EQ(look.highlight, (Rgb{0, 120, 215}));
    EXPECT_EQ(look.highlightText, (Rgb{250, 251, 252}));
}

// Every skin wears a picture whose opaque pixels form a pattern of their
// own colours; the exit item has none.
class MenuViewPaintTest : public MenuViewTest {
  protected:
    MenuViewPaintTest() {
        // Items 0 to 9 get the pattern, the disabled one included. The separator and the exit
        // item, 10 and 11, stay bare.
        for (std::size_t i = 0; i < 10; ++i) {
            skins.Item(i).SetPicture(Pattern());
        }
    }

    static art::MenuGlyph Pattern() {
        art::MenuGlyph glyph;
        for (int y = 0; y < art::MenuGlyph::kSize; ++y) {
            for (int x = 0; x < art::MenuGlyph::kSize; ++x) {
                const auto i = static_cast<std::size_t>(y * art::MenuGlyph::kSize + x);
                // Only pixels with (x + y) divisible by 3 are opaque, so about two thirds must
                // show the row's background. Each opaque pixel's colour comes from its place,
                // which catches a picture drawn shifted.
                glyph.opaque[i] = (x + y) % 3 == 0;
                glyph.pixels[i] = {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y),
                                   7};
            }
        }
        return glyph;
    }

    // Returns the first text operation drawing exactly this string, or nullptr when none did; the
    // callers assert that it is found.
    static const CanvasOp* TextOp(const testing::RecordingCanvas& canvas, const std::string& text) {
        for (const CanvasOp& op : canvas.ops) {
            if (op.kind == CanvasOp::Text && op.text == text) {
                return &op;
            }
        }
        return nullptr;
    }
};

TEST_F(MenuViewPaintTest, ThePicturesLeftOutPixelsShowTheRowsOwnBackground) {
    TMenuView view(skins.menu, metrics, look);
    // Lighting row 2 puts the highlight background behind one of the three pictures checked,
    // against the menu background behind the other two.
    view.Handle(Move(Row(2)));
    testing::RecordingCanvas canvas;
    view.Paint(canvas);
    // Replays the recorded fills and pictures into pixels of the view's size, so single pixels can
    // be compared.
    const testing::FillRaster raster(canvas, view.Size());
    const art::MenuGlyph glyph = Pattern();
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        const TRect box = view.Layout().rows[static_cast<std::size_t>(row)].pictureBox;
        // Each picture sits 2 pixels in and 1 pixel below its row's top, so row 2's box is (2, 40)
        // to (18, 56).
        EXPECT_EQ(box, TRect::Bounds(2, 1 + 19 * row + 1, 16, 16));
        const Rgb background = row == 2 ? look.highlight : look.background;
        int mismatches = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const Rgb want = glyph.IsOpaque(x, y) ? glyph.At(x, y) : background;
                mismatches += raster.At(box.Left + x, box.Top + y) == want ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    // The exit row has no picture: its picture place is plain background.
    for (int y = 201; y < 217; ++y) {
        for (int x = 2; x < 18; ++x) {
            ASSERT_EQ(raster.At(x, y), look.background) << x << ", " << y;
        }
    }
}

TEST_F(MenuViewPaintTest, TheLitRowIsInTheHighlightColoursAndTheRestInTheMenus) {
    TMenuView view(skins.menu, metrics, look);
    view.Handle(Key(vk::End));  // "Вихід"
    testing::RecordingCanvas canvas;
    view.Paint(canvas);
    // 165 x 220 is the whole skin menu, its last pixel row being the frame at 219.
    ASSERT_EQ(view.Size(), (TSize{165, 220}));
    const testing::FillRaster raster(canvas, view.Size());
    const MenuLayout& layout = view.Layout();

    struct Text {
        std::string text;
        int row;
        bool shortCut;
        Rgb color;
    };
    for (const Text& t : {Text{"Вихід", 11, false, look.highlightText},
                          Text{"Ctrl+X", 11, true, look.highlightText},
                          Text{"Бистрий", 0, false, look.text}, Text{"F1", 0, true, look.text},
                          Text{"F10", 9, true, look.text}, Text{"Зоря", 9, false, look.text}}) {
        SCOPED_TRACE(t.text);
        const MenuRow& row = layout.rows[static_cast<std::size_t>(t.row)];
        const CanvasOp* op = TextOp(canvas, t.text);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->color, t.color);
        // Every text is clipped to its own row's bounds, whatever its colour.
        EXPECT_EQ(op->rect, row.bounds);
        // Shortcut texts end at the same right edge; captions line up.
        const int width = metrics.Advance(look.font, t.text);
        const TPoint at =
            t.shortCut ? TPoint{row.shortCutRight - width, row.shortCutTop} : row.captionAt;
        EXPECT_EQ(op->at, at);
    }
    // (100, 201) lies in the lit exit row, (100, 2) in row 0, and (100, 190) on the last pixel
    // line of row 9 (172 to 190).
    EXPECT_EQ(raster.At(100, 201), look.highlight);
    EXPECT_EQ(raster.At(100, 2), look.background);
    EXPECT_EQ(raster.At(100, 190), look.background);

    // The grey frame, and the separator etched from one pixel inside the
    // row to one pixel short of its right end.
    const Rgb grey{128, 128, 128};
    // Frame pixels on the left, right and bottom edges and a corner. (0, 195) shows that the frame
    // runs past the separator's line too.
    for (const TPoint p : {TPoint{0, 0}, TPoint{164, 100}, TPoint{70, 219}, TPoint{0, 195}}) {
        EXPECT_EQ(raster.At(p.X, p.Y), grey) << p.X << ", " << p.Y;
    }
    // The etch is a dark line at y 195 with a light one under it at y 196, both from x 2 to x 162.
    // x 1 and x 163, and the lines above and below at y 194 and y 197, stay background.
    EXPECT_EQ(raster.At(1, 195), look.background);
    EXPECT_EQ(raster.At(2, 195), (Rgb{160, 160, 160}));
    EXPECT_EQ(raster.At(162, 195), (Rgb{160, 160, 160}));
    EXPECT_EQ(raster.At(163, 195), look.background);
    EXPECT_EQ(raster.At(2, 196), (Rgb{255, 255, 255}));
    EXPECT_EQ(raster.At(162, 196), (Rgb{255, 255, 255}));
    EXPECT_EQ(raster.At(70, 194), look.background);
    EXPECT_EQ(raster.At(70, 197), look.background);
}

}  // namespace
}  // namespace teklo::ui
