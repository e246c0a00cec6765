/*
 * Tests TImage on a form from the shared fixture: its size, its opacity, how it paints and which
 * areas it marks for repainting. With auto-size on, a picture with pixels sets the control's size
 * and leaves its top-left where it was. An empty picture hands the size back to the layout. The
 * image is opaque only when its picture covers the whole control. Painting draws the picture at
 * the control's top-left with the clip it was given. Changing the picture marks both the old and
 * the new rectangle.
 */
#include "ui/image.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "tests/ui/ui_fakes.h"

namespace teklo::ui {
namespace {

using testing::FakePicture;

class ImageTest : public ::testing::Test, protected testing::FormFixture {
  protected:
    // gtest builds a new fixture for each test, so each test starts with its own form and image.
    TImage& image = form.Add<TImage>("Image11");
};

TEST_F(ImageTest, AutoSizeTakesThePictureSizeAndKeepsTheTopLeft) {
    image.SetAutoSize(true);
    image.SetBounds(108, 2, 20, 20);
    EXPECT_EQ(image.BoundsRect(), TRect::Bounds(108, 2, 20, 20));  // no picture yet
    image.SetPicture(std::make_unique<FakePicture>(16, 16));
    // A 16x16 picture replaces the 20x20 size that was asked for, and the corner at 108,2 stays.
    EXPECT_EQ(image.BoundsRect(), TRect::Bounds(108, 2, 16, 16));
    // Every later size asked for yields the picture's again; moves are kept.
    image.SetBounds(100, 5, 40, 3);
    EXPECT_EQ(image.BoundsRect(), TRect::Bounds(100, 5, 16, 16));
    image.SetWidth(128);
    EXPECT_EQ(image.Width(), 16);
    // An empty picture leaves the size to the layout.
    image.SetPicture(std::make_unique<FakePicture>(0, 0));
    image.SetBounds(100, 5, 40, 3);
    EXPECT_EQ(image.BoundsRect(), TRect::Bounds(100, 5, 40, 3));
}

TEST_F(ImageTest, WithoutAutoSizeTheLayoutSizeStays) {
    image.SetBounds(0, 0, 128, 128);
    image.SetPicture(std::make_unique<FakePicture>(128, 119));
    EXPECT_EQ(image.BoundsRect(), (TRect{0, 0, 128, 128}));
}

struct CoverCase {
    const char* name;
    int pictureWidth;   // pixels; 0 with height 0 is an empty picture
    int pictureHeight;  // pixels
    bool opaque;
};

// A failing case is printed by its name.
void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.name;
}

// Deriving from ImageTest lets the parameterised test use the same fixture `image`.
class ImageCoverTest : public ImageTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(ImageCoverTest, OpaqueOnlyWhereThePictureCoversTheControl) {
    const CoverCase& c = GetParam();
    image.SetBounds(0, 0, 128, 128);
    image.SetPicture(std::make_unique<FakePicture>(c.pictureWidth, c.pictureHeight));
    EXPECT_EQ(image.IsOpaque(), c.opaque);
}

// A 128x119 picture leaves 9 rows of the 128x128 control uncovered, so the image is not opaque. A
// 160x130 picture covers the whole control, so it is.
INSTANTIATE_TEST_SUITE_P(Pictures, ImageCoverTest,
                         ::testing::Values(CoverCase{"Exact", 128, 128, true},
                                           CoverCase{"NineRowsShort", 128, 119, false},
                                           CoverCase{"ThreeColumnsShort", 125, 128, false},
                                           CoverCase{"Larger", 160, 130, true},
                                           CoverCase{"Empty", 0, 0, false}),
                         [](const ::testing::TestParamInfo<CoverCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ImageTest, NoPictureIsNotOpaqueAndDrawsNothing) {
    image.SetBounds(0, 0, 128, 128);
    EXPECT_FALSE(image.IsOpaque());
    testing::RecordingCanvas canvas;
    image.Paint(canvas, image.BoundsRect());
    EXPECT_TRUE(canvas.ops.empty());
}

TEST_F(ImageTest, DrawsThePictureAtTheTopLeftWithTheClipGiven) {
    image.SetBounds(20, 10, 40, 40);
    auto owned = std::make_unique<FakePicture>(64, 64);
    const FakePicture* picture = owned.get();
    image.SetPicture(std::move(owned));
    testing::RecordingCanvas canvas;
    // The clip reaches past the 40x40 control, and the 64x64 picture is larger still. Both are
    // passed to the canvas unchanged, with the picture placed at 20,10.
    image.Paint(canvas, {30, 10, 60, 25});
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].picture, picture);
    EXPECT_EQ(canvas.ops[0].at, (TPoint{20, 10}));
    EXPECT_EQ(canvas.ops[0].rect, (TRect{30, 10, 60, 25}));
}

TEST_F(ImageTest, ANewPictureMarksTheOldAndTheNewRectangle) {
    image.SetAutoSize(true);
    image.SetBounds(108, 2, 20, 20);
    // This clears the marks left by SetBounds, so only the picture change is counted.
    form.TakeInvalidRect();
    image.SetPicture(std::make_unique<FakePicture>(16, 16));
    EXPECT_EQ(form.InvalidRects(),
              (std::vector<TRect>{TRect::Bounds(108, 2, 20, 20), TRect::Bounds(108, 2, 16, 16)}));
    form.TakeInvalidRect();
    // The size stays 16x16 once the picture is gone. The second null changes nothing, so only one
    // rectangle is marked.
    image.SetPicture(nullptr);
    image.SetPicture(nullptr);
    EXPECT_EQ(form.InvalidRects(), (std::vector<TRect>{TRect::Bounds(108, 2, 16, 16)}));
}

}  // namespace
}  // namespace teklo::ui
