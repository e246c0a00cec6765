#include "ui/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "tests/ui/ui_fakes.h"
#include "ui/text_layout.h"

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

// The client pixels of the glyphs of cell `i` as the label shows them.
TRect InkOf(const TLabel& label, int i, char32_t code) {
    const testing::FakeMetrics metrics;
    const TRect ink = metrics.Extents(label.Font(), code).ink;
    const int advance = metrics.AverageCharWidth(label.Font());
    return ink.Offset(label.Left() + i * advance, label.Top()).Intersect(label.BoundsRect());
}

TEST_F(LabelTest, ANewCaptionMarksTheInkOfEachRunOfChangedCharacters) {
    label.SetCaption("12:34:56");
    form.TakeInvalidRect();
    label.SetCaption("12:34:57");
    EXPECT_EQ(form.InvalidRects(), (std::vector<TRect>{InkOf(label, 7, U'7')}))
        << "one digit, at the same place";
    EXPECT_EQ(label.BoundsRect(), TRect::Bounds(14, 32, 8 * 13, 29));

    form.TakeInvalidRect();
    label.SetCaption("12:35:00");
    EXPECT_EQ(form.InvalidRects(),
              (std::vector<TRect>{InkOf(label, 4, U'5'),
                                  InkOf(label, 6, U'0').Union(InkOf(label, 7, U'0'))}))
        << "the colon between the runs stays";

    // A descender's hook reaches over the character before it: that part
    // is marked as well.
    form.TakeInvalidRect();
    label.SetCaption("12:35:0j");
    EXPECT_EQ(form.InvalidRects(),
              (std::vector<TRect>{InkOf(label, 7, U'0').Union(InkOf(label, 7, U'j'))}));
    EXPECT_EQ(InkOf(label, 7, U'j').Left, label.Left() + 7 * 13 - 3);
}

TEST_F(LabelTest, ACaptionThatIsNotWellFormedMarksTheOldAndTheNewBox) {
    for (const char* caption : {"12:\xff", "12:34:56"}) {
        form.TakeInvalidRect();
        const TRect before = label.BoundsRect();
        label.SetCaption(caption);
        EXPECT_EQ(form.InvalidRects(), (std::vector<TRect>{before, label.BoundsRect()})) << caption;
    }
    EXPECT_EQ(label.BoundsRect(), TRect::Bounds(14, 32, 8 * 13, 29));
}

// A caption that needs shaping is drawn as one line, and a new caption
// marks the whole box it had and the whole box it has.
TEST_F(LabelTest, ACaptionThatNeedsShapingIsDrawnWholeAndMarksItsWholeBox) {
    const TRect digits = TRect::Bounds(14, 32, 4 * 13, 29);
    const TRect designated = TRect::Bounds(14, 32, 7 * 13, 29);
    struct Case {
        const char* caption;
        std::vector<TRect> marks;
    };
    const Case cases[] = {
        {"7:05", {}},
        {"7:05 دن", {digits, designated}},
        {"7:06 دن", {designated}},
        {"7:06", {designated, digits}},
        {"7:06 دن", {digits, designated}},
    };
    for (const Case& c : cases) {
        form.TakeInvalidRect();
        label.SetCaption(c.caption);
        if (!c.marks.empty()) {
            EXPECT_EQ(form.InvalidRects(), c.marks) << c.caption;
        }
    }
    testing::RecordingCanvas canvas;
    label.Paint(canvas, label.BoundsRect());
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].text, "7:06 دن");
    EXPECT_EQ(canvas.ops[0].at, label.BoundsRect().TopLeft());
}

// Glyphs 13 wide whose ink reaches 20 pixels beyond both sides of a "W",
// so two W's apart overlap; the tab stops stand every 104 pixels.
class WideInkMetrics final : public TextMetrics {
  public:
    int Advance(const TFont&, std::string_view run) const override {
        return static_cast<int>(testing::CodePoints(run)) * 13;
    }
    int LineHeight(const TFont&) const override { return 29; }
    int AverageCharWidth(const TFont&) const override { return 13; }
    CharacterExtents Extents(const TFont&, char32_t c) const override {
        return {13, c == U'W' ? TRect{-20, 2, 33, 27} : TRect{1, 2, 12, 27}};
    }
};

