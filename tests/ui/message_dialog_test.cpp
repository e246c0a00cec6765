#include "ui/message_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/fill_raster.h"
#include "tests/ui/ui_fakes.h"

namespace teklo::ui {
namespace {

using Kind = InputEvent::Kind;
using testing::CanvasOp;

// Characters 5 pixels wide on lines of 15; tab stops every 40 pixels.
TFont BoxFont() {
    TFont font;
    font.Height = 10;
    return font;
}

struct LayoutCase {
    const char* name;
    std::string message;
    TSize size;
    TRect button;
};

TEST(MessageDialogLayoutTest, TheTextSetsTheSizeAndOkSitsCentredAtTheBottom) {
    const testing::FakeMetrics metrics;
    // The button is 75 x 23, its top is 35 pixels above the bottom, and its left is (width - 75) /
    // 2 rounded down: 52 for 180 and 74 for 224. With a tab, 30 characters end at 150, the tab
    // jumps to the stop at 160, and the last x ends at 165, which is 189 wide with margins, so the
    // button's left is 57.
    const LayoutCase cases[] = {
        // 12 + 15 + 12 + 23 + 12 down; 27 characters take 135 + 24 < 180.
        {"a short line keeps the least width",
         "Not enough timers available",
         {180, 74},
         TRect::Bounds(52, 39, 75, 23)},
        {"no text is one empty line", "", {180, 74}, TRect::Bounds(52, 39, 75, 23)},
        {"a line break makes a second line",
         "Not enough\ntimers",
         {180, 89},
         TRect::Bounds(52, 54, 75, 23)},
        {"a trailing line break an empty one",
         "Not enough\n",
         {180, 89},
         TRect::Bounds(52, 54, 75, 23)},
        {"the widest line widens the box",
         "short\n" + std::string(40, 'x') + "\nshort",
         {200 + 24, 104},
         TRect::Bounds(74, 69, 75, 23)},
        {"a tab reaches its stop",
         std::string(30, 'x') + "\tx",
         {160 + 5 + 24, 74},
         TRect::Bounds(57, 39, 75, 23)},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case; the layout is fixed when it is made and read back without
        // painting.
        const TMessageDialog dialog(c.message, metrics, BoxFont());
        EXPECT_EQ(dialog.Size(), c.size);
        EXPECT_EQ(dialog.ButtonRect(), c.button);
    }
}

TEST(MessageDialogPaintTest, LinesFromTheTopLeftMarginAndOkInAFramedButton) {
    const testing::FakeMetrics metrics;
    // Two lines make the box 180 x 89. The tab after "другий" (30 pixels) reaches the stop at 40,
    // measured from the left margin.
    const TMessageDialog dialog("Перший рядок\nдругий\tрядок", metrics, BoxFont());
    testing::RecordingCanvas canvas;
    dialog.Paint(canvas);
    const TRect all{0, 0, 180, 89};
    ASSERT_EQ(dialog.Size(), (TSize{180, 89}));
    const TRect button = TRect::Bounds(52, 54, 75, 23);
    ASSERT_EQ(dialog.ButtonRect(), button);

    struct Text {
        std::string text;
        TPoint at;
        TRect clip;
    };
    const std::vector<Text> expected = {
        {"Перший рядок", {12, 12}, all},
        {"другий", {12, 27}, all},
        {"рядок", {12 + 40, 27}, all},
        // "OK" is 10 wide on a line of 15, in the middle of 75 x 23.
        {"OK", {52 + 32, 54 + 4}, button},
    };
    // Texts come back in drawing order: the message lines first, then the button caption.
    const std::vector<CanvasOp> texts = canvas.Of(CanvasOp::Text);
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].at, expected[i].at);
        EXPECT_EQ(texts[i].rect, expected[i].clip);
        EXPECT_EQ(texts[i].color, (Rgb{0, 0, 0}));
    }

    // The face everywhere but the button's one-pixel shadow outline.
    const testing::FillRaster raster(canvas, dialog.Size());
    const Rgb shadow{160, 160, 160};
    int outline = 0;
    int face = 0;
    for (int y = 0; y < all.Bottom; ++y) {
        for (int x = 0; x < all.Right; ++x) {
            // The outline is the button minus its inside (53, 55) to (126, 76): a one-pixel ring
            // of 2 x 75 + 2 x 21 = 192 pixels.
            const bool onOutline =
                button.Contains(TPoint{x, y}) && !TRect{53, 55, 126, 76}.Contains(TPoint{x, y});
            outline += onOutline && raster.At(x, y) == shadow ? 1 : 0;
            face += !onOutline && raster.At(x, y) == kDialogFace ? 1 : 0;
        }
    }
    EXPECT_EQ(outline, 2 * 75 + 2 * 21);
    // Every pixel off the outline is the dialog face, the button's inside included.
    EXPECT_EQ(face, 180 * 89 - outline);
}

