/*
 * Checks TWindowFrame, the border and caption bar drawn around a form's client area. The tests
 * cover its sizes at several screen densities, which part a window point hits, what it paints and
 * where, which input it acts on, and how it turns pointer motion into window positions during a
 * drag. Most tests build a FramedForm whose system colours carry their index in the red part, so a
 * painted colour names its scheme entry. Text measures by FakeMetrics, so a character of the bold
 * 11-pixel caption face at 96 pixels per inch is 6 pixels wide and a line is 16 tall. Input tests
 * reuse the clock's LayeredForm with a tooltip already up.
 */
#include "ui/window_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/form_input.h"
#include "tests/ui/ui_fakes.h"
#include "ui/hint_manager.h"
#include "ui/system_fonts.h"
#include "ui/virtual_scheduler.h"

namespace teklo::ui {
namespace {

using Kind = InputEvent::Kind;
using testing::CanvasOp;
using testing::RecordingCanvas;

// The clock's caption, a space and 39 dots, is wider than its bar in the
// fake metrics (6 pixels a character of the bold face at 96 pixels per
// inch); a caption of 20 characters fits.
const std::string kCaption = " " + std::string(39, '.');
// 20 characters of 6 pixels make 120, inside the 125 the bar leaves between its indents;
// kCaption's 40 make 240.
const std::string kFittingCaption = " " + std::string(19, '.');

// The clock's form in a scheme where every system colour is told apart by
// its red part, its index.
struct FramedForm : testing::FormFixture {
    FramedForm() {
        for (int i = 0; i < 32; ++i) {
            scheme.scheme[static_cast<std::size_t>(i)] = Rgb{static_cast<std::uint8_t>(i), 7, 7};
        }
        form.SetCaption(kFittingCaption);
        form.SetClientWidth(131);
        form.SetClientHeight(128);
    }
    // Rebuilds the colour the constructor stored at index, for comparing painted colours.
    static Rgb SchemeColor(int index) { return Rgb{static_cast<std::uint8_t>(index), 7, 7}; }

