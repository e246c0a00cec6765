/*
 * Checks the JPEG decoding layer against streams that EncodeJpeg makes and that DecodeReference
 * decodes with libjpeg under chosen options. ReadJpegHeader, given a JpegLibrary, reports size and
 * component count. DecodeJpeg turns a stream and DecodeSettings into a PixelImage, either true
 * colour in one of four 4-byte layouts or Indexed8 with a palette. Grey streams give a 256-entry
 * grey palette on every display. Colour streams on a palette display are dithered, either to the
 * colours given in the settings or to at most 236 colours chosen from the picture.
 * SettingsForDisplay chooses the palette path from the display depth.
 */
#include "art/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <jerror.h>

#include "tests/art/jpeg_fixture.h"

namespace teklo::art {
namespace {

using testing::DecodeReference;
using testing::EncodeJpeg;

// Busy enough that the inverse DCT and the chroma upsampling both show in
// the decoded samples.
Rgb Busy(int x, int y) {
    // The three channels vary at different rates in x and y, and blue jumps between 240 and 20, so
    // a blocky or shifted decode differs from the reference.
    return {static_cast<std::uint8_t>((x * 37 + y * 11) % 256),
            static_cast<std::uint8_t>((x * x + y * 53) % 256),
            static_cast<std::uint8_t>(x * y % 7 == 0 ? 240 : 20)};
}

// A smooth gradient with far more than 236 colours, where quantising
// without dithering leaves flat bands.
Rgb Gradient(int x, int y) {
    // For the 64-pixel images below, red and green run from 64 to 127 and blue is their average,
    // so no channel reaches 256 or wraps.
    return {static_cast<std::uint8_t>(x + 64), static_cast<std::uint8_t>(y + 64),
            static_cast<std::uint8_t>((x + y) / 2 + 64)};
}

TEST(JpegDecoderTest, HeaderGivesSizeAndComponents) {
    struct Case {
        const char* name;
        testing::FixtureOptions options;
        int components;
    };
    const Case cases[] = {
        {"colour, odd size", {.width = 37, .height = 23}, 3},
        {"grey, tall", {.width = 5, .height = 64, .grey = true}, 1},
        {"one pixel", {.width = 1, .height = 1}, 3},
        {"progressive", {.width = 40, .height = 9, .progressive = true}, 3},
    };
    // One library serves every case, so a header read leaves it fit for the next one.
    JpegLibrary library;
    for (const Case& c : cases) {
        const auto header = ReadJpegHeader(EncodeJpeg(c.options, Busy), library);
        ASSERT_TRUE(std::holds_alternative<JpegHeader>(header)) << c.name;
        EXPECT_EQ(std::get<JpegHeader>(header).width, c.options.width) << c.name;
        EXPECT_EQ(std::get<JpegHeader>(header).height, c.options.height) << c.name;
        EXPECT_EQ(std::get<JpegHeader>(header).components, c.components) << c.name;
    }
}

TEST(JpegDecoderTest, WritesPixelsInTheRequestedByteOrder) {
    const Rgb colour{200, 30, 60};
    const auto stream =
        EncodeJpeg({.width = 16, .height = 16, .quality = 100}, [&](int, int) { return colour; });
    // The expected bytes come from a decoded pixel rather than the source colour, because JPEG is
    // lossy even at quality 100.
    const auto decoded = DecodeJpeg(stream, {.paletteDisplay = false});
    ASSERT_FALSE(decoded.error) << *decoded.error;
    const Rgb actual = decoded.image.At(5, 5);

    struct Case {
        PixelFormat format;
        std::vector<std::uint8_t> bytes;
    };
    // Each layout holds the same three channel bytes plus a padding byte of 0xFF, only in a
    // different order.
    const Case cases[] = {
        {PixelFormat::Bgrx, {actual.b, actual.g, actual.r, 0xFF}},
        {PixelFormat::Rgbx, {actual.r, actual.g, actual.b, 0xFF}},
        {PixelFormat::Xrgb, {0xFF, actual.r, actual.g, actual.b}},
        {PixelFormat::Xbgr, {0xFF, actual.b, actual.g, actual.r}},
    };
    for (const Case& c : cases) {
        const auto result =
            DecodeJpeg(stream, {.paletteDisplay = false, .trueColorFormat = c.format});
        ASSERT_FALSE(result.error);
        EXPECT_EQ(result.image.format, c.format);
        EXPECT_EQ(result.image.pixels.size(), 16u * 16u * 4u);
        // Pixel (5,5) of a 16-wide, 4-bytes-per-pixel image starts at byte (5 * 16 + 5) * 4 = 340.
        const std::uint8_t* p = &result.image.pixels[(5 * 16 + 5) * 4];
        EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4), c.bytes) << static_cast<int>(c.format);
    }
    // A solid colour survives quality 100 nearly unchanged.
    EXPECT_NEAR(actual.r, colour.r, 3);
    EXPECT_NEAR(actual.g, colour.g, 3);
    EXPECT_NEAR(actual.b, colour.b, 3);
}

