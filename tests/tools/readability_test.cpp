// The readability bar: with "23:59:59" in the skin's colour, bold,
// at its pixel size and place, at least 90 % of the picture pixels inside the
// text's box, and 90 % of those under its glyphs, reach a WCAG contrast
// ratio of 3:1 against the text colour, and the skin's text field holds the
// text. The box and the glyphs are measured with the face the window uses,
// through fontconfig and FreeType; the picture is the committed JPEG decoded
// as the program does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "artgen/contrast.h"
#include "artgen/jpeg_codec.h"
#include "artgen/time_font.h"
#include "artgen/time_on_skin.h"
#include "face/color.h"
#include "face/point_size.h"
#include "face/skin_table.h"

namespace {

using namespace teklo;
using namespace teklo::artgen;

// uk_UA's 24-hour form of the widest time of the day.
constexpr const char* kTimeText = "23:59:59";

RgbImage SkinPicture(int skin) {
    return DecodeJpeg(ReadFileBytes(std::string(TEKLO_PICTURES_DIR) + "/picture" +
                                    std::to_string(skin) + ".jpg"));
}

TEST(TimeFace, IsFoundThroughTheFallbackChain) {
    const FontFile font = ResolveTimeFont();
    std::printf("time face: %s, %s\n", font.family.c_str(), font.path.c_str());
    EXPECT_FALSE(font.path.empty());
}

TEST(TimeFace, LiberationSansBoldMakesTheTimeAt31Pixels124Wide) {
    const FontFile font = ResolveBoldFamily("Liberation Sans", true);
    const TextBox box = MeasureText(font, 31, kTimeText);
    EXPECT_NEAR(box.width, 124, 1);
    EXPECT_EQ(box.height, 36) << "ascender 29 plus descender 7 at 31 pixels";
}

class Readability : public testing::TestWithParam<int> {};

TEST_P(Readability, NinetyPercentOfTheTextBoxReachesThreeToOne) {
    const int skin = GetParam();
    const TSkin& row = SkinAt(skin);
    const RgbImage picture = SkinPicture(skin);
    const FontFile font = ResolveTimeFont();
    const int pixels = PointsToPixels(row.TimeSize, 96);
    const TextBox box = MeasureText(font, pixels, kTimeText);
    const Rgb color = ResolveTextColor(row.TimeColor, StandardSystemColors{});
    const std::uint8_t text[3] = {color.r, color.g, color.b};
    const teklo::artgen::Readability result =
        MeasureReadability(picture, row.TimeLeft, row.TimeTop, box.width, box.height, text);
    std::printf(
        "skin %d: text box %d x %d at (%d, %d), %d px: %.1f %% of %d pixels at 3:1 or more\n", skin,
        box.width, box.height, row.TimeLeft, row.TimeTop, pixels, result.percent(), result.pixels);
    RecordProperty("readable_percent", std::to_string(result.percent()));
    EXPECT_GT(result.pixels, 0);
    EXPECT_GE(result.percent(), 90.0);
}

// The field is the part of the picture made to carry the time: the time at
// the skin's size and place ends inside it, so the window draws it as the
// skin sets it, and the glyphs stand on pixels they contrast with.
TEST_P(Readability, TheFieldHoldsTheTimeWhoseGlyphsReachThreeToOneOnNinetyPercent) {
    const int skin = GetParam();
    const TimeOnSkin time =
        MeasureTimeOnSkin(SkinPicture(skin), skin, ResolveTimeFont(), kTimeText);
    const TSkin& row = SkinAt(skin);
    const art::TextField& field = time.field;
    std::printf(
        "skin %d: box %d x %d at (%d, %d) in field (%d, %d) to (%d, %d); %.1f %% of %d "
        "pixels under the glyphs at 3:1 or more\n",
        skin, time.box.width, time.box.height, row.TimeLeft, row.TimeTop, field.left, field.top,
        field.right, field.bottom, time.underGlyphs.percent(), time.underGlyphs.pixels);
    RecordProperty("glyph_readable_percent", std::to_string(time.underGlyphs.percent()));
    EXPECT_GE(row.TimeLeft, field.left);
    EXPECT_GE(row.TimeTop, field.top);
    EXPECT_LE(row.TimeLeft + time.box.width, field.right) << "the time ends past the field";
    EXPECT_LE(row.TimeTop + time.box.height, field.bottom) << "the line reaches below the field";
    EXPECT_GT(time.underGlyphs.pixels, time.box.width * time.box.height / 5)
        << "bold digits cover over a fifth of their box";
    EXPECT_GE(time.underGlyphs.percent(), 90.0);
}

INSTANTIATE_TEST_SUITE_P(AllSkins, Readability, testing::Range(1, 11),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Skin" + std::to_string(info.param);
                         });

}  // namespace
