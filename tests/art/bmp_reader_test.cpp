/*
 * Checks ReadBmp against streams built by the bitmap fixture. The first test reads one file of
 * each supported depth and row order and compares every pixel. The later tests start from one
 * small good file and damage it: by setting single header fields, by cutting it short at every
 * length, and by overwriting each byte in turn. Every rejected stream must give the same message,
 * and any image that is accepted must hold as many pixels as its size says. A final test checks
 * the menu picture's size and its bottom-left pixel.
 */
#include "art/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "art/picture_streams.h"
#include "tests/art/bitmap_fixture.h"

namespace teklo::art {
namespace {

using testing::DibFixture;
using testing::MakeBmp;
using testing::PutLe16;
using testing::PutLe32;
using Bytes = std::vector<std::uint8_t>;

// Makes each pixel's colour depend on its x and y, so a flipped or shifted row fails the
// comparison.
Rgb Coded(int x, int y) {
    return {static_cast<std::uint8_t>(x * 20 + 1), static_cast<std::uint8_t>(y * 30 + 2), 77};
}

// Sixteen distinct entries. The 1-bit cases use the first two, and the other indexed cases use all
// of them.
const std::vector<Rgb> kPalette = {{0, 0, 0},       {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                   {255, 255, 0},   {0, 255, 255}, {255, 0, 255}, {9, 9, 9},
                                   {128, 128, 128}, {1, 2, 3},     {4, 5, 6},     {7, 8, 9},
                                   {10, 11, 12},    {13, 14, 15},  {16, 17, 18},  {255, 255, 255}};

TEST(BmpReaderTest, ReadsEveryStoredLayout) {
    struct Case {
        const char* name;
        DibFixture dib;
    };
    // The index (x + 3y) modulo the table size varies along each row and between rows. Every index
    // stays below the table's size.
    auto indexed = [](int bits, int width, int height) {
        DibFixture dib{.width = width, .height = height, .bitCount = bits};
        dib.palette.assign(kPalette.begin(), kPalette.begin() + (bits == 1 ? 2 : 16));
        dib.index = [bits](int x, int y) { return (x + 3 * y) % (bits == 1 ? 2 : 16); };
        return dib;
    };
    // The widths make rows that need padding: 3 x 24 bits is 9 bytes stored in 12, 9 x 4 bits is
    // 4.5 bytes stored in 8, and 19 x 1 bit is 3 bytes stored in 4.
    const Case cases[] = {
        {"24-bit bottom-up", {.width = 5, .height = 3, .colour = Coded}},
        {"24-bit top-down", {.width = 5, .height = 3, .topDown = true, .colour = Coded}},
        {"24-bit rows padded", {.width = 3, .height = 7, .colour = Coded}},
        {"32-bit", {.width = 6, .height = 2, .bitCount = 32, .colour = Coded}},
        {"8-bit", indexed(8, 7, 5)},
        {"4-bit, odd width", indexed(4, 9, 3)},
        {"1-bit", indexed(1, 19, 4)},
    };
    for (const Case& c : cases) {
        const auto result = ReadBmp(MakeBmp(c.dib));
        ASSERT_TRUE(std::holds_alternative<RgbImage>(result)) << c.name;
        const RgbImage& image = std::get<RgbImage>(result);
        EXPECT_EQ(image.width, c.dib.width) << c.name;
        EXPECT_EQ(image.height, c.dib.height) << c.name;
        for (int y = 0; y < c.dib.height; ++y) {
            for (int x = 0; x < c.dib.width; ++x) {
                // Rows are compared counted from the top, so the bottom-up cases pass only if the
                // reader flips them.
                const Rgb want =
                    c.dib.bitCount >= 24 ? c.dib.colour(x, y) : c.dib.palette[c.dib.index(x, y)];
                ASSERT_EQ(image.At(x, y), want) << c.name << " at " << x << "," << y;
            }
        }
    }
}

// A 24-bit file of 4 x 4 pixels: the fields below sit at these offsets.
Bytes Good() {
    // The file is 102 bytes: a 14-byte file header, then the information header from 14, with no
    // table, then 48 bytes of pixels (4 rows of 12) from offset 54.
    return MakeBmp({.width = 4, .height = 4, .colour = Coded});
}

// Writes a 16-bit field when width is 2 and a 32-bit field otherwise, into a copy of the given
// stream.
Bytes With(std::size_t at, int width, std::uint32_t value, Bytes stream = Good()) {
    if (width == 2) {
        PutLe16(stream, at, value);
    } else {
        PutLe32(stream, at, value);
    }
    return stream;
}

TEST(BmpReaderTest, InvalidOrInconsistentFilesFailTheSameWay) {
    struct Case {
        const char* name;
        Bytes stream;
    };
    // The header announces a table of two entries, so pixel indices 2 and 3 point past it.
    DibFixture eightBit{.width = 4, .height = 4, .bitCount = 8, .palette = {{1, 1, 1}, {2, 2, 2}}};
    eightBit.index = [](int x, int) { return x; };  // indices 2 and 3 lie outside the table
    DibFixture indexAtTableSize = eightBit;
    indexAtTableSize.index = [](int x, int) { return x % 3; };  // 2 is the one index too many
    const Bytes good = Good();
    // The offsets follow Good: file size at 2, pixel offset at 10, header size at 14, width at 18,
    // height at 22, planes at 26, bit count at 28, compression at 30, image size at 34, and table
    // size at 46. A file size of 4000 and a pixel offset of 60 (60 + 48 = 108) both reach past the
    // 102 bytes, and an image size of 47 is one byte short of the 48 the rows take.
    const Case cases[] = {
        {"empty", {}},
        {"not BM", With(0, 2, 'B' | 'A' << 8)},
        {"file header only", Bytes(good.begin(), good.begin() + 14)},
        {"file size beyond the bytes", With(2, 4, 4000)},
        {"pixels beyond the bytes", With(10, 4, 60)},
        {"pixels offset past the end", With(10, 4, 0xFFFFFFF0)},
        {"pixels inside the header", With(10, 4, 20)},
        {"core header", With(14, 4, 12)},
        {"header longer than the file", With(14, 4, 124)},
        {"unknown header size", With(14, 4, 64)},
        {"zero width", With(18, 4, 0)},
        {"negative width", With(18, 4, 0xFFFFFFFC)},
        {"huge width", With(18, 4, 0x7FFFFFFF)},
        {"zero height", With(22, 4, 0)},
        {"most negative height", With(22, 4, 0x80000000)},
        {"huge height", With(22, 4, 0x7FFFFFFF)},
        {"two planes", With(26, 2, 2)},
        {"16 bits", With(28, 2, 16)},
        {"0 bits", With(28, 2, 0)},
        {"run-length compressed", With(30, 4, 1)},
        {"bit fields", With(30, 4, 3)},
        {"image size below the rows", With(34, 4, 47)},
        {"table larger than the depth allows", With(46, 4, 300, MakeBmp(eightBit))},
        {"table past the pixels offset", With(46, 4, 200, MakeBmp(eightBit))},
        {"index outside the table", MakeBmp(eightBit)},
        {"index equal to the table's size", MakeBmp(indexAtTableSize)},
    };
    for (const Case& c : cases) {
        const auto result = ReadBmp(c.stream);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.name;
        EXPECT_EQ(std::get<std::string>(result), "Bitmap image is not valid") << c.name;
    }
}

TEST(BmpReaderTest, EveryTruncationFails) {
    // With the recorded file size and with it left 0, so the pixel rows
    // themselves must be checked against the bytes.
    for (const Bytes& whole : {Good(), With(2, 4, 0)}) {
        // Each whole stream must read before the cut prefixes are tested. Otherwise a prefix that
        // fails would prove nothing.
        ASSERT_TRUE(std::holds_alternative<RgbImage>(ReadBmp(whole)));
        // Every length from 0 up to one byte short of the whole file must fail.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_TRUE(std::holds_alternative<std::string>(ReadBmp(cut))) << size;
        }
    }
}

// Every byte of a small 8-bit file set to values a parser trips on: each
// gives the bitmap error or an image whose size matches its pixels.
TEST(BmpReaderTest, EveryByteDamaged) {
    // 8-bit with a full 16-entry table. The indices (x + y) % 16 go no higher than 6, so the
    // undamaged file is valid. Rows take 8 bytes, and the file is 14 + 40 + 64 + 24 = 142 bytes.
    DibFixture dib{.width = 5, .height = 3, .bitCount = 8, .palette = kPalette};
    dib.index = [](int x, int y) { return (x + y) % 16; };
    const Bytes whole = MakeBmp(dib);
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Zero, one, the top bit alone and all bits set are written at each position: 4 values x
        // 142 positions = 568 reads.
        for (const std::uint8_t value : {0x00, 0x01, 0x80, 0xFF}) {
            Bytes stream = whole;
            stream[at] = value;
            const auto result = ReadBmp(stream);
            // A damaged byte may leave a file that still reads, for example a changed pixel index
            // within the table. That result is accepted as long as the pixel count matches the
            // width times the height.
            if (const auto* image = std::get_if<RgbImage>(&result)) {
                EXPECT_EQ(image->pixels.size(),
                          static_cast<std::size_t>(image->width) * image->height);
            } else {
                EXPECT_EQ(std::get<std::string>(result), "Bitmap image is not valid");
            }
        }
    }
}

TEST(BmpReaderTest, MenuPictureIsA32By32BitmapWithAWhiteBottomLeft) {
    const auto stream = MenuPictureStream();
    EXPECT_EQ(stream.size(), 3126u);
    const auto result = ReadBmp(stream);
    ASSERT_TRUE(std::holds_alternative<RgbImage>(result));
    const RgbImage& image = std::get<RgbImage>(result);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    // Rows are counted from the top, so (0, 31) is the bottom-left pixel.
    EXPECT_EQ(image.At(0, 31), (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace teklo::art