struct InputCase {
    const char* name;
    std::vector<InputEvent> events;
    bool closed;
};

// The kind is a parameter so the release of a key can be sent as well.
InputEvent Key(std::uint8_t key, Kind kind = Kind::KeyDown) {
    return InputEvent::Key(kind, key);
}
// As in the menu test, the screen point is shifted so that only the first point can place the
// click.
InputEvent Mouse(Kind kind, TPoint p, TMouseButton button = TMouseButton::mbLeft) {
    return InputEvent::Button(kind, button, p, {p.X + 400, p.Y + 300});
}

TEST(MessageDialogInputTest, ClosingKeysAndAWholeLeftClickOnOkCloseIt) {
    const testing::FakeMetrics metrics;
    // The box of one short line: OK from (52, 39) to (127, 62).
    const TPoint ok{90, 50};
    const TPoint okTopLeft{52, 39};
    // The last pixel of OK is (126, 61), so y 62 just below it lies outside.
    const TPoint okBottomRight{126, 61};
    const TPoint beside{140, 50};
    const TPoint below{90, 62};
    const auto down = Kind::ButtonDown;
    const auto up = Kind::ButtonUp;
    const auto mbRight = TMouseButton::mbRight;
    // A close needs a left press and a left release both on OK, with no other button or wheel
    // event in between. A release that ends an aborted click does not close, but a new whole click
    // afterwards does. Keys close only on KeyDown of Return, Escape or Space.
    const InputCase cases[] = {
        {"Return", {Key(vk::Return)}, true},
        {"Escape", {Key(vk::Escape)}, true},
        {"Space", {Key(vk::Space)}, true},
        {"another key", {Key('A'), Key(vk::Tab), Key(vk::Down)}, false},
        {"the release of Return", {Key(vk::Return, Kind::KeyUp)}, false},
        {"a click on OK", {Mouse(down, ok), Mouse(up, ok)}, true},
        {"from corner to corner of OK", {Mouse(down, okTopLeft), Mouse(up, okBottomRight)}, true},
        {"a release beside OK", {Mouse(down, ok), Mouse(up, beside)}, false},
        {"a release just below OK", {Mouse(down, ok), Mouse(up, below)}, false},
        {"a press beside OK", {Mouse(down, beside), Mouse(up, ok)}, false},
        {"a right click on OK", {Mouse(down, ok, mbRight), Mouse(up, ok, mbRight)}, false},
        {"a right press in between",
         {Mouse(down, ok), Mouse(down, ok, mbRight), Mouse(up, ok)},
         false},
        {"the wheel in between",
         {Mouse(down, ok), InputEvent::Pointer(Kind::Wheel, ok, {}), Mouse(up, ok)},
         false},
        {"a second release", {Mouse(down, ok), Mouse(up, beside), Mouse(up, ok)}, false},
        {"a second click, this one on OK",
         {Mouse(down, beside), Mouse(up, ok), Mouse(down, ok), Mouse(up, ok)},
         true},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMessageDialog dialog("Not enough timers available", metrics, BoxFont());
        ASSERT_EQ(dialog.ButtonRect(), TRect::Bounds(52, 39, 75, 23));
        for (const InputEvent& event : c.events) {
            dialog.Handle(event);
        }
        EXPECT_EQ(dialog.Closed(), c.closed);
    }
}

}  // namespace
}  // namespace teklo::ui
