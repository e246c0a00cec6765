/*
 * Checks ReadIconImages on icon groups that MakeIco builds from DibFixture descriptions. A
 * readable group must give one image for each of the sizes 48, 32 and 16 that it holds, in that
 * order, each taken from the deepest entry of that size and packed as ARGB words. In each image,
 * masked pixels are zero, and the other pixels carry the fixture's alpha and colour. Malformed,
 * cut or byte-damaged groups must give the message "Icon image is not valid", or images whose
 * pixel count equals width times height. NetWmIconCardinals must flatten images into width, height
 * and pixels for each image.
 */
#include "art/icon_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "art/picture_streams.h"
#include "tests/art/bitmap_fixture.h"

namespace teklo::art {
namespace {

using testing::DibFixture;
using testing::MakeIco;
using testing::PutLe16;
using testing::PutLe32;
using Bytes = std::vector<std::uint8_t>;

// A round icon with a slot a quarter from the top: pixels outside the
// circle and on the slot's row are masked. The slot makes the mask differ
// from itself upside down, so rows read in the wrong order show.
bool RoundWithSlot(int x, int y, int size) {
    // dx and dy are doubled offsets of the pixel centre from the image centre, so the test against
    // size * size needs no fractions. For size 16, pixel (0,0) gives dx = dy = -15, and 225 + 225
    // = 450 > 256, so it is masked. Row 4 is masked whatever x is.
    const int dx = 2 * x + 1 - size;
    const int dy = 2 * y + 1 - size;
    return dx * dx + dy * dy > size * size || y == size / 4;
}

DibFixture TrueColour(int size) {
    DibFixture dib{.width = size, .height = size, .bitCount = 32};
    dib.colour = [](int x, int y) {
        // x * 5 and y * 5 stay below 256 for sizes up to 51 (47 * 5 = 235 at size 48), so channels
        // never wrap and each pixel's colour is distinct along a row.
        return Rgb{static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 5), 200};
    };
    // Even columns are opaque and odd ones half transparent, so the reader must carry per-pixel
    // alpha and not only the mask.
    dib.alpha = [](int x, int) { return static_cast<std::uint8_t>(x % 2 == 0 ? 0xFF : 0x80); };
    dib.masked = [size](int x, int y) { return RoundWithSlot(x, y, size); };
    return dib;
}

DibFixture Paletted(int size, int bits) {
    DibFixture dib{.width = size, .height = size, .bitCount = bits};
    dib.palette = {{10, 20, 30}, {200, 100, 50}};
    // Only entries 0 and 1 are set; resize pads the palette with default colours to the full 16 or
    // 256 entries a 4- or 8-bit image holds, and the index alternates between those two in a
    // checkerboard.
    dib.palette.resize(std::size_t{1} << bits);
    dib.index = [](int x, int y) { return (x + y) % 2; };
    dib.masked = [size](int x, int y) { return RoundWithSlot(x, y, size); };
    return dib;
}

// Reads a little-endian 32-bit field, used below to find where the second image's bitmap starts.
std::size_t Le32At(const Bytes& bytes, std::size_t at) {
    return std::size_t{bytes[at]} | std::size_t{bytes[at + 1]} << 8 |
           std::size_t{bytes[at + 2]} << 16 | std::size_t{bytes[at + 3]} << 24;
}

// Alpha goes in the top byte, then red, green and blue: Argb(0xFF, {1, 2, 3}) is 0xFF010203.
std::uint32_t Argb(std::uint8_t a, Rgb c) {
    return std::uint32_t{a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

// On an error result this records a test failure, and the std::get that follows then throws
// std::bad_variant_access.
const std::vector<IconImage>& Images(const std::variant<std::vector<IconImage>, std::string>& r) {
    if (const auto* error = std::get_if<std::string>(&r)) {
        ADD_FAILURE() << *error;
    }
    return std::get<std::vector<IconImage>>(r);
}

TEST(IconReaderTest, PicksTheDeepestImageOfEachSizeAndAppliesMaskAndAlpha) {
    // The group's order (shallow first) is not the order asked for.
    const Bytes ico =
        MakeIco({Paletted(48, 4), Paletted(32, 4), Paletted(16, 4), Paletted(48, 8),
                 Paletted(32, 8), Paletted(16, 8), TrueColour(48), TrueColour(32), TrueColour(16)});
    // The result is kept in a named variable because Images returns a reference into it.
    const auto result = ReadIconImages(ico);
    const auto& images = Images(result);
    ASSERT_EQ(images.size(), 3u);
    const int sizes[] = {48, 32, 16};
    for (std::size_t i = 0; i < 3; ++i) {
        const int size = sizes[i];
        // The expected pixels come from the 32-bit fixture, because the deepest of the three
        // entries of each size must win.
        const DibFixture want = TrueColour(size);
        ASSERT_EQ(images[i].width, size);
        ASSERT_EQ(images[i].height, size);
        ASSERT_EQ(images[i].argb.size(), static_cast<std::size_t>(size * size));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint32_t expected =
                    want.masked(x, y) ? 0 : Argb(want.alpha(x, y), want.colour(x, y));
                ASSERT_EQ(images[i].argb[y * size + x], expected) << size << ": " << x << "," << y;
            }
        }
    }
}

TEST(IconReaderTest, FallsBackToPalettedImagesAndLeavesOutMissingSizes) {
    DibFixture noAlpha = TrueColour(16);
    noAlpha.alpha = [](int, int) { return std::uint8_t{0}; };
    // No 48-pixel entry is given, so only the 32 and 16 images come back.
    const auto result = ReadIconImages(MakeIco({Paletted(32, 4), Paletted(32, 8), noAlpha}));
    const auto& images = Images(result);
    ASSERT_EQ(images.size(), 2u);

    const DibFixture eight = Paletted(32, 8);
    EXPECT_EQ(images[0].width, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t expected =
                eight.masked(x, y) ? 0 : Argb(0xFF, eight.palette[eight.index(x, y)]);
            ASSERT_EQ(images[0].argb[y * 32 + x], expected) << x << "," << y;
        }
    }
    // A 32-bit image whose alpha is all zero predates alpha: the mask alone decides.
    EXPECT_EQ(images[1].width, 16);
    // (8,8) is near the centre of the 16-pixel image: dx = dy = 1, and row 8 is not the slot row
    // 4, so it is unmasked and made opaque.
    EXPECT_EQ(images[1].argb[8 * 16 + 8], Argb(0xFF, noAlpha.colour(8, 8)));
    // Pixel 0 is a corner, outside the circle, so it stays zero.
    EXPECT_EQ(images[1].argb[0], 0u);
}