// What decides a pixel's look as the label draws it: the characters whose
// ink shows there, in order, each with whether a tab parts it from the one
// before (two runs are drawn apart, one run's glyphs together).
std::vector<std::tuple<char32_t, int, bool>> PixelSignature(const TextLayout& layout,
                                                            const TRect& box, TPoint p) {
    std::vector<std::tuple<char32_t, int, bool>> covering;
    bool tabSince = false;
    if (!box.Contains(p)) {
        return covering;
    }
    for (const TextCell& cell : layout.Cells()) {
        tabSince = tabSince || cell.code == U'\t';
        if (cell.ink.Offset(box.Left, box.Top).Contains(p)) {
            covering.emplace_back(cell.code, cell.x, !covering.empty() && tabSince);
            tabSince = false;
        }
    }
    return covering;
}

// Every pixel whose look changes with a new caption lies in a mark, with
// the box sized by the text and fixed narrower than it, over character
// changes, moves, tabs, hooks and overlaps.
TEST(LabelMarksTest, EveryPixelThatChangesIsMarked) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"12:34:56", "12:34:57"},
        {"12:34:59", "12:35:00"},
        {"23:59:59", "00:00:00"},
        {"9:59:59 pm", "10:00:00 pm"},
        {"10:00:00", "9:59:59"},
        {"ab\tc", "abc\tc"},
        {"ab", "aj"},
        {"aj", "ab"},
        {"a b", "a  b"},
        {"Ломбіс", "12:00:00"},
        {"x", ""},
        {"", "x"},
        {"aaaaaaWbW", "aaaaaaW\tW"},
        {"aaaaaaW\tW", "aaaaaaWbW"},
        {"WaW", "WbW"},
        {"jjjj", "jjj"},
        {"aW", "aWb"},
        {"aWb", "aW"},
    };
    TApplication app;
    StandardSystemColors colors;
    const testing::FakeMetrics fake;
    const WideInkMetrics wide;
    for (const TextMetrics* metrics :
         {static_cast<const TextMetrics*>(&fake), static_cast<const TextMetrics*>(&wide)}) {
        for (const bool autoSize : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.before) + " -> " + c.after +
                             (autoSize ? ", sized by the text" : ", a fixed box"));
                TForm form{app, *metrics, colors, "Form"};
                form.SetClientWidth(300);
                form.SetClientHeight(80);
                TLabel& label = form.Add<TLabel>("Label");
                TFont font;
                font.Height = 24;
                font.Bold = true;
                label.SetFont(font);
                label.SetAutoSize(autoSize);
                label.SetBounds(30, 20, 100, 29);
                label.SetCaption(c.before);
                FaceMeasures measures;
                measures.Use(font, *metrics);
                TextLayout was;
                was.Assign(c.before, measures, *metrics);
                const TRect before = label.BoundsRect();
                form.TakeInvalidRect();

                label.SetCaption(c.after);
                TextLayout now;
                now.Assign(c.after, measures, *metrics);
                const TRect after = label.BoundsRect();
                int changed = 0;
                for (int y = 0; y < 80; ++y) {
                    for (int x = 0; x < 300; ++x) {
                        const TPoint p{x, y};
                        if (PixelSignature(was, before, p) == PixelSignature(now, after, p)) {
                            continue;
                        }
                        ++changed;
                        const bool marked = std::ranges::any_of(
                            form.InvalidRects(), [&](const TRect& r) { return r.Contains(p); });
                        ASSERT_TRUE(marked) << "pixel " << x << "," << y << " changes unmarked";
                    }
                }
                EXPECT_GT(changed, 0);
            }
        }
    }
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