TEST(JpegDecoderTest, MatchesLibjpegWithFloatDctAndFancyUpsampling) {
    const auto stream = EncodeJpeg({.width = 40, .height = 24, .quality = 50}, Busy);
    const auto decoded = DecodeJpeg(stream, {.trueColorFormat = PixelFormat::Rgbx});
    ASSERT_FALSE(decoded.error);
    ASSERT_EQ(decoded.image.width, 40);
    ASSERT_EQ(decoded.image.height, 24);

    auto asRgb = [](const PixelImage& image) {
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Rgb p = image.At(x, y);
                rgb.insert(rgb.end(), {p.r, p.g, p.b});
            }
        }
        return rgb;
    };
    const auto ours = asRgb(decoded.image);
    // Default reference options must give exactly the decoder's samples. The next two lines show
    // that turning off the float DCT or fancy upsampling changes them, so this fixture can tell
    // those choices apart.
    EXPECT_EQ(ours, DecodeReference(stream, {}).samples);
    // The fixture tells the choices apart, so the match above means something.
    EXPECT_NE(ours, DecodeReference(stream, {.floatDct = false}).samples);
    EXPECT_NE(ours, DecodeReference(stream, {.fancyUpsampling = false}).samples);
}

TEST(JpegDecoderTest, GreyStreamGivesGreyPaletteOnEveryDisplay) {
    const auto stream = EncodeJpeg({.width = 12, .height = 10, .grey = true}, [](int x, int y) {
        const auto v = static_cast<std::uint8_t>(x * 20 + y);
        return Rgb{v, v, v};
    });
    const auto reference = DecodeReference(stream, {});
    ASSERT_EQ(reference.components, 1);
    for (const bool paletteDisplay : {false, true}) {
        const auto decoded = DecodeJpeg(stream, {.paletteDisplay = paletteDisplay});
        ASSERT_FALSE(decoded.error);
        const PixelImage& image = decoded.image;
        EXPECT_EQ(image.format, PixelFormat::Indexed8);
        // Palette entry i is the grey level i, so each index is itself the decoded sample, as the
        // comparison below checks byte for byte.
        ASSERT_EQ(image.palette.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            EXPECT_EQ(image.palette[i], (Rgb{v, v, v}));
        }
        EXPECT_EQ(image.pixels, reference.samples) << "palette display " << paletteDisplay;
    }
}

// Counts horizontally adjacent pixels of different index: flat bands give
// few, error diffusion many.
int IndexChanges(const std::vector<std::uint8_t>& indices, int width) {
    int changes = 0;
    for (std::size_t i = 1; i < indices.size(); ++i) {
        // i % width == 0 marks the start of a row, so the last pixel of a row is not compared with
        // the first of the next; with width 64, i = 64 is skipped.
        if (i % width != 0 && indices[i] != indices[i - 1]) {
            ++changes;
        }
    }
    return changes;
}

