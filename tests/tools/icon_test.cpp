// The committed icon file: nine images, 4-, 8- then 32-bit, each at 48, 32
// and 16 pixels, each a BITMAPINFOHEADER image with its mask, the fixed
// image sizes, the standard 16-colour palette, graded alpha agreeing with
// the masks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "artgen/jpeg_codec.h"

namespace {

// One row per directory entry, in file order: pixel width and height, bit depth, and the byte
// count the directory records.
struct ImageRow {
    int size;
    int bits;
    std::uint32_t bytes;  // size of the image resource
};

// Each size is 40 header bytes plus palette, colour rows and mask rows, e.g. 48 px at 4 bits: 40 +
// 64 + 24*48 + 8*48 = 1640.
constexpr ImageRow kImages[9] = {
    {48, 4, 1640}, {32, 4, 744},   {16, 4, 296},   {48, 8, 3752},  {32, 8, 2216},
    {16, 8, 1384}, {48, 32, 9640}, {32, 32, 4264}, {16, 32, 1128},
};

// black, maroon, green, olive, navy, purple, teal, grey, silver, red, lime,
// yellow, blue, fuchsia, aqua, white
constexpr std::array<std::array<std::uint8_t, 3>, 16> kStandardPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

class CommittedIcon : public testing::Test {
  protected:
    void SetUp() override {
        // Reads the icon from the pictures directory named at build time; every test checks this
        // byte vector.
        ico = teklo::artgen::ReadFileBytes(std::string(TEKLO_PICTURES_DIR) + "/mainicon.ico");
    }
    // Little-endian reads through at(), so an offset past the end throws instead of reading out of
    // bounds; the top byte is cast so the shift into bit 31 stays unsigned.
    std::uint32_t U32(std::size_t at) const {
        return ico.at(at) | ico.at(at + 1) << 8 | ico.at(at + 2) << 16 |
               static_cast<std::uint32_t>(ico.at(at + 3)) << 24;
    }
    unsigned U16(std::size_t at) const { return ico.at(at) | ico.at(at + 1) << 8; }
    // Each directory entry is 16 bytes long and follows the 6-byte header; its image offset sits
    // at byte 12 of the entry.
    std::size_t Offset(int i) const { return U32(6 + 16 * static_cast<std::size_t>(i) + 12); }

    struct Layout {
        std::size_t palette;
        std::size_t pixels;
        std::size_t rowBytes;
        std::size_t mask;
        std::size_t maskRowBytes;
    };
    // Derives each part's start from the directory offset: palettes hold 4 bytes per colour, and
    // rows are padded to whole 32-bit words, e.g. 16 px at 32 bits gives colour rows of 64 bytes
    // and mask rows of 4.
    Layout ImageLayout(int i) const {
        const ImageRow& row = kImages[i];
        Layout l{};
        l.palette = Offset(i) + 40;
        l.pixels = l.palette + (row.bits <= 8 ? (std::size_t{4} << row.bits) : 0);
        l.rowBytes = ((static_cast<std::size_t>(row.size) * row.bits + 31) / 32) * 4;
        l.mask = l.pixels + l.rowBytes * static_cast<std::size_t>(row.size);
        l.maskRowBytes = ((static_cast<std::size_t>(row.size) + 31) / 32) * 4;
        return l;
    }
    // Mask bit of (x, y), y from the top.
    bool Masked(int i, int x, int y) const {
        const Layout l = ImageLayout(i);
        // Rows are stored bottom-up, so `y` from the top becomes row size-1-y; within a byte, the
        // leftmost pixel is the high bit.
        const std::size_t row =
            l.mask + l.maskRowBytes * static_cast<std::size_t>(kImages[i].size - 1 - y);
        return (ico.at(row + static_cast<std::size_t>(x / 8)) >> (7 - x % 8)) & 1;
    }