    testing::SchemeColors scheme;
    // This form, built on the index scheme, hides the fixture's own form, which is why the
    // constructor sets the client size again. It must follow scheme and precede frame, which wraps
    // it.
    TForm form{app, metrics, scheme, "Framed"};
    TWindowFrame frame{form};
};

TEST(WindowFrame, SizesScaleWithTheScreenAroundTheClientArea) {
    struct Case {
        int dpi;
        int clientWidth, clientHeight;
        int border, caption;
        TSize outer;
    };
    // The outer size is the client size plus a border on each side and the caption once. At 144
    // that gives 202 + 2·2 = 206 wide and 197 + 2·2 + 23 = 224 tall.
    const Case cases[] = {
        {96, 131, 128, 1, 15, {133, 145}},
        {120, 161, 158, 1, 19, {163, 179}},
        {144, 202, 197, 2, 23, {206, 224}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        FramedForm f;
        f.form.SetPixelsPerInch(c.dpi);
        f.form.SetClientWidth(c.clientWidth);
        f.form.SetClientHeight(c.clientHeight);
        EXPECT_EQ(f.frame.BorderWidth(), c.border);
        EXPECT_EQ(f.frame.CaptionHeight(), c.caption);
        EXPECT_EQ(f.frame.OuterSize(), c.outer);
        EXPECT_EQ(f.frame.ClientOffset(), (TPoint{c.border, c.border + c.caption}));
        EXPECT_EQ(f.frame.ClientBounds(),
                  TRect::Bounds(c.border, c.border + c.caption, c.clientWidth, c.clientHeight));
        // The bar spans the client width, inside the top border and above the client area.
        EXPECT_EQ(f.frame.CaptionRect(),
                  TRect::Bounds(c.border, c.border, c.clientWidth, c.caption));
    }
}

TEST(WindowFrame, HitTestTellsCaptionBorderAndClientApart) {
    FramedForm f;  // 133 x 145: a 1-pixel border, the caption rows 1 to 15
    struct Case {
        TPoint p;
        FramePart part;
    };
    // Columns 0 and 132 and rows 0 and 144 are border. The caption fills rows 1 to 15 between
    // them, and the client starts on row 16. Column 133 and row 145 already lie outside.
    const Case cases[] = {
        {{0, 0}, FramePart::Border},     {{132, 144}, FramePart::Border},
        {{0, 60}, FramePart::Border},    {{132, 8}, FramePart::Border},
        {{60, 144}, FramePart::Border},  {{1, 1}, FramePart::Caption},
        {{131, 15}, FramePart::Caption}, {{1, 16}, FramePart::Client},
        {{131, 143}, FramePart::Client}, {{66, 80}, FramePart::Client},
        {{133, 0}, FramePart::Outside},  {{-1, 5}, FramePart::Outside},
        {{10, 145}, FramePart::Outside},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.frame.HitTest(c.p), c.part) << c.p.X << "," << c.p.Y;
    }
}

// The colours of each state: the caption's fill and text, the frame's line.
struct PaintCase {
    const char* name;
    bool active;
    int fill, text;
};

class WindowFramePaintTest : public ::testing::TestWithParam<PaintCase> {};

TEST_P(WindowFramePaintTest, PaintsTheFrameAndTheCaptionInItsStateColours) {
    const PaintCase& c = GetParam();
    FramedForm f;
    f.form.Dispatch(InputEvent::Of(c.active ? Kind::Activated : Kind::Deactivated));
    RecordingCanvas canvas;
    f.frame.Paint(canvas, TRect::Bounds(0, 0, 133, 145));

    std::vector<CanvasOp> fills = canvas.Of(CanvasOp::Fill);
    // Four border edges come first, then the caption bar. The top and bottom edges span the full
    // width, and the sides only the 143 rows between them.
    ASSERT_EQ(fills.size(), 5u);
    const std::vector<TRect> edges{TRect::Bounds(0, 0, 133, 1), TRect::Bounds(0, 144, 133, 1),
                                   TRect::Bounds(0, 1, 1, 143), TRect::Bounds(132, 1, 1, 143)};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(fills[i].rect, edges[i]);
        // Scheme index 6 draws the frame line in both states.
        EXPECT_EQ(fills[i].color, FramedForm::SchemeColor(6));
    }
    EXPECT_EQ(fills[4].rect, TRect::Bounds(1, 1, 131, 15));
    EXPECT_EQ(fills[4].color, FramedForm::SchemeColor(c.fill));

    // The caption text, indented 3 pixels and centred on the bar's rows
    // (a line of 16 in a bar of 15 starts on its first row), clipped to the
    // bar short of its indent on the right. No icon, no buttons.
    const std::vector<CanvasOp> texts = canvas.Of(CanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, kFittingCaption);
    EXPECT_EQ(texts[0].at, (TPoint{4, 1}));
    EXPECT_EQ(texts[0].color, FramedForm::SchemeColor(c.text));
    // Right 129 is the bar's right edge 132 less the indent of 3; bottom 16 is one past the bar's
    // last row.
    EXPECT_EQ(texts[0].rect, (TRect{1, 1, 129, 16}));
    EXPECT_TRUE(canvas.Of(CanvasOp::Picture).empty());
}

INSTANTIATE_TEST_SUITE_P(States, WindowFramePaintTest,
                         ::testing::Values(PaintCase{"Active", true, 2, 9},
                                           PaintCase{"Inactive", false, 3, 19}),
                         [](const ::testing::TestParamInfo<PaintCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(WindowFrame, PaintsOnlyWhereTheAreaMeetsTheFrame) {
    FramedForm f;
    RecordingCanvas inside;
    f.frame.Paint(inside, TRect::Bounds(1, 16, 131, 128));
    // The client rectangle meets neither the border nor the bar, so nothing is drawn.
    EXPECT_TRUE(inside.ops.empty()) << "the client area belongs to the form";

    RecordingCanvas part;
    // The area covers columns 100 to 109 of rows 0 to 7. It meets the top edge and the top of the
    // bar but neither side, and each fill is cut to the area.
    f.frame.Paint(part, TRect::Bounds(100, 0, 10, 8));
    const std::vector<CanvasOp> fills = part.Of(CanvasOp::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].rect, TRect::Bounds(100, 0, 10, 1));
    EXPECT_EQ(fills[1].rect, TRect::Bounds(100, 1, 10, 7));
    const std::vector<CanvasOp> texts = part.Of(CanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The text's clip is cut to the area too, although the text itself starts far to its left.
    EXPECT_EQ(texts[0].rect, TRect::Bounds(100, 1, 10, 7));
}

// A caption wider than the room in its bar (125 pixels between the
// indents) keeps its face and has its characters drawn one by one, each at
// its place scaled to the room: all 40 stand whole inside the bar's clip.
TEST(WindowFrame, ACaptionWiderThanItsBarDrawsEveryCharacterWholeInsideIt) {
    FramedForm f;
    f.form.SetCaption(kCaption);
    RecordingCanvas canvas;
    f.frame.Paint(canvas, TRect::Bounds(0, 0, 133, 145));
    const std::vector<CanvasOp> texts = canvas.Of(CanvasOp::Text);
    // kCaption is all ASCII, so its byte count equals its 40 characters, one text op each.
    ASSERT_EQ(texts.size(), kCaption.size());
    const int advance = 6;
    EXPECT_EQ(texts.front().at, (TPoint{4, 1}));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].text, kCaption.substr(i, 1));
        EXPECT_EQ(texts[i].rect, (TRect{1, 1, 129, 16}));
        // Each character's 6-pixel advance ends inside the clip, so none is cut.
        EXPECT_LE(texts[i].at.X + advance, texts[i].rect.Right);
        if (i > 0) {
            // Places only grow, keeping the caption's order on screen.
            EXPECT_GT(texts[i].at.X, texts[i - 1].at.X);
        }
    }
}