TEST(IconReaderTest, MalformedGroupsFail) {
    const Bytes good = MakeIco({Paletted(16, 4), TrueColour(16)});
    // Both entries are 16 pixels, so the untouched group gives exactly one image, the 32-bit one.
    ASSERT_EQ(Images(ReadIconImages(good)).size(), 1u);
    // Copies the good group and writes value as a little-endian 16- or 32-bit field at offset at.
    auto with = [&](std::size_t at, int width, std::uint32_t value) {
        Bytes stream = good;
        if (width == 2) {
            PutLe16(stream, at, value);
        } else {
            PutLe32(stream, at, value);
        }
        return stream;
    };
    // In the ICO layout the header is 6 bytes (reserved, type, count) and each directory entry is
    // 16 bytes. An entry holds the image's byte length at +8 and its offset at +12. In the bitmap
    // header, width is at +4, height (doubled to count the mask) at +8, bit count at +14 and
    // compression at +16.
    const std::size_t second = 6 + 16;  // the 32-bit image's directory entry
    const std::size_t image = Le32At(good, second + 12);
    struct Case {
        const char* name;
        Bytes stream;
    };
    const Case cases[] = {
        {"empty", {}},
        {"reserved word set", with(0, 2, 1)},
        {"a cursor group", with(2, 2, 2)},
        {"no images", with(4, 2, 0)},
        {"more entries than bytes", with(4, 2, 500)},
        {"image past the end", with(second + 12, 4, static_cast<std::uint32_t>(good.size()))},
        {"image longer than the file", with(second + 8, 4, 0xFFFFFF00)},
        {"image shorter than its pixels", with(second + 8, 4, 100)},
        {"height not counting the mask", with(image + 8, 4, 16)},
        {"width other than the directory's", with(image + 4, 4, 17)},
        {"16 bits", with(image + 14, 2, 16)},
        {"compressed", with(image + 16, 4, 1)},
        {"no image of a wanted size", MakeIco({Paletted(24, 4)})},
    };
    for (const Case& c : cases) {
        const auto result = ReadIconImages(c.stream);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.name;
        EXPECT_EQ(std::get<std::string>(result), "Icon image is not valid") << c.name;
    }
    // Every proper prefix of the good group, from empty up to one byte short, must fail.
    for (std::size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_TRUE(std::holds_alternative<std::string>(ReadIconImages(cut))) << size;
    }
}

