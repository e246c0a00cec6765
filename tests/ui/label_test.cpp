#include "ui/label.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/ui_fakes.h"

namespace teklo::ui {
namespace {

using testing::CanvasOp;

// The clock label with a bold 24-pixel font: characters 13 wide, lines 29
// high.
class LabelTest : public ::testing::Test, protected testing::FormFixture {
  protected:
    LabelTest() {
        TFont font;
        font.Height = 24;
        font.Bold = true;
        font.Color = clWindow;
        label.SetFont(font);
        label.SetLeft(14);
        label.SetTop(32);
        label.SetCaption("Ломбіс");
        form.TakeInvalidRect();
    }
    TLabel& label = form.Add<TLabel>("Label1");
};

TEST_F(LabelTest, AutoSizeFitsTheTextAndKeepsTheTopLeft) {
    EXPECT_EQ(label.BoundsRect(), TRect::Bounds(14, 32, 6 * 13, 29));
    label.SetCaption("23:59:59");
    EXPECT_EQ(label.BoundsRect(), TRect::Bounds(14, 32, 8 * 13, 29));
    label.SetFontSize(15);  // 20 pixels at 96 per inch
    EXPECT_EQ(label.Font().Height, 20);
    EXPECT_EQ(label.BoundsRect(), TRect::Bounds(14, 32, 8 * 11, 25));
    // Moving keeps the measured size; asking for another size yields it again.
    label.SetBounds(9, 44, 300, 300);
    EXPECT_EQ(label.BoundsRect(), TRect::Bounds(9, 44, 8 * 11, 25));
}

TEST_F(LabelTest, WithoutAutoSizeTheBoxStaysAsSet) {
    label.SetAutoSize(false);
    label.SetBounds(0, 0, 40, 10);
    label.SetCaption("a much longer caption");
    EXPECT_EQ(label.BoundsRect(), (TRect{0, 0, 40, 10}));
    label.SetAutoSize(true);
    EXPECT_EQ(label.BoundsRect(), TRect::Bounds(0, 0, 21 * 13, 29));
}

TEST_F(LabelTest, PointsConvertAtTheFormsResolution) {
    label.SetFontSize(22);
    EXPECT_EQ(label.Font().Height, 29);
    EXPECT_EQ(label.FontSize(), 22);
    form.SetPixelsPerInch(120);
    label.SetFontSize(23);
    EXPECT_EQ(label.Font().Height, 38);
    EXPECT_EQ(label.FontSize(), 23);
}

TEST_F(LabelTest, ANewCaptionMarksExactlyTheOldAndTheNewBox) {
    const TRect before = label.BoundsRect();
    label.SetCaption("12:00:00");
    EXPECT_EQ(form.InvalidRects(), (std::vector<TRect>{before, label.BoundsRect()}));
    EXPECT_NE(before, label.BoundsRect());
}

TEST_F(LabelTest, AMoveMarksTheOldAndTheNewPlace) {
    const TRect before = label.BoundsRect();
    label.SetBounds(10, 30, 0, 0);
    EXPECT_EQ(form.InvalidRects(),
              (std::vector<TRect>{before, TRect::Bounds(10, 30, before.Width(), before.Height())}));
}

TEST_F(LabelTest, AColourChangeMarksTheBoxOnce) {
    label.SetFontColor(clRed);
    EXPECT_EQ(form.InvalidRects(), (std::vector<TRect>{label.BoundsRect()}));
}

TEST_F(LabelTest, VisibilityChangesMarkTheBoxAndHiddenChangesMarkNothing) {
    const TRect box = label.BoundsRect();
    label.SetVisible(false);
    EXPECT_EQ(form.InvalidRects(), (std::vector<TRect>{box}));
    form.TakeInvalidRect();
    label.SetCaption("00:00:01");
    label.SetFontColor(clLime);
    EXPECT_TRUE(form.InvalidRects().empty());
    label.SetVisible(true);
    EXPECT_EQ(form.InvalidRects(), (std::vector<TRect>{label.BoundsRect()}));
}

TEST_F(LabelTest, UnchangedValuesMarkNothing) {
    label.SetCaption("Ломбіс");
    label.SetFont(label.Font());
    label.SetFontColor(clWindow);
    label.SetFontSize(18);
    label.SetVisible(true);
    label.SetBounds(14, 32, 1, 1);  // the measured size comes back: no change
    label.SetAutoSize(true);
    EXPECT_TRUE(form.InvalidRects().empty());
}

TEST_F(LabelTest, DrawsOnlyTheGlyphsInTheColourOfTheSchemeAtEachDraw) {
    testing::SchemeColors scheme;
    TForm schemed{app, metrics, scheme, "Form2"};
    TLabel& other = schemed.Add<TLabel>("Label1");
    other.SetFont(label.Font());
    other.SetCaption("Ломбіс");
    other.SetBounds(14, 32, 0, 0);
    scheme.scheme[5] = {255, 255, 255};

    testing::RecordingCanvas canvas;
    other.Paint(canvas, other.BoundsRect());
    scheme.scheme[5] = {30, 30, 30};
    other.Paint(canvas, other.BoundsRect());

    ASSERT_EQ(canvas.ops.size(), 2u);
    for (const CanvasOp& op : canvas.ops) {
        EXPECT_EQ(op.kind, CanvasOp::Text);
        EXPECT_EQ(op.text, "Ломбіс");
        EXPECT_EQ(op.at, (TPoint{14, 32}));
        EXPECT_EQ(op.rect, other.BoundsRect());
    }
    EXPECT_EQ(canvas.ops[0].color, (Rgb{255, 255, 255}));
    EXPECT_EQ(canvas.ops[1].color, (Rgb{30, 30, 30}));
}

TEST_F(LabelTest, TextColoursFollowTheColourRule) {
    const std::vector<std::pair<TColor, Rgb>> cases{{clWindow, {255, 255, 255}},
                                                    {clRed, {255, 0, 0}},
                                                    {clNone, kNoneTextColor},
                                                    {clMaroon, {128, 0, 0}}};
    for (const auto& [color, rgb] : cases) {
        label.SetFontColor(color);
        testing::RecordingCanvas canvas;
        label.Paint(canvas, label.BoundsRect());
        ASSERT_EQ(canvas.ops.size(), 1u);
        EXPECT_EQ(canvas.ops[0].color, rgb) << std::hex << color;
    }
}

TEST_F(LabelTest, TabsAreDrawnAsRunsAtTheirStops) {
    label.SetCaption("ab\tc");
    testing::RecordingCanvas canvas;
    label.Paint(canvas, label.BoundsRect());
    ASSERT_EQ(canvas.ops.size(), 2u);
    EXPECT_EQ(canvas.ops[0].text, "ab");
    EXPECT_EQ(canvas.ops[0].at, (TPoint{14, 32}));
    EXPECT_EQ(canvas.ops[1].text, "c");
    EXPECT_EQ(canvas.ops[1].at, (TPoint{14 + 8 * 13, 32}));
    EXPECT_EQ(label.Width(), 9 * 13);
}

}  // namespace
}  // namespace teklo::ui