TEST(WindowFrame, TheCaptionIsBoldLiberationSansScaledWithTheScreen) {
    const TFont at96 = CaptionFont(96);
    EXPECT_EQ(at96.Name, "Liberation Sans");
    EXPECT_EQ(at96.Height, 11);
    EXPECT_TRUE(at96.Bold);
    EXPECT_EQ(CaptionFont(144).Height, 17);

    // The bold face's characters are one pixel wider in the fake metrics:
    // at 144 pixels per inch the 17-pixel face lays tab stops 9 apart.
    FramedForm f;
    f.form.SetPixelsPerInch(144);
    f.form.SetCaption("a\tb");
    RecordingCanvas canvas;
    f.frame.Paint(canvas, TRect::Bounds(0, 0, 300, 300));
    const std::vector<CanvasOp> texts = canvas.Of(CanvasOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    const int indent = 5;  // 3 at 96
    // The tab splits the caption into two runs: 'a' at the text's start and 'b' at the next tab
    // stop, 8 characters of 9 pixels on.
    EXPECT_EQ(texts[1].at.X - texts[0].at.X, 8 * 9);
    // x is border 2 plus indent 5. The 22-pixel line (17 + 5) in the 23-pixel bar starts (23 − 22)
    // / 2 = 0 rows down, on the bar's first row 2.
    EXPECT_EQ(texts[0].at, (TPoint{2 + indent, 2 + (23 - 22) / 2}));
}

TEST(WindowFrame, TheCaptionColoursHaveTheirStandardValues) {
    const StandardSystemColors standard;
    struct Case {
        TColor color;
        Rgb rgb;
    };
    const Case cases[] = {{clActiveCaption, {153, 180, 209}},
                          {clInactiveCaption, {191, 205, 219}},
                          {clCaptionText, {0, 0, 0}},
                          {clInactiveCaptionText, {0, 0, 0}},
                          {clWindowFrame, {100, 100, 100}}};
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveTextColor(c.color, standard), c.rgb) << (c.color & 0xFF);
    }
}

struct InputCase {
    const char* name;
    InputEvent event;
    bool withdraws;
    FrameCommand command;
};

class WindowFrameInputTest : public ::testing::TestWithParam<InputCase>,
                             protected testing::LayeredForm {
  protected:
    // Resting the pointer for the first 2000 virtual milliseconds brings up one tooltip, which
    // each case starts from.
    WindowFrameInputTest() {
        form.SetShowHint(true);
        hints.SetActive(true);
        testing::Move(form, {60, 100});
        scheduler.AdvanceTo(2000);
    }
    // Declared after the bases, so it wraps LayeredForm's form once that form has its layers.
    TWindowFrame frame{form};
};