    std::vector<std::uint8_t> ico;
};

// Walks the 16-byte entries in turn and expects each image to start where the previous one ended;
// the colour count is 16 for 4-bit images and 0 otherwise.
TEST_F(CommittedIcon, DirectoryListsNineImagesByDepthThenSizeStoredBackToBack) {
    ASSERT_GE(ico.size(), 6u + 9 * 16);
    EXPECT_EQ(U16(0), 0u);
    EXPECT_EQ(U16(2), 1u) << "icon type";
    ASSERT_EQ(U16(4), 9u);
    std::size_t next = 6 + 9 * 16;
    for (int i = 0; i < 9; ++i) {
        const std::size_t e = 6 + 16 * static_cast<std::size_t>(i);
        const ImageRow& row = kImages[i];
        SCOPED_TRACE("image " + std::to_string(i) + ": " + std::to_string(row.bits) + "-bit " +
                     std::to_string(row.size));
        EXPECT_EQ(ico[e], row.size);
        EXPECT_EQ(ico[e + 1], row.size);
        EXPECT_EQ(ico[e + 2], row.bits == 4 ? 16 : 0) << "colour count";
        EXPECT_EQ(ico[e + 3], 0);
        EXPECT_EQ(U16(e + 4), 1u) << "planes";
        EXPECT_EQ(U16(e + 6), static_cast<unsigned>(row.bits));
        EXPECT_EQ(U32(e + 8), row.bytes) << "image resource size";
        EXPECT_EQ(U32(e + 12), next) << "images follow each other";
        next += row.bytes;
    }
    EXPECT_EQ(next, ico.size()) << "nothing after the last image";
}

TEST_F(CommittedIcon, EachImageIsABitmapInfoHeaderImageWithDoubledHeight) {
    for (int i = 0; i < 9; ++i) {
        const std::size_t at = Offset(i);
        const ImageRow& row = kImages[i];
        SCOPED_TRACE("image " + std::to_string(i));
        EXPECT_EQ(U32(at), 40u);
        EXPECT_EQ(U32(at + 4), static_cast<std::uint32_t>(row.size));
        // The height is doubled because the header covers the colour image and the AND mask stored
        // after it.
        EXPECT_EQ(U32(at + 8), static_cast<std::uint32_t>(2 * row.size)) << "colour image and mask";
        EXPECT_EQ(U16(at + 12), 1u);
        EXPECT_EQ(U16(at + 14), static_cast<unsigned>(row.bits));
        EXPECT_EQ(U32(at + 16), 0u) << "BI_RGB";
        const Layout l = ImageLayout(i);
        EXPECT_EQ(l.mask + l.maskRowBytes * static_cast<std::size_t>(row.size), at + row.bytes)
            << "header, palette, colour rows and AND mask fill the resource exactly";
    }
}

TEST_F(CommittedIcon, SixteenColourImagesUseTheStandardPaletteInItsOrder) {
    // Only images 0 to 2 are 4-bit; each entry is stored as blue, green, red and a zero byte,
    // which is why the RGB table is indexed in reverse.
    for (int i = 0; i < 3; ++i) {
        const std::size_t palette = ImageLayout(i).palette;
        for (std::size_t k = 0; k < 16; ++k) {
            EXPECT_EQ(ico[palette + 4 * k + 2], kStandardPalette[k][0])
                << "image " << i << " entry " << k;
            EXPECT_EQ(ico[palette + 4 * k + 1], kStandardPalette[k][1])
                << "image " << i << " entry " << k;
            EXPECT_EQ(ico[palette + 4 * k], kStandardPalette[k][2])
                << "image " << i << " entry " << k;
            EXPECT_EQ(ico[palette + 4 * k + 3], 0) << "image " << i << " entry " << k;
        }
    }
}

// The corners must be masked, while the centre and the points one pixel in from the top and left
// edges must be unmasked.
TEST_F(CommittedIcon, EveryImageIsRoundTransparentAtTheCornersAndOpaqueInTheMiddle) {
    for (int i = 0; i < 9; ++i) {
        const int s = kImages[i].size;
        SCOPED_TRACE("image " + std::to_string(i));
        EXPECT_TRUE(Masked(i, 0, 0));
        EXPECT_TRUE(Masked(i, s - 1, 0));
        EXPECT_TRUE(Masked(i, 0, s - 1));
        EXPECT_TRUE(Masked(i, s - 1, s - 1));
        EXPECT_FALSE(Masked(i, s / 2, s / 2));
        EXPECT_FALSE(Masked(i, s / 2, 1)) << "the rim reaches the top edge";
        EXPECT_FALSE(Masked(i, 1, s / 2)) << "the rim reaches the left edge";
    }
}

// Covers the six palette images: their first palette entry must be black, and every masked pixel
// must use index 0; at 4 bits, the left pixel of each byte is its high nibble.
TEST_F(CommittedIcon, PaletteImagesShowBlackUnderTheirMask) {
    for (int i = 0; i < 6; ++i) {
        const ImageRow& row = kImages[i];
        const Layout l = ImageLayout(i);
        EXPECT_EQ(ico[l.palette], 0);
        EXPECT_EQ(ico[l.palette + 1], 0);
        EXPECT_EQ(ico[l.palette + 2], 0);
        for (int y = 0; y < row.size; ++y) {
            for (int x = 0; x < row.size; ++x) {
                const std::size_t at =
                    l.pixels + l.rowBytes * static_cast<std::size_t>(row.size - 1 - y);
                const unsigned index =
                    row.bits == 8
                        ? ico[at + static_cast<std::size_t>(x)]
                        : (ico[at + static_cast<std::size_t>(x / 2)] >> (x % 2 == 0 ? 4 : 0)) & 15;
                if (Masked(i, x, y)) {
                    EXPECT_EQ(index, 0u) << "image " << i << " at " << x << ", " << y;
                }
            }
        }
    }
}

// In the 32-bit images, alpha is the fourth byte of each BGRA pixel; alpha 0 must match the mask
// exactly, and at least 8 distinct partial values must appear.
TEST_F(CommittedIcon, TrueColourImagesHaveGradedAlphaWhoseClearPixelsAreTheMask) {
    for (int i = 6; i < 9; ++i) {
        const ImageRow& row = kImages[i];
        const Layout l = ImageLayout(i);
        std::set<int> partial;
        for (int y = 0; y < row.size; ++y) {
            for (int x = 0; x < row.size; ++x) {
                const std::size_t at = l.pixels +
                                       l.rowBytes * static_cast<std::size_t>(row.size - 1 - y) +
                                       static_cast<std::size_t>(x) * 4;
                const int alpha = ico[at + 3];
                EXPECT_EQ(alpha == 0, Masked(i, x, y)) << "image " << i << " at " << x << ", " << y;
                if (alpha > 0 && alpha < 255) {
                    partial.insert(alpha);
                }
            }
        }
        EXPECT_GE(partial.size(), 8u) << "image " << i << ": a soft, graded edge";
    }
}

}  // namespace