// Every byte of a two-image group set to values a parser trips on: each
// gives the icon error or images whose sizes match their pixels.
TEST(IconReaderTest, EveryByteDamaged) {
    const Bytes whole = MakeIco({Paletted(16, 4), TrueColour(16)});
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Each byte is tried at the two ends of its range, one past zero and the signed boundary.
        for (const std::uint8_t value : {0x00, 0x01, 0x80, 0xFF}) {
            Bytes stream = whole;
            stream[at] = value;
            const auto result = ReadIconImages(stream);
            if (const auto* images = std::get_if<std::vector<IconImage>>(&result)) {
                for (const IconImage& image : *images) {
                    // A damaged group may still give images; only their size against their pixel
                    // count is held.
                    EXPECT_EQ(image.argb.size(),
                              static_cast<std::size_t>(image.width) * image.height);
                }
            } else {
                EXPECT_EQ(std::get<std::string>(result), "Icon image is not valid");
            }
        }
    }
}

TEST(IconReaderTest, TheCarriedIconGivesRoundImagesAt48And32And16) {
    // IconStream is the icon the program carries; its exact pixels are not pinned, only its shape.
    const auto result = ReadIconImages(IconStream());
    const auto& images = Images(result);
    ASSERT_EQ(images.size(), 3u);
    const int sizes[] = {48, 32, 16};
    for (std::size_t i = 0; i < 3; ++i) {
        const IconImage& image = images[i];
        const int size = sizes[i];
        ASSERT_EQ(image.width, size);
        ASSERT_EQ(image.height, size);
        // Alpha is the top byte of each ARGB word.
        auto alpha = [&](int x, int y) { return image.argb[y * size + x] >> 24; };
        // Round: clear corners, an opaque middle, and a soft edge between.
        EXPECT_EQ(alpha(0, 0), 0u) << size;
        EXPECT_EQ(alpha(size - 1, size - 1), 0u) << size;
        EXPECT_EQ(alpha(size / 2, size / 2), 0xFFu) << size;
        bool graded = false;
        for (const std::uint32_t p : image.argb) {
            // Set once any pixel is neither clear nor opaque, which shows the edge is blended.
            graded = graded || ((p >> 24) != 0 && (p >> 24) != 0xFF);
        }
        EXPECT_TRUE(graded) << size;
    }
}

TEST(IconReaderTest, NetWmIconListsSizeThenPixelsForEachImage) {
    // Each image is {width, height, argb}, and the cardinals give those two sizes and then the
    // pixels in order, image after image.
    const std::vector<IconImage> images = {{2, 1, {0xFF000001, 0x80FFFFFF}}, {1, 1, {0}}};
    EXPECT_EQ(NetWmIconCardinals(images),
              (std::vector<std::uint32_t>{2, 1, 0xFF000001, 0x80FFFFFF, 1, 1, 0}));
}

}  // namespace
}  // namespace teklo::art
