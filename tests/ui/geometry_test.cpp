/*
 * Checks the rectangle and text-layout helpers: half-open edges, intersection, union and offset of
 * `TRect`, the pieces that `ForEachPieceOutside` cuts from an area around a hole, and the runs
 * that `ForEachTabRun` lays out between tab stops. The piece cases are verified pixel by pixel.
 * The tab cases use the fake metrics, where a 12-high font gives 6 pixels per character and stops
 * every 48.
 */
#include "ui/geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/ui/ui_fakes.h"
#include "ui/text_metrics.h"

namespace teklo::ui {
namespace {

TEST(RectTest, RightAndBottomEdgesLieOutside) {
    // `Bounds` takes a position and a size: 108 + 16 = 124 and 2 + 16 = 18 become the right and
    // bottom edges, which lie outside the rectangle.
    const TRect r = TRect::Bounds(108, 2, 16, 16);
    EXPECT_EQ(r, (TRect{108, 2, 124, 18}));
    EXPECT_TRUE(r.Contains(TPoint{108, 2}));
    EXPECT_TRUE(r.Contains(TPoint{123, 17}));
    EXPECT_FALSE(r.Contains(TPoint{124, 17}));
    EXPECT_FALSE(r.Contains(TPoint{123, 18}));
    EXPECT_FALSE(r.Contains(TPoint{107, 2}));
    // Zero width makes the rectangle empty, and an empty rectangle contains no point, not even its
    // own corner.
    EXPECT_TRUE((TRect{0, 0, 0, 5}).IsEmpty());
    EXPECT_FALSE((TRect{0, 0, 0, 5}).Contains(TPoint{0, 0}));
}

TEST(RectTest, IntersectUnionAndOffset) {
    const TRect a{0, 0, 128, 128};
    const TRect b{108, 2, 140, 18};
    EXPECT_EQ(a.Intersect(b), (TRect{108, 2, 128, 18}));
    // Touching edges share no pixel.
    EXPECT_TRUE(a.Intersect(TRect{128, 0, 131, 128}).IsEmpty());
    // An intersection with no shared pixel is the default rectangle, not just any empty rectangle.
    EXPECT_EQ(a.Intersect(TRect{128, 0, 131, 128}), TRect{});
    EXPECT_EQ(a.Union(b), (TRect{0, 0, 140, 128}));
    // An empty rectangle adds nothing, wherever it lies.
    EXPECT_EQ(b.Union(TRect{-50, -50, -50, 0}), b);
    EXPECT_EQ(TRect{}.Union(b), b);
    EXPECT_EQ(b.Offset(-8, 3), (TRect{100, 5, 132, 21}));
    // A rectangle contains itself, but not {108, 2, 140, 18}, which runs past its right edge.
    EXPECT_TRUE(a.Contains(TRect{0, 0, 128, 128}));
    EXPECT_FALSE(a.Contains(b));
}

struct CutCase {
    const char* name;
    TRect area;
    TRect hole;
};

// A failing case is printed by its name.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class PiecesOutsideTest : public ::testing::TestWithParam<CutCase> {};

// Every pixel of the area outside the hole lies in exactly one piece, and
// no pixel of the hole or outside the area lies in any.
TEST_P(PiecesOutsideTest, PiecesTileTheAreaLessTheHole) {
    const CutCase& c = GetParam();
    std::vector<TRect> pieces;
    ForEachPieceOutside(c.area, c.hole, [&](const TRect& p) { pieces.push_back(p); });
    for (const TRect& p : pieces) {
        // No piece may be empty, so callers never receive a rectangle with nothing to paint.
        EXPECT_FALSE(p.IsEmpty());
    }
    for (int y = -2; y < 140; ++y) {
        for (int x = -2; x < 140; ++x) {
            const TPoint pixel{x, y};
            int covering = 0;
            for (const TRect& p : pieces) {
                covering += p.Contains(pixel) ? 1 : 0;
            }
            const int expected = c.area.Contains(pixel) && !c.hole.Contains(pixel) ? 1 : 0;
            ASSERT_EQ(covering, expected) << x << "," << y;
        }
    }
}

// A hole that covers the area, and an empty area, must yield no piece at all. A disjoint hole must
// leave the area whole.
INSTANTIATE_TEST_SUITE_P(
    Cuts, PiecesOutsideTest,
    ::testing::Values(CutCase{"HoleInside", {0, 0, 131, 128}, {108, 2, 124, 18}},
                      CutCase{"HoleCoversAll", {10, 10, 20, 20}, {0, 0, 128, 128}},
                      CutCase{"Disjoint", {128, 0, 131, 128}, {0, 0, 128, 128}},
                      CutCase{"HoleOverTheTopEdge", {0, 0, 131, 128}, {0, -5, 128, 119}},
                      CutCase{"HoleOverTheRightEdge", {100, 0, 131, 128}, {125, 10, 140, 20}},
                      CutCase{"EmptyArea", {5, 5, 5, 9}, {0, 0, 3, 3}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

struct TabCase {
    const char* name;
    const char* text;
    int width;  // pixels, average character 6, tab stops every 48
    std::vector<std::pair<int, std::string>> runs;
};

// A failing case is printed by its name.
void PrintTo(const TabCase& c, std::ostream* out) {
    *out << c.name;
}

class TabRunTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabRunTest, RunsStartAtTheirTabStops) {
    const TabCase& c = GetParam();
    const testing::FakeMetrics metrics;
    TFont font;
    font.Height = 12;
    std::vector<std::pair<int, std::string>> runs;
    // The callback gets each non-empty run with its starting x. The returned width includes
    // trailing tabs, and `TextWidth` must agree with it.
    const int width = ForEachTabRun(c.text, font, metrics, [&](int x, std::string_view run) {
        runs.emplace_back(x, std::string(run));
    });
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(TextWidth(c.text, font, metrics), c.width);
}

// "abcdefgh" is 8 × 6 = 48, which ends exactly on the first stop, so its tab moves on to 96 and
// "x" ends at 102. In "\tЯ\t" the trailing tab moves the width from 54 to 96 without adding a run.
INSTANTIATE_TEST_SUITE_P(
    Texts, TabRunTest,
    ::testing::Values(TabCase{"NoTab", "23:59:59", 48, {{0, "23:59:59"}}},
                      TabCase{"Empty", "", 0, {}},
                      TabCase{"TabAfterText", "abc\tde", 60, {{0, "abc"}, {48, "de"}}},
                      // A run that ends on a stop moves on to the next one.
                      TabCase{"TabRightAtAStop", "abcdefgh\tx", 102, {{0, "abcdefgh"}, {96, "x"}}},
                      TabCase{"LeadingAndTrailingTabs", "\tЯ\t", 96, {{48, "Я"}}},
                      TabCase{"TwoTabs", "a\t\tb", 102, {{0, "a"}, {96, "b"}}}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teklo::ui
