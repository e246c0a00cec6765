// The committed menu picture: one 3126-byte BMP with exactly
// the header fields the menu expects, white where the menu must show through.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "artgen/jpeg_codec.h"

namespace {

class CommittedMenuBmp : public testing::Test {
  protected:
    void SetUp() override {
        bmp = teklo::artgen::ReadFileBytes(std::string(TEKLO_PICTURES_DIR) + "/menu.bmp");
        // 3126 = 54 header bytes + 3072 pixel bytes. Every later index depends on this size, so a
        // mismatch stops the test.
        ASSERT_EQ(bmp.size(), 3126u);
    }
    // Little-endian 32-bit read. The top byte is cast first, because a promoted int shifted left
    // by 24 can overflow when the byte is 128 or more.
    std::uint32_t U32(std::size_t at) const {
        return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 |
               static_cast<std::uint32_t>(bmp[at + 3]) << 24;
    }
    // Little-endian 16-bit read.
    unsigned U16(std::size_t at) const { return bmp[at] | bmp[at + 1] << 8; }
    // Pixel (x, y) with y counted from the top; rows are stored bottom-up, BGR.
    std::array<std::uint8_t, 3> Rgb(int x, int y) const {
        // Each row is 32 pixels * 3 bytes = 96 bytes, already a multiple of 4, so rows have no
        // padding. (0, 31) lands at 54, the first stored pixel, and (31, 0) at 54 + 31 * 96 + 93 =
        // 3123, the last.
        const std::size_t at =
            54 + static_cast<std::size_t>(31 - y) * 96 + static_cast<std::size_t>(x) * 3;
        // Reverses the stored blue, green, red bytes into red, green, blue order.
        return {bmp[at + 2], bmp[at + 1], bmp[at]};
    }
    bool IsWhite(int x, int y) const {
        return Rgb(x, y) == std::array<std::uint8_t, 3>{255, 255, 255};
    }

    std::vector<std::uint8_t> bmp;
};

TEST_F(CommittedMenuBmp, FileHeaderHasTheExactFields) {
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(2), 3126u) << "file size";
    EXPECT_EQ(U16(6), 0u);
    EXPECT_EQ(U16(8), 0u);
    EXPECT_EQ(U32(10), 54u) << "pixel data offset";
}

TEST_F(CommittedMenuBmp, InformationHeaderHasTheExactFields) {
    EXPECT_EQ(U32(14), 40u) << "header size";
    EXPECT_EQ(static_cast<std::int32_t>(U32(18)), 32);
    // Width and height are both 32.
    EXPECT_EQ(static_cast<std::int32_t>(U32(22)), 32) << "positive: rows bottom-up";
    EXPECT_EQ(U16(26), 1u) << "planes";
    EXPECT_EQ(U16(28), 24u) << "bits per pixel";
    EXPECT_EQ(U32(30), 0u) << "BI_RGB";
    // 32 rows * 96 bytes = 3072, matching the size check in SetUp.
    EXPECT_EQ(U32(34), 3072u) << "image size";
    // 3780 pixels per metre is about 96 dots per inch (3780 * 0.0254 = 96.01).
    EXPECT_EQ(U32(38), 3780u) << "horizontal pixels per metre";
    EXPECT_EQ(U32(42), 3780u) << "vertical pixels per metre";
    EXPECT_EQ(U32(46), 0u) << "colours used: no colour table";
    EXPECT_EQ(U32(50), 0u) << "important colours";
}

TEST_F(CommittedMenuBmp, BottomLeftPixelRightColumnAndBottomRowArePureWhite) {
    // Reads the bottom-left pixel straight from the stored bytes, independent of Rgb's index
    // arithmetic.
    EXPECT_EQ(bmp[54], 255);
    EXPECT_EQ(bmp[55], 255);
    EXPECT_EQ(bmp[56], 255);
    // Column 31 and row 31 together make 63 distinct pixels that must all be white.
    for (int i = 0; i < 32; ++i) {
        EXPECT_TRUE(IsWhite(31, i)) << "right column, row " << i;
        EXPECT_TRUE(IsWhite(i, 31)) << "bottom row, column " << i;
    }
}

TEST_F(CommittedMenuBmp, WhiteSurroundsARoundNavyBadge) {
    for (auto [x, y] :
         {std::pair{0, 0}, {30, 0}, {0, 30}, {30, 30}, {1, 1}, {29, 1}, {1, 29}, {29, 29}}) {
        EXPECT_TRUE(IsWhite(x, y)) << "corner pixel " << x << ", " << y;
    }
    // The badge's edge, just inside the circle on four sides: dark navy blue.
    for (auto [x, y] : {std::pair{15, 2}, {2, 15}, {15, 28}, {28, 15}}) {
        const auto p = Rgb(x, y);
        EXPECT_LT(p[0], 80) << x << ", " << y;
        EXPECT_LT(p[1], 90) << x << ", " << y;
        // Blue must exceed red by more than 25 while staying under 170, so neither grey nor bright
        // blue passes.
        EXPECT_GT(p[2], p[0] + 25) << "blue dominates at " << x << ", " << y;
        EXPECT_LT(p[2], 170) << x << ", " << y;
    }
}

TEST_F(CommittedMenuBmp, Has225PureWhitePixelsAndAMegaphoneThatIsNotTransparent) {
    int white = 0;
    int nearWhite = 0;  // the megaphone: light, but not the transparent colour
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const auto p = Rgb(x, y);
            // Pure white is counted first, so the near-white tally only holds light pixels with
            // some channel below 255.
            if (IsWhite(x, y)) {
                ++white;
            } else if (p[0] >= 225 && p[1] >= 225 && p[2] >= 225) {
                ++nearWhite;
            }
        }
    }
    // 225 of the 1024 pixels must be exactly white, and the megaphone needs at least 60 other
    // pixels with every channel at 225 or more.
    EXPECT_EQ(white, 225);
    EXPECT_GE(nearWhite, 60);
}

}  // namespace