// The mean distance, over 4 x 4 blocks, between the block's average colour
// and the source's: dithering keeps local averages close to the source.
double BlockAverageError(int size, const std::function<Rgb(int, int)>& colourAt) {
    double total = 0;
    int blocks = 0;
    // Steps of 4 assume size is a multiple of 4; size 64 gives 16 * 16 = 256 blocks.
    for (int by = 0; by < size; by += 4) {
        for (int bx = 0; bx < size; bx += 4) {
            double dr = 0, dg = 0, db = 0;
            for (int y = by; y < by + 4; ++y) {
                for (int x = bx; x < bx + 4; ++x) {
                    const Rgb got = colourAt(x, y);
                    const Rgb want = Gradient(x, y);
                    // Signed differences are summed before taking absolute values, so errors of
                    // opposite sign cancel inside a block; this is what rewards dithering over
                    // flat bands.
                    dr += got.r - want.r;
                    dg += got.g - want.g;
                    db += got.b - want.b;
                }
            }
            // Dividing by the 16 pixels turns each block's summed error into a mean per pixel.
            total += (std::abs(dr) + std::abs(dg) + std::abs(db)) / 16;
            ++blocks;
        }
    }
    return total / blocks;
}

// Given the colours the display holds, a colour picture is dithered to
// them: its palette is theirs, and a gradient between two of them mixes
// the two, so its blocks come nearer their colours than the nearest cell
// alone would bring them.
TEST(JpegDecoderTest, PaletteDisplayDithersToTheColoursTheDisplayHolds) {
    constexpr int kSize = 64;
    const auto stream = EncodeJpeg({.width = kSize, .height = kSize, .quality = 95}, Gradient);
    // Six colours the display already holds; the decoder must draw with these and no others.
    const auto held = std::make_shared<const std::vector<Rgb>>(std::vector<Rgb>{
        {0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}});

    const auto decoded = DecodeJpeg(stream, {.paletteDisplay = true, .palette = held});
    ASSERT_FALSE(decoded.error);
    const PixelImage& image = decoded.image;
    ASSERT_EQ(image.format, PixelFormat::Indexed8);
    // The palette must be exactly the held colours in their order, so the indices address the
    // display's own entries.
    EXPECT_EQ(image.palette, *held);
    ASSERT_EQ(image.pixels.size(), std::size_t{kSize} * kSize);
    std::set<std::uint8_t> used;
    for (const std::uint8_t index : image.pixels) {
        ASSERT_LT(index, held->size());
        used.insert(index);
    }
    EXPECT_GE(used.size(), 3u);

    // The held colour with the smallest squared RGB distance; on a tie min_element keeps the
    // first.
    const auto nearest = [&](Rgb c) {
        return *std::min_element(held->begin(), held->end(), [&](const Rgb& a, const Rgb& b) {
            auto d = [&](const Rgb& p) {
                return (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) +
                       (p.b - c.b) * (p.b - c.b);
            };
            return d(a) < d(b);
        });
    };
    const auto full = DecodeJpeg(stream, {.paletteDisplay = false});
    ASSERT_FALSE(full.error);
    const double ditheredError =
        BlockAverageError(kSize, [&](int x, int y) { return image.At(x, y); });
    const double nearestError =
        BlockAverageError(kSize, [&](int x, int y) { return nearest(full.image.At(x, y)); });
    // Plain nearest-colour mapping of the full-colour decode is the baseline the dithered image
    // must beat.
    EXPECT_LT(ditheredError, nearestError);
}

