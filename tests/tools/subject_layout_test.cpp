// The committed pictures against the places of their subjects:
// what lies where, read from the decoded pixels. Regions keep a pixel or two
// away from edges, where JPEG ringing blurs colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "artgen/contrast.h"
#include "artgen/jpeg_codec.h"

namespace {

using teklo::artgen::RgbImage;

// Reads a file from the pictures directory and returns its decoded pixels.
RgbImage Picture(const std::string& file) {
    return teklo::artgen::DecodeJpeg(
        teklo::artgen::ReadFileBytes(std::string(TEKLO_PICTURES_DIR) + "/" + file));
}

double Luminance(const std::uint8_t* p) {
    return teklo::artgen::RelativeLuminance(p[0], p[1], p[2]);
}

// Share of pixels in columns x0..x1 and rows y0..y1 (inclusive) that pass.
double Share(const RgbImage& image, int x0, int y0, int x1, int y1,
             const std::function<bool(const std::uint8_t*)>& test) {
    int pass = 0;
    int all = 0;
    // Both bounds are inclusive: Share(image, 7, 31, 120, 62, Dark) counts 114 columns by 32 rows,
    // 3648 pixels. Every call here passes x0 <= x1 and y0 <= y1, so all is at least 1 before the
    // division.
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            ++all;
            pass += test(image.At(x, y)) ? 1 : 0;
        }
    }
    return static_cast<double>(pass) / all;
}

bool Dark(const std::uint8_t* p) {
    // Luminance below 0.02 counts as black.
    return Luminance(p) < 0.02;
}
bool White(const std::uint8_t* p) {
    // Every channel must be 240 or more; because the test is per channel, a light tint fails even
    // when its luminance is high.
    return p[0] >= 240 && p[1] >= 240 && p[2] >= 240;
}
bool Light(const std::uint8_t* p) {
    // Looser than White: luminance above 0.75 also admits pale tints and silver.
    return Luminance(p) > 0.75;
}

TEST(PictureSubjects, Picture1HasItsBlackBandAndBlackCaption) {
    const RgbImage image = Picture("picture1.jpg");
    EXPECT_GE(Share(image, 7, 31, 120, 62, Dark), 0.99)
        << "the band, rows 28 to 64, columns 5 to 122";
    // Rows 67 to 82, between the band and the caption, may hold at most 1 % dark pixels.
    EXPECT_LE(Share(image, 7, 67, 120, 82, Dark), 0.01) << "silver between band and caption";
    // At least 15 % of the caption box must be dark, which is ink from the letters.
    const double ink = Share(image, 15, 85, 110, 105, Dark);
    EXPECT_GE(ink, 0.15) << "black letters in the caption box";
    EXPECT_LE(Share(image, 7, 108, 120, 120, Dark), 0.01) << "nothing below the caption";
}

TEST(PictureSubjects, Picture2IsAWhiteBubbleAcrossThePictureInAThickToThinBlackLine) {
    const RgbImage image = Picture("picture2.jpg");
    EXPECT_GE(Share(image, 6, 14, 126, 73, White), 0.99)
        << "white interior through column 126, where skin 2's time ends";
    // The thick left part of the outline is sampled in columns 0 to 2 and the thin right part only
    // in column 127.
    EXPECT_GE(Share(image, 0, 30, 2, 60, Dark), 0.99) << "left line, columns 0 to 3";
    EXPECT_GE(Share(image, 127, 24, 127, 60, Dark), 0.99) << "right line, column 127";
    EXPECT_GE(Share(image, 30, 0, 100, 2, Dark), 0.99) << "top line, rows 0 to 3";
    EXPECT_GE(Share(image, 30, 82, 100, 84, Dark), 0.99) << "bottom line, rows 81 to 85";
    EXPECT_GE(Share(image, 0, 116, 127, 118, Light), 0.99)
        << "light bottom edge above the uncovered rows";
    // Columns 70 to 127 below the bubble stay light.
    EXPECT_GE(Share(image, 70, 90, 127, 118, Light), 0.99) << "the puffs lie to the left";
}

