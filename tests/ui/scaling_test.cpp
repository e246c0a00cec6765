/*
 * Checks ScaleToScreen on the LayeredForm fixture: a form with two skin controls, a close button
 * and two labels. Given the screen's pixels per inch and the measured height of "0" in the window
 * font, the expected values resize the client area, bounds and fonts by the measured height over
 * 13, the 96-pixel height, and leave the form's position alone. The call returns whether anything
 * changed, so a repeat with the same figures returns false.
 */
#include "ui/scaling.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/ui/ui_fakes.h"

namespace teklo::ui {
namespace {

// One screen resolution, with everything the form should measure after scaling to it.
struct ResolutionCase {
    const char* name;
    int pixelsPerInch;
    int textHeight;  // pixels of "0" in the window font at that resolution
    int windowFontHeight;
    TSize client;
    TRect skin;
    TRect close;  // sizes itself to its 16 x 16 picture
    TPoint timeAt;
    int timeFontHeight;
    TPoint menuAt;
    int menuFontHeight;
};

// Makes a failing case print by its name.
void PrintTo(const ResolutionCase& c, std::ostream* out) {
    *out << c.name;
}

class ScalingTest : public ::testing::TestWithParam<ResolutionCase>,
                    protected testing::LayeredForm {
  protected:
    ScalingTest() {
        // A position away from 0 shows that scaling leaves Left and Top as they were.
        form.SetLeft(37);
        form.SetTop(416);
    }
};

TEST_P(ScalingTest, ScalesClientSizeEdgesAndFontsButNotThePosition) {
    const ResolutionCase& c = GetParam();
    // The window font's 4 points come out as 4, 5 and 6 pixels at 96, 120 and 144 pixels per inch.
    EXPECT_EQ(ScreenFontHeight(4, c.pixelsPerInch), c.windowFontHeight);
    // Only a measured height of 13 leaves the design as it was, so only then is false expected.
    EXPECT_EQ(ScaleToScreen(form, c.pixelsPerInch, c.textHeight), c.textHeight != 13);

    EXPECT_EQ(form.PixelsPerInch(), c.pixelsPerInch);
    // Sizes follow the measured height over 13, rounded. At 120 the height 16 turns the client 131
    // by 128 into 161 by 158, since 131×16/13 ≈ 161.2 and 128×16/13 ≈ 157.5.
    EXPECT_EQ((TSize{form.ClientWidth(), form.ClientHeight()}), c.client);
    EXPECT_EQ(form.Left(), 37);
    EXPECT_EQ(form.Top(), 416);
    EXPECT_EQ(skin1.BoundsRect(), c.skin);
    EXPECT_EQ(skin2.BoundsRect(), c.skin);
    // The close button's left edge moves from 108 to 133 and 166, while its width stays 16.
    EXPECT_EQ(close.BoundsRect(), c.close);
    EXPECT_EQ(time.BoundsRect().TopLeft(), c.timeAt);
    // Fonts scale the same way: 24×16/13 ≈ 29.5 gives 30 at 120, and 24×20/13 ≈ 36.9 gives 37 at
    // 144.
    EXPECT_EQ(time.Font().Height, c.timeFontHeight);
    EXPECT_EQ(menu.BoundsRect().TopLeft(), c.menuAt);
    EXPECT_EQ(menu.Font().Height, c.menuFontHeight);
    // The labels are measured again in their scaled fonts.
    EXPECT_EQ(time.Height(), c.timeFontHeight + 5);
    // At 96, the menu font of 8 gives a width of 4×(8/2+1) = 20, and the time label's height is
    // 24+5 = 29.
    EXPECT_EQ(menu.Width(), 4 * (c.menuFontHeight / 2 + 1));

    // Once fitted, a second call changes nothing.
    const TRect skinBefore = skin1.BoundsRect();
    EXPECT_FALSE(ScaleToScreen(form, c.pixelsPerInch, c.textHeight));
    EXPECT_EQ(skin1.BoundsRect(), skinBefore);

    // Points set later convert at the screen's resolution, unscaled.
    time.SetFontSize(18);
    EXPECT_EQ(time.Font().Height, PointsToPixels(18, c.pixelsPerInch));
}

// Rows for 96, 120 and 144 pixels per inch; the 96 row is the unscaled design.
INSTANTIATE_TEST_SUITE_P(Screens, ScalingTest,
                         ::testing::Values(ResolutionCase{"At96",
                                                          96,
                                                          13,
                                                          4,
                                                          {131, 128},
                                                          {0, 0, 128, 128},
                                                          {108, 2, 124, 18},
                                                          {14, 32},
                                                          24,
                                                          {3, 2},
                                                          8},
                                           ResolutionCase{"At120",
                                                          120,
                                                          16,
                                                          5,
                                                          {161, 158},
                                                          {0, 0, 158, 158},
                                                          {133, 2, 149, 18},
                                                          {17, 39},
                                                          30,
                                                          {4, 2},
                                                          10},
                                           ResolutionCase{"At144",
                                                          144,
                                                          20,
                                                          6,
                                                          {202, 197},
                                                          {0, 0, 197, 197},
                                                          {166, 3, 182, 19},
                                                          {22, 49},
                                                          37,
                                                          {5, 3},
                                                          12}),
                         [](const ::testing::TestParamInfo<ResolutionCase>& info) {
                             return std::string(info.param.name);
                         });

// At 120 the skin control grows to 158 by 158, but the rect from 140 to 150 lies beyond its
// picture. The control is therefore not opaque, and painting there draws one background fill of
// exactly that rect plus the picture at the control's corner.
TEST(ScalingEdgeTest, AnEnlargedPictureControlShowsTheBackgroundBeyondItsPicture) {
    testing::LayeredForm layers;
    ScaleToScreen(layers.form, 120, 16);
    EXPECT_FALSE(layers.skin1.IsOpaque());
    testing::RecordingCanvas canvas;
    layers.form.Paint(canvas, {140, 140, 150, 150});
    ASSERT_EQ(canvas.Of(testing::CanvasOp::Fill).size(), 1u);
    EXPECT_EQ(canvas.Of(testing::CanvasOp::Fill)[0].rect, (TRect{140, 140, 150, 150}));
    ASSERT_EQ(canvas.Of(testing::CanvasOp::Picture).size(), 1u);
    EXPECT_EQ(canvas.Of(testing::CanvasOp::Picture)[0].at, (TPoint{0, 0}));
}

// A zero or negative height gives no ratio to scale by. Both calls return false, and the form
// keeps its 96-pixel layout: 131 wide, with 128-pixel skins.
TEST(ScalingEdgeTest, ANonsenseMeasurementScalesNothing) {
    testing::LayeredForm layers;
    EXPECT_FALSE(ScaleToScreen(layers.form, 120, 0));
    EXPECT_FALSE(ScaleToScreen(layers.form, 120, -3));
    EXPECT_EQ(layers.form.ClientWidth(), 131);
    EXPECT_EQ(layers.skin1.BoundsRect(), (TRect{0, 0, 128, 128}));
}

}  // namespace
}  // namespace teklo::ui
