// The committed scalable icon: a square vector document of the icon's
// largest size, drawn with paths and gradients only. cairo falls back to an
// embedded bitmap for what SVG 1.1 cannot express, and a bitmap would blur
// when a menu scales the icon up.
#include <gtest/gtest.h>

#include <string>

#include "artgen/jpeg_codec.h"

namespace {

std::string CommittedSvg() {
    const auto bytes = teklo::artgen::ReadFileBytes(std::string(TEKLO_PICTURES_DIR) + "/teklo.svg");
    return {bytes.begin(), bytes.end()};
}

TEST(ScalableIcon, IsA48PixelSquareVectorDocument) {
    const std::string svg = CommittedSvg();
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find(R"(width="48px" height="48px" viewBox="0 0 48 48")"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos) << "a bitmap is embedded";
    EXPECT_NE(svg.find("<path"), std::string::npos);
    EXPECT_NE(svg.find("<radialGradient"), std::string::npos) << "the face's shading is lost";
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