TEST(PictureSubjects, Picture3KeepsItsMiddleBandWhite) {
    const RgbImage image = Picture("picture3.jpg");
    EXPECT_GE(Share(image, 0, 42, 127, 88, White), 0.97) << "rows 42 to 88 almost free of flames";
    // First channel above 180 and third below 120, which rejects white and grey.
    auto fiery = [](const std::uint8_t* p) { return p[0] > 180 && p[2] < 120; };
    EXPECT_GE(Share(image, 0, 0, 127, 30, fiery), 0.3) << "flames and burning letters at the top";
    EXPECT_GE(Share(image, 0, 100, 127, 127, fiery), 0.4) << "fires at the bottom";
}

TEST(PictureSubjects, Picture4HasAPaleDisplayPlateBetweenItsGaugesAndSwitches) {
    const RgbImage image = Picture("picture4.jpg");
    EXPECT_GE(Share(image, 9, 43, 118, 76, Light), 0.99)
        << "the plate's pale face, rows 42 to 77, under skin 4's blue text";
    // Third channel at least 40 above the first and luminance under 0.2, a dark blue; steel below
    // uses the same hue test with luminance above 0.2.
    auto navy = [](const std::uint8_t* p) { return p[2] > p[0] + 40 && Luminance(p) < 0.2; };
    EXPECT_GE(Share(image, 20, 39, 108, 40, navy), 0.9) << "the plate's bezel above";
    EXPECT_GE(Share(image, 20, 80, 108, 80, navy), 0.9) << "and below";
    for (int cx : {22, 54, 86}) {
        // SCOPED_TRACE attaches the gauge column to any failure in this loop iteration.
        SCOPED_TRACE("gauge at column " + std::to_string(cx));
        // Rows 26 to 30 across 13 columns centred on each gauge, which are 32 columns apart.
        EXPECT_GE(Share(image, cx - 6, 26, cx + 6, 30, Light), 0.6) << "a white dial";
        EXPECT_LE(Share(image, cx - 6, 36, cx + 6, 38, White), 0.05) << "ending above the plate";
    }
    auto steel = [](const std::uint8_t* p) { return p[2] > p[0] + 40 && Luminance(p) > 0.2; };
    EXPECT_GE(Share(image, 16, 84, 112, 88, steel), 0.95)
        << "blue panel between plate and switches";
}

TEST(PictureSubjects, Picture5HasABlueTopAboveAWhiteSilverFront) {
    const RgbImage image = Picture("picture5.jpg");
    // Blue beats red by over 40 and green by over 10.
    auto blue = [](const std::uint8_t* p) { return p[2] > p[0] + 40 && p[2] > p[1] + 10; };
    EXPECT_GE(Share(image, 6, 5, 118, 64, blue), 0.9) << "translucent blue top, rows 2 to 67";
    EXPECT_GE(Share(image, 12, 72, 112, 104, Light), 0.99) << "white-silver front, rows 69 to 121";
    // Column 124 of every row.
    EXPECT_GE(Share(image, 124, 0, 124, 127, Light), 0.99)
        << "light right edge beside the uncovered columns";
    auto green = [](const std::uint8_t* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 60; };
    // Only 20 % of the 9 by 10 square must be green, since the lamp does not fill it.
    EXPECT_GE(Share(image, 106, 108, 114, 117, green), 0.2) << "the green lamp at the bottom right";
}

TEST(PictureSubjects, Picture7HasItsGreenPlayTriangleReachingTheRightEdge) {
    const RgbImage image = Picture("picture7.jpg");
    auto green = [](const std::uint8_t* p) { return p[1] > p[0] + 50 && p[1] > p[2] + 40; };
    // A 19-column by 66-row block inside the triangle must be almost entirely green.
    EXPECT_GE(Share(image, 42, 30, 60, 95, green), 0.99) << "the triangle's broad side";
    EXPECT_GE(Share(image, 118, 61, 124, 63, green), 0.9) << "its tip at the right edge";
    EXPECT_LE(Share(image, 0, 0, 127, 17, green), 0.01) << "no green above row 19";
    EXPECT_LE(Share(image, 0, 108, 127, 127, green), 0.01) << "no green below row 105";
    auto blue = [](const std::uint8_t* p) { return p[2] > p[0] + 60 && p[2] > p[1] + 30; };
    EXPECT_GE(Share(image, 4, 55, 10, 70, blue), 0.99) << "the blue ring at the left";
}