TEST(JpegDecoderTest, PaletteDisplayQuantisesTo236DitheredColours) {
    constexpr int kSize = 64;
    const auto stream = EncodeJpeg({.width = kSize, .height = kSize, .quality = 95}, Gradient);

    const auto decoded = DecodeJpeg(stream, {.paletteDisplay = true});
    ASSERT_FALSE(decoded.error);
    const PixelImage& image = decoded.image;
    ASSERT_EQ(image.format, PixelFormat::Indexed8);
    // With no colours given, the decoder builds its own palette of at most 236 colours; over 100
    // shows the gradient really spread it.
    EXPECT_LE(image.palette.size(), 236u);
    EXPECT_GT(image.palette.size(), 100u);
    ASSERT_EQ(image.pixels.size(), std::size_t{kSize} * kSize);
    for (const std::uint8_t index : image.pixels) {
        ASSERT_LT(index, image.palette.size());
    }

    // libjpeg's own quantiser without dithering gives the flat-band baseline for both measures
    // below.
    const auto undithered = DecodeReference(stream, {.quantise = true, .dither = false});
    // Dithering should more than double the changes between neighbours compared with flat bands.
    EXPECT_GT(IndexChanges(image.pixels, kSize), 2 * IndexChanges(undithered.samples, kSize));
    const double ditheredError =
        BlockAverageError(kSize, [&](int x, int y) { return image.At(x, y); });
    const double flatError = BlockAverageError(kSize, [&](int x, int y) {
        return undithered.colormap[undithered.samples[y * kSize + x]];
    });
    EXPECT_LT(ditheredError, flatError);

    // A stream with colours all over the cube uses the whole palette.
    const auto rich =
        DecodeJpeg(EncodeJpeg({.width = kSize, .height = kSize}, Busy), {.paletteDisplay = true});
    ASSERT_FALSE(rich.error);
    // Busy covers the colour cube widely enough that every one of the 236 entries gets used.
    EXPECT_EQ(rich.image.palette.size(), 236u);

    // A deeper display gets the full colour image, far more than 236 colours.
    const auto full = DecodeJpeg(stream, {.paletteDisplay = false});
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgb p = full.image.At(x, y);
            colours.insert({p.r, p.g, p.b});
        }
    }
    // A 64 x 64 gradient holds far more distinct colours than the palette path could show, so the
    // true-colour path kept them.
    EXPECT_GT(colours.size(), 236u);
}

TEST(JpegDecoderTest, StreamsWithoutAnRgbConversionFailAndShowWhite) {
    // A CMYK stream has four components, and the decoder has no conversion from them to RGB.
    const auto stream = EncodeJpeg({.width = 8, .height = 8, .cmyk = true}, Busy);
    JpegLibrary library;
    ASSERT_EQ(std::get<JpegHeader>(ReadJpegHeader(stream, library)).components, 4);
    for (const bool paletteDisplay : {false, true}) {
        const auto decoded = DecodeJpeg(stream, {.paletteDisplay = paletteDisplay});
        // The error carries libjpeg's message code, yet an image of the header's size still comes
        // back, filled with white.
        EXPECT_EQ(decoded.error, "JPEG error #" + std::to_string(JERR_CONVERSION_NOTIMPL));
        ASSERT_EQ(decoded.image.width, 8);
        ASSERT_EQ(decoded.image.height, 8);
        EXPECT_EQ(decoded.image.At(3, 4), (Rgb{255, 255, 255}));
    }
}

TEST(JpegDecoderTest, DisplayDepthDecidesThePalettePath) {
    struct Case {
        int depth;
        bool palette;
    };
    // Depths of 8 and below take the palette path, 15 and above true colour, and the true-colour
    // format passed in is kept either way.
    for (const Case c : {Case{1, true}, Case{4, true}, Case{8, true}, Case{15, false},
                         Case{16, false}, Case{24, false}, Case{32, false}}) {
        const DecodeSettings settings = SettingsForDisplay(c.depth, PixelFormat::Xrgb);
        EXPECT_EQ(settings.paletteDisplay, c.palette) << c.depth;
        EXPECT_EQ(settings.trueColorFormat, PixelFormat::Xrgb);
    }
}

}  // namespace
}  // namespace teklo::art