// Being drawn with its glyphs only, a label shown or hidden changes its
// ink and nothing else of its box (the fake's ink: one pixel in from each
// 13-pixel cell, two from the line's top and bottom; a 'j' reaches three
// pixels left of its pen; a space has none).
TEST_F(LabelTest, VisibilityChangesMarkTheInkAndHiddenChangesMarkNothing) {
    struct Case {
        const char* caption;
        TRect ink;  // empty: nothing to mark
    };
    const Case cases[] = {
        {"Ломбіс", {14 + 1, 32 + 2, 14 + 6 * 13 - 1, 32 + 29 - 2}},
        {" 12 ", {14 + 13 + 1, 32 + 2, 14 + 3 * 13 - 1, 32 + 29 - 2}},
        {"jo", {14, 32 + 2, 14 + 2 * 13 - 1, 32 + 29 - 2}},  // cut at the box
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        label.SetVisible(true);
        label.SetCaption(c.caption);
        form.TakeInvalidRect();
        const std::vector<TRect> expected =
            c.ink.IsEmpty() ? std::vector<TRect>{} : std::vector<TRect>{c.ink};
        label.SetVisible(false);
        EXPECT_EQ(form.InvalidRects(), expected) << "hiding";
        form.TakeInvalidRect();
        label.SetCaption("00:00:01");
        label.SetFontColor(clLime);
        EXPECT_TRUE(form.InvalidRects().empty()) << "changes while hidden";
        label.SetCaption(c.caption);
        label.SetFontColor(clWindow);
        label.SetVisible(true);
        EXPECT_EQ(form.InvalidRects(), expected) << "showing";
    }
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

// Of each run between tabs only the characters from the first to the last
// whose ink meets the clip are drawn, in one draw at the first one's place
// (characters 13 wide from x 14, ink from 1 to 12 of each, "j" reaching 3
// back, a space without ink).
TEST_F(LabelTest, EachRunIsCutToTheCharactersWhoseInkMeetsTheClip) {
    using Draw = std::pair<std::string, int>;  // the text and its x
    struct Case {
        const char* name;
        const char* caption;
        int left, right;  // the clip's columns; its rows are the box's
        std::vector<Draw> draws;
    };
    const Case cases[] = {
        {"the whole box", "ab\tc", 0, 200, {{"ab", 14}, {"c", 14 + 8 * 13}}},
        {"one character's ink", "abc", 28, 39, {{"b", 27}}},
        {"a pixel of the next ink", "abc", 28, 42, {{"bc", 27}}},
        {"between two inks", "abc", 26, 28, {}},
        {"a hook back over the character before", "aj", 25, 26, {{"aj", 14}}},
        {"the hook alone", "aj", 26, 27, {{"j", 27}}},
        {"a space between, drawn with its neighbours", "a b", 20, 45, {{"a b", 14}}},
        {"the run after a tab only", "ab\tc", 14 + 104, 14 + 117, {{"c", 14 + 104}}},
        {"across a tab stop", "ab\tc", 30, 14 + 106, {{"b", 27}, {"c", 14 + 104}}},
        {"a character of two bytes", "Ломбіс", 14 + 39 + 1, 14 + 39 + 12, {{"б", 14 + 39}}},
        {"characters of two bytes on both sides",
         "Ломбіс",
         14 + 13 + 5,
         14 + 52 + 5,
         {{"омбі", 14 + 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label.SetCaption(c.caption);
        const TRect box = label.BoundsRect();
        testing::RecordingCanvas canvas;
        label.Paint(canvas, TRect{c.left, box.Top, c.right, box.Bottom}.Intersect(box));
        std::vector<Draw> draws;
        for (const CanvasOp& op : canvas.ops) {
            ASSERT_EQ(op.kind, CanvasOp::Text);
            EXPECT_EQ(op.at.Y, 32);
            draws.push_back({op.text, op.at.X});
        }
        EXPECT_EQ(draws, c.draws);
    }
}

}  // namespace
}  // namespace teklo::ui

namespace teklo::ui {
namespace {

// Two lines: the caption cut where the lines say, each line drawn whole in
// its own height, the box as wide as the wider line up to the width given
// (which cuts the ends there) and tall enough for both; back on one line
// once the cut goes.
TEST_F(LabelTest, TwoLinesDrawTheirPartsInTheirOwnHeightsInsideTheGivenWidth) {
    label.SetCaption("02:39:45 nachmittags");
    form.TakeInvalidRect();
    // "02:39:45" at 24 (13 wide), "nachmittags" at 12 (7 wide) below it.
    label.SetLines(TLabelLines{8, 9, 12, 29, 100});
    EXPECT_EQ(label.BoundsRect(), TRect::Bounds(14, 32, 100, 29 + 17));
    EXPECT_EQ(label.TextWidth(), 8 * 13);
    EXPECT_FALSE(form.InvalidRects().empty()) << "the new look is marked";
    testing::RecordingCanvas canvas;
    label.Paint(canvas, label.BoundsRect());
    const std::vector<CanvasOp> texts = canvas.Of(CanvasOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "02:39:45");
    EXPECT_EQ(texts[0].at, (TPoint{14, 32}));
    EXPECT_EQ(texts[1].text, "nachmittags");
    EXPECT_EQ(texts[1].at, (TPoint{14, 32 + 29}));
    for (const CanvasOp& text : texts) {
        EXPECT_EQ(text.rect, label.BoundsRect()) << "both are cut at the box";
    }

    // A new caption keeps the cut and marks the whole box.
    form.TakeInvalidRect();
    label.SetCaption("02:39:46 nachmittags");
    EXPECT_EQ(form.TakeInvalidRect(), label.BoundsRect());

    label.SetLines(std::nullopt);
    EXPECT_EQ(label.BoundsRect(), TRect::Bounds(14, 32, 20 * 13, 29));
}

}  // namespace
}  // namespace teklo::ui