TEST(PictureSubjects, Picture8HasItsDarkestSheenAtRows64To68) {
    const RgbImage image = Picture("picture8.jpg");
    // Mean luminance of row y over columns 4 to 123, which is 120 pixels, hence the division by
    // 120.
    auto rowMean = [&image](int y) {
        double sum = 0;
        for (int x = 4; x < 124; ++x) {
            sum += Luminance(image.At(x, y));
        }
        return sum / 120;
    };
    // The darkest of three sampled sheen rows must be at least 0.1 below rows 46 and 86, and row
    // 66 must also be darker than rows 56 and 76.
    const double darkest = std::min({rowMean(64), rowMean(66), rowMean(68)});
    EXPECT_LT(darkest, rowMean(46) - 0.1) << "the sheen deepens from row 46";
    EXPECT_LT(darkest, rowMean(86) - 0.1) << "and fades by row 86";
    EXPECT_LT(rowMean(66), rowMean(56));
    EXPECT_LT(rowMean(66), rowMean(76));
}

TEST(PictureSubjects, Picture9HasAWhiteScreenFramedInBlack) {
    const RgbImage image = Picture("picture9.jpg");
    EXPECT_GE(Share(image, 15, 12, 111, 77, White), 0.99)
        << "white rows 10 to 79, columns 13 to 113";
    EXPECT_GE(Share(image, 9, 20, 11, 70, Dark), 0.95) << "black frame at the left";
    EXPECT_GE(Share(image, 30, 81, 100, 83, Dark), 0.95) << "black frame below";
    auto grey = [](const std::uint8_t* p) {
        // Grey means the first and third channels within 24 of each other and a mid-range second
        // channel.
        return std::abs(p[0] - p[2]) < 24 && p[1] > 90 && p[1] < 220;
    };
    EXPECT_GE(Share(image, 4, 88, 123, 124, grey), 0.8) << "grey lower part";
}

TEST(PictureSubjects, Picture10IsACentredBlackTenPointedStarWithOnePointUp) {
    const RgbImage image = Picture("picture10.jpg");
    auto black = [](const std::uint8_t* p) { return Luminance(p) < 0.05; };
    EXPECT_GE(Share(image, 24, 54, 103, 77, black), 0.99) << "the star's body under skin 10's text";
    // At a radius between notches and tips, the points are 36 degrees apart:
    // black at every tip direction, white halfway between.
    for (int i = 0; i < 10; ++i) {
        // With y pointing down, -pi/2 points straight up and angles turn clockwise; points are
        // pi/5 (36 degrees) apart, and each gap lies pi/10 past its tip.
        const double tip = -M_PI / 2 + i * M_PI / 5;
        const double between = tip + M_PI / 10;
        // Radius 56 around (64, 64): point 0 lands at (64, 8), and its gap at -72 degrees lands at
        // (81, 10) after truncation.
        const int tx = static_cast<int>(64 + 56 * std::cos(tip));
        const int ty = static_cast<int>(64 + 56 * std::sin(tip));
        const int bx = static_cast<int>(64 + 56 * std::cos(between));
        const int by = static_cast<int>(64 + 56 * std::sin(between));
        // The clamp keeps each sample inside the 128 by 128 picture.
        EXPECT_TRUE(black(image.At(std::clamp(tx, 0, 127), std::clamp(ty, 0, 127))))
            << "point " << i;
        EXPECT_TRUE(Light(image.At(std::clamp(bx, 0, 127), std::clamp(by, 0, 127))))
            << "gap after point " << i;
    }
    // Opposite corners must be pure white, outside the star.
    EXPECT_TRUE(White(image.At(0, 0)));
    EXPECT_TRUE(White(image.At(127, 127)));
}

}  // namespace