TEST_P(WindowFrameInputTest, OnlyACaptionPressMovesAndOnlyTheFrameEndsATooltip) {
    const InputCase& c = GetParam();
    ASSERT_EQ(tooltip.shown.size(), 1u);
    const int hiddenBefore = tooltip.hidden;
    EXPECT_EQ(frame.Dispatch(c.event), c.command);
    // withdraws tells whether the hint window's hide count rose during this one dispatch.
    EXPECT_EQ(tooltip.hidden > hiddenBefore, c.withdraws);
}

InputEvent Pointer(Kind kind, TPoint p) {
    // The second point is the first shifted by (37, 416), the window origin the drag test also
    // uses.
    return InputEvent::Pointer(kind, p, {p.X + 37, p.Y + 416});
}
InputEvent Press(TMouseButton button, TPoint p) {
    return InputEvent::Button(Kind::ButtonDown, button, p, {p.X + 37, p.Y + 416});
}

// Motion or entry on the caption or border hides the tooltip, while motion over the client leaves
// it. Presses hide nothing, and only a left press on the caption starts a move.
INSTANTIATE_TEST_SUITE_P(
    Events, WindowFrameInputTest,
    ::testing::Values(
        InputCase{"MotionOnCaption", Pointer(Kind::Motion, {40, 8}), true, FrameCommand::Nothing},
        InputCase{"MotionOnBorder", Pointer(Kind::Motion, {0, 80}), true, FrameCommand::Nothing},
        InputCase{"EnterOnBorder", Pointer(Kind::Enter, {132, 144}), true, FrameCommand::Nothing},
        InputCase{"MotionOverClient", Pointer(Kind::Motion, {60, 80}), false,
                  FrameCommand::Nothing},
        InputCase{"LeftOnCaption", Press(TMouseButton::mbLeft, {40, 8}), false,
                  FrameCommand::BeginMove},
        InputCase{"LeftOnBorder", Press(TMouseButton::mbLeft, {0, 8}), false,
                  FrameCommand::Nothing},
        InputCase{"RightOnCaption", Press(TMouseButton::mbRight, {40, 8}), false,
                  FrameCommand::Nothing},
        InputCase{"MiddleOnCaption", Press(TMouseButton::mbMiddle, {40, 8}), false,
                  FrameCommand::Nothing}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(WindowFrame, IgnoresInputWhileAModalBoxIsUp) {
    FramedForm f;
    f.errors.staysOpen = true;
    // With staysOpen the error box stays up after ReportError, so the frame ignores the press
    // until Close.
    f.app.ReportError("broken");
    EXPECT_EQ(f.frame.Dispatch(Press(TMouseButton::mbLeft, {40, 8})), FrameCommand::Nothing);
    f.errors.Close();
    EXPECT_EQ(f.frame.Dispatch(Press(TMouseButton::mbLeft, {40, 8})), FrameCommand::BeginMove);
}

TEST(WindowFrame, ADragMovesTheWindowByThePointersWayUntilItEnds) {
    FramedForm f;
    // Outside a drag DragTo yields nothing, before BeginDrag as after EndDrag.
    EXPECT_EQ(f.frame.DragTo({200, 200}), std::nullopt);
    f.frame.BeginDrag({80, 424}, {37, 416});
    EXPECT_TRUE(f.frame.Dragging());
    EXPECT_EQ(f.frame.DragTo({80, 424}), (TPoint{37, 416}));
    // The window origin moves by the pointer's way since the drag began. (230, 324) is 150 right
    // of and 100 above (80, 424), giving (37 + 150, 416 − 100) = (187, 316).
    EXPECT_EQ(f.frame.DragTo({230, 324}), (TPoint{187, 316}));
    // Origins may go negative: (10, 400) gives (37 − 70, 416 − 24) = (−33, 392).
    EXPECT_EQ(f.frame.DragTo({10, 400}), (TPoint{-33, 392}));
    f.frame.EndDrag();
    EXPECT_FALSE(f.frame.Dragging());
    EXPECT_EQ(f.frame.DragTo({230, 324}), std::nullopt);
}

}  // namespace
}  // namespace teklo::ui
