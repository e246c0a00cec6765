/*
 * Checks form painting: the background is filled only where no opaque picture covers it, visible
 * controls are drawn in creation order clipped to the area, and picture decode errors are reported
 * after the paint. It also checks when JPEGs are decoded, how invalid marks are clipped,
 * deduplicated and merged into paint areas, and what makes a paint key change or fail to form.
 * `FillCounts` and `ExpectBackgroundExactly` turn the fills a `RecordingCanvas` saw into a
 * per-pixel count over the client area. Most tests run on the `LayeredForm` fixture, whose client
 * area is 131 by 128.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "art/jpeg_markers.h"
#include "tests/art/jpeg_fixture.h"
#include "tests/ui/ui_fakes.h"
#include "ui/exceptions.h"
#include "ui/form.h"
#include "ui/jpeg_graphic.h"

namespace teklo::ui {
namespace {

using testing::CanvasOp;
using testing::FakePicture;

// How often each client pixel was filled with the background.
std::vector<int> FillCounts(const testing::RecordingCanvas& canvas, const TRect& client) {
    // There is one counter per client pixel, at index y * width + x. For the 131 by 128 client
    // that is 16768 entries.
    std::vector<int> counts(static_cast<std::size_t>(client.Width() * client.Height()));
    for (const CanvasOp& op : canvas.Of(CanvasOp::Fill)) {
        for (int y = op.rect.Top; y < op.rect.Bottom; ++y) {
            for (int x = op.rect.Left; x < op.rect.Right; ++x) {
                // `at` throws for a fill that reaches outside the client area, including negative
                // coordinates that wrap when cast to size_t, so such a fill fails the test instead
                // of silently counting a wrong pixel.
                ++counts.at(static_cast<std::size_t>(y * client.Width() + x));
            }
        }
    }
    return counts;
}

// Each pixel of `expected` filled once, every other pixel not at all.
void ExpectBackgroundExactly(const testing::RecordingCanvas& canvas, const TRect& client,
                             const std::vector<TRect>& expected) {
    const std::vector<int> counts = FillCounts(canvas, client);
    for (int y = 0; y < client.Height(); ++y) {
        for (int x = 0; x < client.Width(); ++x) {
            // The expected count sums over the expected rectangles, so two overlapping expected
            // rectangles would demand a double fill there.
            int want = 0;
            for (const TRect& r : expected) {
                want += r.Contains(TPoint{x, y}) ? 1 : 0;
            }
            // ASSERT stops at the first wrong pixel and prints its coordinates, rather than
            // flooding the output with one failure per pixel.
            ASSERT_EQ(counts[static_cast<std::size_t>(y * client.Width() + x)], want)
                << x << "," << y;
        }
    }
}

class FormPaintTest : public ::testing::Test, protected testing::LayeredForm {};

TEST_F(FormPaintTest, BackgroundOnlyBesideOpaquePicturesThenVisibleControlsInCreationOrder) {
    testing::RecordingCanvas canvas;
    form.Paint(canvas, form.ClientRect());

    // The full-size picture covers {0, 0, 128, 128}, so only the 3-pixel strip beside it gets the
    // background.
    ExpectBackgroundExactly(canvas, form.ClientRect(), {{128, 0, 131, 128}});
    for (const CanvasOp& op : canvas.Of(CanvasOp::Fill)) {
        EXPECT_EQ(op.color, (Rgb{255, 255, 255}));
    }
    // The fills come first, then one draw per visible control, bottom up.
    std::vector<std::string> draws;
    // Becomes true at the first non-fill operation. A fill after that point means the background
    // was painted over a control already drawn.
    bool fillsDone = false;
    for (const CanvasOp& op : canvas.ops) {
        if (op.kind == CanvasOp::Fill) {
            EXPECT_FALSE(fillsDone) << "background painted over a control";
            continue;
        }
        fillsDone = true;
        // Pictures are named by comparing pointers with each picture control's current picture.
        // Text operations contribute their text.
        draws.push_back(op.kind == CanvasOp::Picture
                            ? (op.picture == skin1.Picture()   ? "Image1"
                               : op.picture == close.Picture() ? "Image11"
                                                               : "other picture")
                            : op.text);
    }
    // Creation order, bottom to top: the full-size picture, the time label, the close picture, the
    // small label.
    EXPECT_EQ(draws, (std::vector<std::string>{"Image1", "Ломбіс", "Image11", "Меню"}));
    for (const CanvasOp& op : canvas.ops) {
        if (op.kind == CanvasOp::Picture && op.picture == close.Picture()) {
            EXPECT_EQ(op.rect, close.BoundsRect());
        }
    }
}

// The second skin's picture falls short of its control, so it counts as no cover. The background
// is then filled over the whole client area except the close picture's rectangle {108, 2, 124,
// 18}, split into the pieces below.
TEST_F(FormPaintTest, APictureShortOfItsControlShowsTheBackgroundBeyondIt) {
    skin1.SetVisible(false);
    skin2.SetVisible(true);
    testing::RecordingCanvas canvas;
    form.Paint(canvas, form.ClientRect());
    // The close picture covers its rectangle and is left out as well.
    ExpectBackgroundExactly(canvas, form.ClientRect(),
                            {{128, 0, 131, 128},
                             {0, 119, 128, 128},
                             {0, 0, 108, 119},
                             {124, 0, 128, 119},
                             {108, 0, 124, 2},
                             {108, 18, 124, 119}});
    for (const CanvasOp& op : canvas.Of(CanvasOp::Picture)) {
        EXPECT_NE(op.picture, skin1.Picture()) << "a hidden picture was drawn";
    }
}

// The area {100, 0, 131, 20} cuts the full-size picture to {100, 0, 128, 20}. It holds the whole
// close picture, which is drawn at its own bounds. It holds only the top of the background strip.
TEST_F(FormPaintTest, AnAreaPaintsOnlyWhatItTouchesEachClippedToItsControl) {
    const TRect area{100, 0, 131, 20};
    testing::RecordingCanvas canvas;
    form.Paint(canvas, area);
    ExpectBackgroundExactly(canvas, form.ClientRect(), {{128, 0, 131, 20}});
    const auto pictures = canvas.Of(CanvasOp::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].rect, (TRect{100, 0, 128, 20}));
    EXPECT_EQ(pictures[1].rect, close.BoundsRect());
    // The labels lie outside the area.
    EXPECT_TRUE(canvas.Of(CanvasOp::Text).empty());
}

// A form with no controls paints exactly one fill over its 10 by 10 client. Changing the scheme
// entry between paints changes that fill's colour, so the colour is not cached at construction.
TEST_F(FormPaintTest, TheBackgroundColourIsLookedUpAtEveryPaint) {
    testing::SchemeColors scheme;
    TForm other{app, metrics, scheme, "Form2"};
    other.SetClientWidth(10);
    other.SetClientHeight(10);
    std::vector<Rgb> painted;
    for (const Rgb window : {Rgb{255, 255, 255}, Rgb{40, 40, 40}}) {
        scheme.scheme[5] = window;
        testing::RecordingCanvas canvas;
        other.Paint(canvas, other.ClientRect());
        ASSERT_EQ(canvas.ops.size(), 1u);
        EXPECT_EQ(canvas.ops[0].rect, other.ClientRect());
        painted.push_back(canvas.ops[0].color);
    }
    EXPECT_EQ(painted, (std::vector<Rgb>{{255, 255, 255}, {40, 40, 40}}));
}

// The fake fails its first decode with the given message. That message is shown once, after
// painting: the failed picture is skipped, while the close picture and both labels are still
// drawn.
TEST_F(FormPaintTest, AFailedFirstDecodeIsReportedAfterPaintingAndDrawnFromThenOn) {
    auto owned = std::make_unique<FakePicture>(128, 128, "JPEG error #60");
    FakePicture* broken = owned.get();
    skin1.SetPicture(std::move(owned));

    testing::RecordingCanvas first;
    form.Paint(first, form.ClientRect());
    EXPECT_EQ(errors.shown, (std::vector<std::string>{"Teklo Годинник: JPEG error #60"}));
    EXPECT_TRUE(first.Of(CanvasOp::Picture).size() == 1 &&
                first.Of(CanvasOp::Picture)[0].picture == close.Picture())
        << "the failed picture was drawn, or the later ones were not";
    EXPECT_EQ(first.Of(CanvasOp::Text).size(), 2u);

    // The surface drew from the copy the failed decode left.
    first.ops.clear();
    form.Paint(first, form.ClientRect());
    EXPECT_EQ(first.Of(CanvasOp::Picture).size(), 2u);
    // Repainting the same canvas drew both pictures without a second decode.
    EXPECT_EQ(broken->decodeCalls, 1);

    // A surface without a copy decodes it again; the error is not shown again.
    testing::RecordingCanvas second;
    // A new canvas forces a second decode. The error is still shown only once.
    form.Paint(second, form.ClientRect());
    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(second.Of(CanvasOp::Picture).size(), 2u);
    EXPECT_EQ(broken->decodeCalls, 2);
}

// Alternating red and blue columns. The row argument is ignored.
Rgb Stripes(int x, int) {
    return x % 2 == 0 ? Rgb{200, 30, 30} : Rgb{30, 30, 200};
}

// `Load` reads only the header, so the width is known at zero decodes. The hidden second skin is
// not decoded by a paint, and three visible paints decode it once.
TEST_F(FormPaintTest, JpegPicturesDecodeAtTheirFirstDrawOnly) {
    const std::vector<std::uint8_t> stream =
        art::testing::EncodeJpeg({.width = 128, .height = 128}, Stripes);
    auto jpeg = TJpegGraphic::Load(stream, {});
    const TJpegGraphic* picture = jpeg.get();
    skin2.SetPicture(std::move(jpeg));
    EXPECT_EQ(picture->Width(), 128);
    EXPECT_EQ(picture->Jpeg().DecodeCount(), 0);
    testing::RecordingCanvas canvas;
    form.Paint(canvas, form.ClientRect());
    EXPECT_EQ(picture->Jpeg().DecodeCount(), 0);  // hidden: not drawn, not decoded
    skin2.SetVisible(true);
    for (int paint = 0; paint < 3; ++paint) {
        form.Paint(canvas, form.ClientRect());
    }
    EXPECT_EQ(picture->Jpeg().DecodeCount(), 1);
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(FormPaintTest, ABrokenJpegStreamReportsItsDecoderErrorOnce) {
    // A second frame header after the scan: the header reads, the decode
    // fails when it finishes.
    const std::vector<std::uint8_t> clean =
        art::testing::EncodeJpeg({.width = 16, .height = 16}, Stripes);
    // Finds the bytes of the SOF0 segment, from its marker to the end of its payload, and the
    // offset of the EOI marker.
    const auto layout = std::get<art::JpegLayout>(art::ReadJpegLayout(clean));
    std::span<const std::uint8_t> frame;
    std::size_t end = 0;
    for (const art::JpegSegment& s : layout.segments) {
        if (s.marker == art::kMarkerSof0) {
            frame = {clean.data() + s.offset, s.payload.data() + s.payload.size()};
        }
        if (s.marker == art::kMarkerEoi) {
            end = s.offset;
        }
    }
    // The stream is the clean encoding up to its EOI, then a copy of the frame header, then a
    // fresh EOI (0xFF 0xD9).
    std::vector<std::uint8_t> stream(clean.begin(), clean.begin() + static_cast<long>(end));
    stream.insert(stream.end(), frame.begin(), frame.end());
    stream.insert(stream.end(), {0xFF, 0xD9});

    close.SetPicture(TJpegGraphic::Load(stream, {}));
    testing::RecordingCanvas canvas;
    // Two paints on the same canvas must show the decoder's error once, not once per paint.
    form.Paint(canvas, form.ClientRect());
    form.Paint(canvas, form.ClientRect());
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_TRUE(errors.shown[0].starts_with("Teklo Годинник: JPEG error #")) << errors.shown[0];
}

TEST(JpegGraphicTest, AStreamWithoutAHeaderFailsToLoad) {
    // The bytes start with a start-of-image marker but hold no frame header, so `Load` itself
    // throws.
    const std::vector<std::uint8_t> junk{0xFF, 0xD8, 0x00, 0x01, 0x02};
    try {
        TJpegGraphic::Load(junk, {});
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("JPEG error #")) << error.what();
    }
}

class FormMarksTest : public ::testing::Test, protected testing::LayeredForm {};

// Marks are clipped to the client {0, 0, 131, 128}. After clipping, a mark that is empty, lies
// wholly outside, or equals an existing mark is dropped.
TEST_F(FormMarksTest, MarksStayInsideTheClientAreaWithoutRepeats) {
    form.InvalidateRect({120, -5, 200, 10});
    form.InvalidateRect({131, 0, 140, 10});  // wholly outside
    form.InvalidateRect({120, 0, 131, 10});  // the same as the first, once clipped
    form.InvalidateRect({5, 5, 5, 50});      // empty
    EXPECT_EQ(form.InvalidRects(), (std::vector<TRect>{{120, 0, 131, 10}}));
    form.InvalidateRect({0, 100, 10, 128});
    // `TakeInvalidRect` returns the union of all marks, here {0, 0, 131, 10} with {0, 100, 10,
    // 128}, which is the whole client, and then clears them.
    EXPECT_EQ(form.TakeInvalidRect(), (TRect{0, 0, 131, 128}));
    EXPECT_TRUE(form.InvalidRects().empty());
    EXPECT_TRUE(form.TakeInvalidRect().IsEmpty());
}

TEST_F(FormMarksTest, MarksArePaintedAnAreaAtATimeOverlappingOnesTogether) {
    struct Case {
        const char* name;
        std::vector<TRect> marks;
        std::vector<TRect> areas;
    };
    // Rectangles that only share an edge stay separate. A later mark that overlaps two earlier
    // ones, like {8, 0, 22, 4}, joins them into one area, {0, 0, 30, 10}.
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
        {"edges touching, no pixel shared",
         {{0, 0, 10, 10}, {10, 0, 20, 10}},
         {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"one inside another", {{10, 10, 20, 20}, {0, 0, 50, 50}}, {{0, 0, 50, 50}}},
        {"grown into one it did not meet before",
         {{0, 0, 10, 10}, {20, 0, 30, 10}, {8, 0, 22, 4}, {60, 60, 70, 70}},
         {{0, 0, 30, 10}, {60, 60, 70, 70}}},
    };
    // The fixture's form is reused, so each case must drain every mark through `TakePaintArea`
    // before the next case starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const TRect& mark : c.marks) {
            form.InvalidateRect(mark);
        }
        std::vector<TRect> areas;
        for (TRect area; form.TakePaintArea(area);) {
            areas.push_back(area);
        }
        EXPECT_EQ(areas, c.areas);
        EXPECT_TRUE(form.InvalidRects().empty());
    }
}

class FormPaintKeyTest : public ::testing::Test, protected testing::LayeredForm {};

// Which changes tell an area's key from what it was: only those that
// change a pixel in it.
TEST_F(FormPaintKeyTest, AnAreasKeyChangesWithWhatDecidesItsPixelsOnly) {
    // The time label's last character, "с" at 14 + 5 * 13.
    const TRect lastCharacter = TRect::Bounds(14 + 5 * 13, 32, 13, 29);
    // A strip of the pictures' right edge and of the background beside
    // them.
    const TRect besidePictures{120, 32, 131, 61};
    // Each case has a change to apply, whether the key over `area` must differ afterwards, and the
    // area itself.
    struct Case {
        const char* name;
        std::function<void(testing::LayeredForm&)> change;
        bool changesKey;
        TRect area;
    };
    // The form's colour counts only where the background shows. The last character sits over the
    // opaque full-size picture, so recolouring the form leaves its key unchanged. A
    // beside-the-pictures strip does see the new colour.
    const Case cases[] = {
        {"another character there", [](auto& f) { f.time.SetCaption("Ломбіx"); }, true,
         lastCharacter},
        {"a character elsewhere", [](auto& f) { f.time.SetCaption("xомбіс"); }, false,
         lastCharacter},
        {"the text's colour", [](auto& f) { f.time.SetFontColor(clRed); }, true, lastCharacter},
        {"the text's face", [](auto& f) { f.time.SetFontSize(17); }, true, lastCharacter},
        {"the text moved", [](auto& f) { f.time.SetLeft(15); }, true, lastCharacter},
        {"the text hidden", [](auto& f) { f.time.SetVisible(false); }, true, lastCharacter},
        {"another picture beneath",
         [](auto& f) {
             f.skin1.SetVisible(false);
             f.skin2.SetVisible(true);
         },
         true, lastCharacter},
        {"the picture beneath replaced",
         [](auto& f) { f.skin1.SetPicture(std::make_unique<FakePicture>(128, 128)); }, true,
         lastCharacter},
        {"the form's colour", [](auto& f) { f.form.SetColor(clRed); }, true, besidePictures},
        {"the form's colour beneath a covering picture", [](auto& f) { f.form.SetColor(clRed); },
         false, lastCharacter},
        {"a label elsewhere hidden", [](auto& f) { f.menu.SetVisible(false); }, false,
         lastCharacter},
        {"a picture elsewhere replaced",
         [](auto& f) { f.close.SetPicture(std::make_unique<FakePicture>(16, 16)); }, false,
         lastCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh layered form, so no change carries over into the next case.
        testing::LayeredForm layered;
        PaintKey before;
        ASSERT_TRUE(layered.form.RecordPaintKey(c.area, before));
        c.change(layered);
        PaintKey after;
        ASSERT_TRUE(layered.form.RecordPaintKey(c.area, after));
        // Only `==` is used to compare keys.
        EXPECT_EQ(!(before == after), c.changesKey);
    }
}

// The label's text colour comes from the scheme. Two keys made under different values of the same
// entry differ, so the key holds the resolved colour.
TEST_F(FormPaintKeyTest, TheTextsColourIsResolvedInTheKey) {
    testing::SchemeColors scheme;
    TForm schemed{app, metrics, scheme, "Form2"};
    schemed.SetClientWidth(40);
    schemed.SetClientHeight(40);
    TLabel& label = schemed.Add<TLabel>("Label1");
    label.SetCaption("12");
    PaintKey white;
    PaintKey grey;
    scheme.scheme[5] = {255, 255, 255};
    ASSERT_TRUE(schemed.RecordPaintKey(schemed.ClientRect(), white));
    scheme.scheme[5] = {30, 30, 30};
    ASSERT_TRUE(schemed.RecordPaintKey(schemed.ClientRect(), grey));
    EXPECT_FALSE(white == grey);
}

// A control whose drawing fails, and a caption that is not UTF-8, leave
// the areas they show in without a key; others keep theirs. Making the
// key reports nothing: the paint of such an area does.
class FailingControl final : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    // Any paint of this control throws, which is how a control whose drawing fails is modelled
    // here.
    void Paint(Canvas&, const TRect&) override { throw Exception("no font"); }
};

TEST_F(FormPaintKeyTest, AnAreaWithoutAKeyForEachPartIsPaintedEveryTime) {
    FailingControl& failing = form.Add<FailingControl>("Failing");
    // The failing control covers {60, 100, 70, 110}. `TakeInvalidRect` then clears the marks that
    // adding and placing it made.
    failing.SetBounds(60, 100, 10, 10);
    form.TakeInvalidRect();
    PaintKey key;
    // This area meets the failing control, so it gets no key. The area {0, 100, 50, 128} misses it
    // and keeps one.
    EXPECT_FALSE(form.RecordPaintKey({55, 95, 75, 115}, key));
    EXPECT_TRUE(form.RecordPaintKey({0, 100, 50, 128}, key));
    EXPECT_TRUE(errors.shown.empty()) << "making a key reported an error";
    testing::RecordingCanvas canvas;
    // Painting that same area reports false and shows the control's error, which the key step did
    // not.
    EXPECT_FALSE(form.Paint(canvas, {55, 95, 75, 115}));
    EXPECT_EQ(errors.shown, (std::vector<std::string>{"Teklo Годинник: no font"}));
    // The trailing 0xff byte makes the caption invalid UTF-8, so an area over the label gets no
    // key. The close picture's area is unaffected.
    time.SetCaption("12:\xff");
    EXPECT_FALSE(form.RecordPaintKey(time.BoundsRect(), key));
    EXPECT_TRUE(form.RecordPaintKey(close.BoundsRect(), key));
    // A label of small characters between tabs over a large area does not
    // fit: each run between tabs is a draw of its own.
    TFont tiny = time.Font();
    tiny.Height = 4;  // characters 3 pixels apart, tab stops every 24
    time.SetFont(tiny);
    std::string tabbed;
    for (int i = 0; i < 100; ++i) {
        tabbed += "x\t";
    }
    time.SetCaption(tabbed);
    // Two hundred characters and tabs give 100 separate runs. The key runs out of room, reports
    // `Full`, and no key is formed.
    EXPECT_FALSE(form.RecordPaintKey(form.ClientRect(), key));
    EXPECT_TRUE(key.Full());
}

// Making a key draws nothing: no picture is decoded, no error reported,
// nothing marked, and the paint that follows finds everything as it was.
TEST_F(FormPaintKeyTest, MakingAKeyLeavesNoTrace) {
    // A picture whose first decode fails, to show that making a key never decodes it.
    auto owned = std::make_unique<FakePicture>(128, 128, "JPEG error #60");
    FakePicture* broken = owned.get();
    skin1.SetPicture(std::move(owned));
    form.TakeInvalidRect();
    PaintKey key;
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(form.RecordPaintKey(form.ClientRect(), key));
    }
    EXPECT_EQ(broken->decodeCalls, 0);
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(form.InvalidRects().empty());

    testing::RecordingCanvas canvas;
    // The paint after the keys finds the picture undecoded. It decodes once, shows the error, and
    // reports false.
    EXPECT_FALSE(form.Paint(canvas, form.ClientRect()));
    EXPECT_EQ(broken->decodeCalls, 1);
    EXPECT_EQ(errors.shown, (std::vector<std::string>{"Teklo Годинник: JPEG error #60"}));
}

TEST_F(FormMarksTest, ASkinSwitchMarksThePicturesAndTheLabelOnly) {
    skin1.SetVisible(false);
    skin2.SetVisible(true);
    // The label's size is passed as zero, yet its new mark below is 78 by 29, the same as its old
    // mark. Setting the font colour to `clNone` adds no mark of its own.
    time.SetBounds(10, 30, 0, 0);
    time.SetFontColor(clNone);
    EXPECT_EQ(form.InvalidRects(),
              (std::vector<TRect>{
                  {0, 0, 128, 128}, TRect::Bounds(14, 32, 78, 29), TRect::Bounds(10, 30, 78, 29)}));
}

TEST_F(FormMarksTest, FormColourMarksTheClientAreaOnlyWhenItChanges) {
    // `clWindow` causes no mark. Only an actual change to red marks the whole client area.
    form.SetColor(clWindow);
    EXPECT_TRUE(form.InvalidRects().empty());
    form.SetColor(clRed);
    EXPECT_EQ(form.InvalidRects(), (std::vector<TRect>{form.ClientRect()}));
}

}  // namespace
}  // namespace teklo::ui
