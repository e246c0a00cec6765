/*
 * Checks the embedded picture streams against the files in TEKLO_PICTURES_DIR, byte for byte. It
 * also checks that each role accessor points at the same bytes as the lookup by file name. Every
 * JPEG must load and decode at its size for both a true-colour and a palette display.
 */
#include "art/picture_streams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/embedded_streams.h"
#include "art/jpeg_picture.h"

namespace teklo::art {
namespace {

std::vector<std::uint8_t> ReadSourceFile(const std::string& name) {
    std::ifstream file(std::string(TEKLO_PICTURES_DIR) + "/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the caller's non-empty check
    // catches.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(PictureStreamsTest, CarriesEveryCommittedFileUnchanged) {
    const char* const names[] = {"picture1.jpg", "picture2.jpg",  "picture3.jpg", "picture4.jpg",
                                 "picture5.jpg", "picture6.jpg",  "picture7.jpg", "picture8.jpg",
                                 "picture9.jpg", "picture10.jpg", "close.jpg",    "menu.bmp",
                                 "mainicon.ico"};
    // Thirteen streams are carried, one for each listed name.
    EXPECT_EQ(EmbeddedStreams().size(), std::size(names));
    for (const char* name : names) {
        const auto file = ReadSourceFile(name);
        ASSERT_FALSE(file.empty()) << name;
        const auto carried = FindEmbeddedStream(name);
        EXPECT_EQ(std::vector<std::uint8_t>(carried.begin(), carried.end()), file) << name;
    }
    EXPECT_TRUE(FindEmbeddedStream("picture11.jpg").empty());
}

TEST(PictureStreamsTest, RolesNameTheirFiles) {
    for (int k = 1; k <= 10; ++k) {
        // The accessor and the name lookup must return the same data pointer, not just equal
        // bytes.
        EXPECT_EQ(SkinPictureStream(k).data(),
                  FindEmbeddedStream("picture" + std::to_string(k) + ".jpg").data())
            << k;
        EXPECT_FALSE(SkinPictureStream(k).empty()) << k;
    }
    // Skin pictures are numbered 1 to 10; numbers outside that range give an empty span.
    EXPECT_TRUE(SkinPictureStream(0).empty());
    EXPECT_TRUE(SkinPictureStream(11).empty());
    EXPECT_EQ(ClosePictureStream().data(), FindEmbeddedStream("close.jpg").data());
    EXPECT_EQ(MenuPictureStream().data(), FindEmbeddedStream("menu.bmp").data());
    EXPECT_EQ(IconStream().data(), FindEmbeddedStream("mainicon.ico").data());
}

TEST(PictureStreamsTest, EveryJpegLoadsWithItsSizeAndDecodes) {
    struct Case {
        const char* name;
        std::span<const std::uint8_t> stream;
        int width;
        int height;
    };
    std::vector<Case> cases;
    // Picture 5 is three columns narrower and picture 2 nine rows shorter.
    for (int k = 1; k <= 10; ++k) {
        cases.push_back(
            {"skin picture", SkinPictureStream(k), k == 5 ? 125 : 128, k == 2 ? 119 : 128});
    }
    cases.push_back({"close picture", ClosePictureStream(), 16, 16});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(i + 1));
        for (const bool paletteDisplay : {false, true}) {
            auto loaded = JpegPicture::Load(c.stream, {.paletteDisplay = paletteDisplay});
            ASSERT_TRUE(std::holds_alternative<JpegPicture>(loaded))
                << std::get<std::string>(loaded);
            JpegPicture& picture = std::get<JpegPicture>(loaded);
            EXPECT_EQ(picture.Width(), c.width);
            EXPECT_EQ(picture.Height(), c.height);
            const auto drawn = picture.Decode();
            EXPECT_FALSE(drawn.error) << *drawn.error;
            EXPECT_EQ(drawn.image.width, c.width);
            EXPECT_EQ(drawn.image.height, c.height);
            // A palette display decodes to 8-bit indices, and any other display decodes to 4-byte
            // Bgrx.
            EXPECT_EQ(drawn.image.format,
                      paletteDisplay ? PixelFormat::Indexed8 : PixelFormat::Bgrx);
            if (paletteDisplay) {
                // The palette is limited to 236 entries.
                EXPECT_LE(drawn.image.palette.size(), 236u);
            }
        }
    }
}

}  // namespace
}  // namespace teklo::art
