#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "tests/rendering/rendered_window.h"
#include "ui/window_frame.h"

namespace teklo::testing {
namespace {

// How much a pixel differs from the bar's own colour, over the three
// channels.
int InkOf(const Rgb& p, const Rgb& bar) {
    return std::abs(p.r - bar.r) + std::abs(p.g - bar.g) + std::abs(p.b - bar.b);
}

// The caption's dots as they stand in the bar: for each, the ink it holds
// (its pixels' difference from the bar, summed), found as runs of columns
// that hold ink, told apart where a column holds less than a quarter of
// the inkiest one.
std::vector<int> DotInks(const art::RgbImage& shot, const ui::TRect& bar) {
    const Rgb background = shot.At(bar.Left, bar.Top);
    std::vector<int> columns;
    for (int x = bar.Left; x < bar.Right; ++x) {
        int ink = 0;
        for (int y = bar.Top; y < bar.Bottom; ++y) {
            ink += InkOf(shot.At(x, y), background);
        }
        columns.push_back(ink);
    }
    const int strongest = *std::max_element(columns.begin(), columns.end());
    std::vector<int> dots;
    bool inDot = false;
    for (const int ink : columns) {
        const bool inky = ink * 4 > strongest;
        if (inky && !inDot) {
            dots.push_back(0);
        }
        if (inky) {
            dots.back() += ink;
        }
        inDot = inky;
    }
    return dots;
}

class CaptionRendering : public ::testing::TestWithParam<int> {};

// The caption, a space and 39 full stops, shows every dot whole at every
// resolution: 39 dots of about the same ink, the last as full as the
// first. Where the face's rounded size made the text wider than the bar,
// the last dots were cut (37 whole and a sliver at 120 pixels per inch).
TEST_P(CaptionRendering, ShowsAllItsDotsWhole) {
    RenderedWindow window(24, GetParam());
    const art::RgbImage shot = window.CaptureWindow();
    ASSERT_FALSE(shot.pixels.empty()) << "the window could not be read back";
    const ui::TWindowFrame frame(window.Form());
    const ui::TRect bar = frame.CaptionRect();
    const std::vector<int> dots = DotInks(shot, bar);
    ASSERT_EQ(dots.size(), 39u);
    const auto [least, most] = std::minmax_element(dots.begin(), dots.end());
    EXPECT_GT(*least * 10, *most * 7) << "least " << *least << ", most " << *most;
    EXPECT_GT(dots.back() * 10, dots.front() * 8)
        << "last " << dots.back() << ", first " << dots.front();
}

INSTANTIATE_TEST_SUITE_P(Resolutions, CaptionRendering, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "ppi";
                         });

}  // namespace
}  // namespace teklo::testing
