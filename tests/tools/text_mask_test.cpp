// The glyph mask the readability bar measures under: where the glyphs of a
// line lie, and which picture pixels the measure takes from under them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "artgen/contrast.h"
#include "artgen/text_mask.h"
#include "artgen/time_font.h"

namespace {

using namespace teklo::artgen;

constexpr std::uint8_t kBlack[3] = {0, 0, 0};
constexpr std::uint8_t kWhite[3] = {255, 255, 255};

FontFile Bold() {
    return ResolveBoldFamily("Liberation Sans", true);
}

// The number of pixels with ink in row y of the mask.
int InkInRow(const TextMask& mask, int y) {
    int n = 0;
    for (int x = 0; x < mask.width; ++x) {
        n += mask.At(x, y) > 0 ? 1 : 0;
    }
    return n;
}

// A picture of the mask's size: `ink` where the mask has ink, `rest`
// elsewhere.
RgbImage PaintedAlong(const TextMask& mask, const std::uint8_t ink[3], const std::uint8_t rest[3]) {
    RgbImage picture{mask.width, mask.height, {}};
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const std::uint8_t* p = mask.At(x, y) > 0 ? ink : rest;
            picture.rgb.insert(picture.rgb.end(), p, p + 3);
        }
    }
    return picture;
}

RgbImage Plain(int width, int height, const std::uint8_t colour[3]) {
    RgbImage picture{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        picture.rgb.insert(picture.rgb.end(), colour, colour + 3);
    }
    return picture;
}

// Rows come out top-down: the "2" has its flat stroke at the bottom, the
// "7" at the top, and the ink sits on the baseline, below `ascent`.
TEST(TextMask, GlyphsStandUprightOnTheBaseline) {
    struct Case {
        const char* glyph;
        bool flatAtTop;
    };
    for (const Case& c : {Case{"2", false}, Case{"7", true}}) {
        SCOPED_TRACE(c.glyph);
        const TextMask mask = RenderTextMask(Bold(), 31, c.glyph);
        ASSERT_EQ(mask.coverage.size(), static_cast<std::size_t>(mask.width) * mask.height);
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < mask.height; ++y) {
            if (InkInRow(mask, y) > 0) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        ASSERT_GE(top, 0) << "no ink";
        EXPECT_LE(bottom, mask.ascent) << "ink below the baseline";
        EXPECT_GE(bottom, mask.ascent - 2) << "the digit does not reach the baseline";
        const bool topWider = InkInRow(mask, top + 1) > InkInRow(mask, bottom - 1);
        EXPECT_EQ(topWider, c.flatAtTop);
    }
}

// The pen moves by whole pixels, as the window's Xft moves it: the time at
// 31 and 24 pixels is as wide as the window's label measures it (122 and
// 94), narrower than the unrounded advances (124 and 96).
TEST(TextMask, AdvancesAreRoundedToWholePixelsAsXftDrawsThem) {
    struct Case {
        int pixels;
        int xftWidth;
    };
    for (const Case& c : {Case{31, 122}, Case{24, 94}}) {
        SCOPED_TRACE(std::to_string(c.pixels) + " pixels");
        const TextMask mask = RenderTextMask(Bold(), c.pixels, "23:59:59");
        EXPECT_EQ(mask.width, c.xftWidth);
        EXPECT_LT(mask.width, MeasureText(Bold(), c.pixels, "23:59:59").width);
        int lastInk = -1;
        for (int x = 0; x < mask.width; ++x) {
            for (int y = 0; y < mask.height; ++y) {
                lastInk = mask.At(x, y) > 0 ? x : lastInk;
            }
        }
        EXPECT_GE(lastInk, mask.width - 3) << "the last digit ends near the line's end";
    }
}

// A space moves the pen without ink: "2 2" has the ink of "2" twice.
TEST(TextMask, ASpaceMovesThePen) {
    const TextMask one = RenderTextMask(Bold(), 31, "2");
    const TextMask two = RenderTextMask(Bold(), 31, "2 2");
    auto ink = [](const TextMask& mask) {
        long sum = 0;
        for (std::uint8_t c : mask.coverage) {
            sum += c;
        }
        return sum;
    };
    EXPECT_EQ(ink(two), 2 * ink(one));
    EXPECT_GT(two.width, 2 * one.width) << "the space lies between the digits";
}

// The glyph measure takes only the pixels under the ink: a picture dark
// exactly there fails white text and passes black text, whatever lies
// between the glyphs, where the box measure looks as well.
TEST(GlyphReadability, CountsOnlyThePixelsUnderTheInk) {
    const TextMask mask = RenderTextMask(Bold(), 31, "23:59:59");
    int inked = 0;
    for (std::uint8_t c : mask.coverage) {
        inked += c > 0 ? 1 : 0;
    }
    struct Case {
        const char* name;
        const std::uint8_t* underInk;
        const std::uint8_t* between;
        const std::uint8_t* text;
        int readableUnderGlyphs;
        bool boxMostlyReadable;
    };
    const Case cases[] = {
        {"dark under the ink, white text", kBlack, kWhite, kWhite, inked, false},
        {"white under the ink, white text", kWhite, kBlack, kWhite, 0, true},
        {"dark under the ink, dark text", kBlack, kWhite, kBlack, 0, true},
        {"white everywhere, dark text", kWhite, kWhite, kBlack, inked, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RgbImage picture = PaintedAlong(mask, c.underInk, c.between);
        const Readability glyphs = MeasureGlyphReadability(picture, 0, 0, mask, c.text);
        EXPECT_EQ(glyphs.pixels, inked);
        EXPECT_EQ(glyphs.readable, c.readableUnderGlyphs);
        const Readability box = MeasureReadability(picture, 0, 0, mask.width, mask.height, c.text);
        EXPECT_EQ(box.percent() > 50.0, c.boxMostlyReadable);
    }
}

// A mask laid partly off the picture counts only the pixels on it.
TEST(GlyphReadability, ClipsTheMaskToThePicture) {
    const TextMask mask = RenderTextMask(Bold(), 31, "8");
    const RgbImage picture = Plain(mask.width, mask.height, kWhite);
    const Readability whole = MeasureGlyphReadability(picture, 0, 0, mask, kBlack);
    // Laid `cut` pixels left of the picture, the mask's columns from `cut`
    // on lie on it.
    const int cut = mask.width / 2;
    int rightHalf = 0;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = cut; x < mask.width; ++x) {
            rightHalf += mask.At(x, y) > 0 ? 1 : 0;
        }
    }
    struct Case {
        int left;
        int top;
        int expected;
    };
    for (const Case& c : {Case{0, 0, whole.pixels}, Case{-cut, 0, rightHalf},
                          Case{mask.width, 0, 0}, Case{0, -mask.height, 0}}) {
        SCOPED_TRACE("at (" + std::to_string(c.left) + ", " + std::to_string(c.top) + ")");
        const Readability r = MeasureGlyphReadability(picture, c.left, c.top, mask, kBlack);
        EXPECT_EQ(r.pixels, c.expected);
        EXPECT_EQ(r.readable, c.expected);
    }
    EXPECT_GT(rightHalf, 0);
    EXPECT_LT(rightHalf, whole.pixels);
}

}  // namespace
