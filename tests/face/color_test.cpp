/*
 * Tests how a TColor becomes the Rgb used to draw the time text, and the integer helpers for point
 * sizes. NumberedScheme returns a colour whose red part is the index asked for and counts its
 * lookups. A case can thereby show which system colour was read and that it was read anew at each
 * draw.
 */
#include "face/color.h"

#include <gtest/gtest.h>

#include "face/point_size.h"

namespace teklo {
namespace {

// A colour scheme whose colours tell their own number, and which can be
// changed between two draws.
class NumberedScheme final : public SystemColors {
  public:
    // Red carries the index and green the changeable shade, so clWindow resolving to {5, shade, 7}
    // shows that system colour 5 was asked for.
    Rgb Get(int index) const override {
        ++lookups;
        return {static_cast<std::uint8_t>(index), shade, 7};
    }
    std::uint8_t shade = 0;
    mutable int lookups = 0;
};

TEST(TextColor, NamedValues) {
    // The high byte 0xFF makes clWindow negative as a signed TColor, while clNone stays positive;
    // both signs are checked just below.
    EXPECT_EQ(static_cast<std::uint32_t>(clWindow), 0xFF000005u);
    EXPECT_EQ(clNone, 0x1FFFFFFF);
    EXPECT_LT(clWindow, 0);
    EXPECT_GT(clNone, 0);
}

TEST(TextColor, Rule) {
    const NumberedScheme scheme;
    struct Case {
        const char* name;
        TColor color;
        Rgb expected;
    };
    // 0x00123456 splits low byte first: red is 0x56, green 0x34 and blue 0x12.
    const Case cases[] = {
        {"clWindow is system colour 5", clWindow, {5, 0, 7}},
        {"clInfoBk is system colour 24", clInfoBk, {24, 0, 7}},
        {"clHighlightText is system colour 14", clHighlightText, {14, 0, 7}},
        {"clRed", clRed, {255, 0, 0}},
        {"clBlue", clBlue, {0, 0, 255}},
        {"clGreen", clGreen, {0, 128, 0}},
        {"clYellow", clYellow, {255, 255, 0}},
        {"clMaroon", clMaroon, {128, 0, 0}},
        {"clLime", clLime, {0, 255, 0}},
        {"a reference reads 0x00BBGGRR", 0x00123456, {0x56, 0x34, 0x12}},
        {"clNone draws dark", clNone, kNoneTextColor},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveTextColor(c.color, scheme), c.expected) << c.name;
    }
}

TEST(TextColor, SystemColourIsLookedUpAtEveryDraw) {
    NumberedScheme scheme;
    EXPECT_EQ(ResolveTextColor(clWindow, scheme).g, 0);
    scheme.shade = 99;
    EXPECT_EQ(ResolveTextColor(clWindow, scheme).g, 99);
    // Two clWindow draws make two lookups; clRed resolves without asking the scheme, so the count
    // stays at 2.
    EXPECT_EQ(scheme.lookups, 2);
    ResolveTextColor(clRed, scheme);
    EXPECT_EQ(scheme.lookups, 2);
}

TEST(TextColor, StandardSchemeHasAWhiteWindow) {
    EXPECT_EQ(ResolveTextColor(clWindow, StandardSystemColors{}), (Rgb{255, 255, 255}));
    EXPECT_EQ(ResolveTextColor(clWindowText, StandardSystemColors{}), (Rgb{0, 0, 0}));
}

TEST(PointSize, TableAt96And120PixelsPerInch) {
    struct Case {
        int points, at96, at120;
    };
    // Each entry is points × ppi / 72 rounded to nearest: 20 pt at 96 gives 26.67, so 27, and 22
    // pt at 120 gives 36.67, so 37.
    const Case cases[] = {{15, 20, 25}, {18, 24, 30}, {20, 27, 33}, {22, 29, 37}, {23, 31, 38}};
    for (const Case& c : cases) {
        EXPECT_EQ(PointsToPixels(c.points, 96), c.at96) << c.points << " pt";
        EXPECT_EQ(PointsToPixels(c.points, 120), c.at120) << c.points << " pt";
    }
}

TEST(PointSize, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    // Halves round away from zero whichever operand carries the sign: 3/2 gives 2, -3/2 and 3/-2
    // give -2, and 5/-2 gives -3. A zero divisor gives -1.
    const Case cases[] = {
        {3, 1, 2, 2},   {-3, 1, 2, -2}, {3, -1, 2, -2},
        {5, 1, -2, -3}, {1, 1, 3, 0},   {2, 1, 3, 1},
        {-2, 1, 3, -1}, {7, 1, 0, -1},  {65536, 65536, 65536, 65536},  // the product needs 64 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }
}

}  // namespace
}  // namespace teklo
