/*
 * Checks JpegPicture, which reads a JPEG header on Load and decodes the whole stream again on each
 * Decode call, counting the decodes. The DecodeSettings library is a decoder library that header
 * reads load and keep. Each decode lets it go, and the tests expect separate settings to hold
 * separate libraries. The tests expect a failed decode to return its error once with an image of
 * whatever rows were decoded (white where none were), and later decodes to return the same image
 * with no error. Streams come from the libjpeg fixture, some with a byte changed or a segment
 * added to force a failure.
 */
#include "art/jpeg_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <jerror.h>

#include "art/jpeg_library.h"
#include "art/jpeg_markers.h"
#include "tests/art/jpeg_fixture.h"

namespace teklo::art {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 4 × 4 blocks alternate colour. Blocks whose indices have an even sum, such as the one holding
// (1,1), are blue {20, 40, 200}; the others are yellow.
Rgb Checks(int x, int y) {
    return ((x / 4 + y / 4) % 2) != 0 ? Rgb{250, 240, 10} : Rgb{20, 40, 200};
}

// The error text the tests expect for a libjpeg failure, built from its JERR_ code.
std::string JpegError(int code) {
    return "JPEG error #" + std::to_string(code);
}

JpegPicture Loaded(const Bytes& stream, DecodeSettings settings = {}) {
    // A load error is reported as a failure, and std::get then throws, which stops the test.
    auto result = JpegPicture::Load(stream, settings);
    if (auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *error;
    }
    return std::get<JpegPicture>(std::move(result));
}

// The first segment after `from` with the given marker.
const JpegSegment& Find(const JpegLayout& layout, std::uint8_t marker, std::size_t from = 0) {
    for (const JpegSegment& s : layout.segments) {
        if (s.marker == marker && s.offset >= from) {
            return s;
        }
    }
    // Throws so that a fixture without the marker stops the test instead of returning a bad
    // reference.
    throw std::runtime_error("marker not in the fixture");
}

TEST(JpegPictureTest, LoadTakesTheSizeFromTheHeaderAndDecodesNothing) {
    const Bytes stream = testing::EncodeJpeg({.width = 125, .height = 119}, Checks);
    JpegPicture picture = Loaded(stream);
    EXPECT_EQ(picture.Width(), 125);
    EXPECT_EQ(picture.Height(), 119);
    EXPECT_EQ(picture.DecodeCount(), 0);
}

// The picture keeps no pixels: each decode reads the stream again and gives
// the same image, handed over to the caller.
TEST(JpegPictureTest, EveryDecodeReadsTheStreamAgainAndGivesTheSameImage) {
    const Bytes stream = testing::EncodeJpeg({.width = 24, .height = 16}, Checks);
    const DecodeSettings settings;
    JpegPicture picture = Loaded(stream, settings);
    const JpegDecodeResult first = picture.Decode();
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.image.width, 24);
    EXPECT_EQ(first.image.height, 16);
    const Rgb blue = first.image.At(1, 1);
    // Loose bounds, because lossy compression moves the blue of {20, 40, 200} a little.
    EXPECT_LT(blue.r, 60);
    EXPECT_GT(blue.b, 160);
    for (int draw = 0; draw < 3; ++draw) {
        const JpegDecodeResult again = picture.Decode();
        EXPECT_FALSE(again.error);
        EXPECT_EQ(again.image.pixels, first.image.pixels);
        EXPECT_FALSE(settings.library->Loaded()) << "the decoder is let go after each decode";
    }
    // One first decode plus three more makes four.
    EXPECT_EQ(picture.DecodeCount(), 4);
}

// Reading headers loads the decoder once and keeps it for the pictures
// read after with the same settings; the first decode lets it go.
TEST(JpegPictureTest, HeadersShareOneLoadOfTheDecoderUntilADecode) {
    const Bytes stream = testing::EncodeJpeg({.width = 8, .height = 8}, Checks);
    const DecodeSettings settings;
    JpegLibrary& library = *settings.library;
    ASSERT_FALSE(library.Loaded()) << "nothing loads it before a picture is read";
    JpegPicture first = Loaded(stream, settings);
    ASSERT_TRUE(library.Loaded());
    // Kept so that the next header read can be shown to reuse the same function table instead of
    // loading the library again.
    const auto loaded = library.Functions();
    JpegPicture second = Loaded(stream, settings);
    EXPECT_EQ(std::get<const JpegApi*>(library.Functions()), std::get<const JpegApi*>(loaded));
    EXPECT_FALSE(second.Decode().error);
    // After a decode the library is no longer loaded, even though first still holds an undecoded
    // picture.
    EXPECT_FALSE(library.Loaded());
    EXPECT_FALSE(first.Decode().error) << "a later decode loads it again";
}

// The pictures of two displays have a decoder each: a decode of one
// display's picture lets go of that display's library only, and the other
// keeps the one its headers loaded.
TEST(JpegPictureTest, PicturesOfTwoDisplaysDoNotShareTheirDecoder) {
    const Bytes stream = testing::EncodeJpeg({.width = 8, .height = 8}, Checks);
    const DecodeSettings firstDisplay;
    const DecodeSettings secondDisplay;
    JpegPicture onFirst = Loaded(stream, firstDisplay);
    JpegPicture onSecond = Loaded(stream, secondDisplay);
    ASSERT_TRUE(secondDisplay.library->Loaded());
    const auto kept = secondDisplay.library->Functions();
    EXPECT_FALSE(onFirst.Decode().error);
    // The decode lets go of the first display's library.
    EXPECT_FALSE(firstDisplay.library->Loaded());
    ASSERT_TRUE(secondDisplay.library->Loaded()) << "another display's decode let it go";
    EXPECT_EQ(std::get<const JpegApi*>(secondDisplay.library->Functions()),
              std::get<const JpegApi*>(kept));
    EXPECT_FALSE(onSecond.Decode().error);
}

TEST(JpegPictureTest, OnlyPicturesAskedForAreDecoded) {
    std::vector<Bytes> streams;
    // Widths 8 to 11 make four different streams.
    for (int k = 0; k < 4; ++k) {
        streams.push_back(testing::EncodeJpeg({.width = 8 + k, .height = 8}, Checks));
    }
    std::vector<JpegPicture> pictures;
    for (const Bytes& stream : streams) {
        pictures.push_back(Loaded(stream));
    }
    pictures[2].Decode();
    pictures[0].Decode();
    std::vector<int> counts;
    for (const JpegPicture& p : pictures) {
        counts.push_back(p.DecodeCount());
    }
    // Only pictures 2 and 0 were decoded, once each.
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 1, 0}));
}

TEST(JpegPictureTest, AFailedDecodeReportsItsErrorOnceAndGivesTheSameImageAgain) {
    // A progressive stream whose second scan asks for coefficients 64 to 63:
    // the header reads, the decode fails before any row is delivered.
    Bytes stream = testing::EncodeJpeg({.width = 32, .height = 16, .progressive = true}, Checks);
    {
        const auto layout = std::get<JpegLayout>(ReadJpegLayout(stream));
        const JpegSegment& first = Find(layout, kMarkerSos);
        const JpegSegment& second = Find(layout, kMarkerSos, first.offset + 1);
        // Ss sits after the marker and length (4 bytes), the component count (1 byte) and two
        // bytes per component. For one component that is offset + 7.
        const std::size_t ss = second.offset + 4 + 1 + 2 * second.payload[0];
        stream[ss] = 64;
    }
    for (const bool paletteDisplay : {false, true}) {
        SCOPED_TRACE(paletteDisplay ? "palette display" : "true colour");
        JpegPicture picture = Loaded(stream, {.paletteDisplay = paletteDisplay});
        const JpegDecodeResult first = picture.Decode();
        EXPECT_EQ(first.error, JpegError(JERR_BAD_PROGRESSION));
        ASSERT_EQ(first.image.width, 32);
        ASSERT_EQ(first.image.height, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                // No row was delivered, so every pixel keeps the white the image starts with.
                ASSERT_EQ(first.image.At(x, y), (Rgb{255, 255, 255})) << x << "," << y;
            }
        }
        for (int again = 0; again < 2; ++again) {
            const JpegDecodeResult later = picture.Decode();
            EXPECT_FALSE(later.error) << "the error was reported a second time";
            EXPECT_EQ(later.image.pixels, first.image.pixels);
            EXPECT_EQ(later.image.palette, first.image.palette);
        }
        // One failing decode plus two quiet ones.
        EXPECT_EQ(picture.DecodeCount(), 3);
    }
}

TEST(JpegPictureTest, AnErrorAfterTheLastRowKeepsTheDecodedRows) {
    const Bytes clean = testing::EncodeJpeg({.width = 24, .height = 24}, Checks);
    const auto layout = std::get<JpegLayout>(ReadJpegLayout(clean));
    const JpegSegment& frame = Find(layout, kMarkerSof0);
    const JpegSegment& end = Find(layout, kMarkerEoi);
    // A second frame header between the scan and EOI is only met when the
    // decode finishes.
    Bytes stream(clean.begin(), clean.begin() + static_cast<std::ptrdiff_t>(end.offset));
    // Copies SOF0 from its 0xFF through the end of its payload, so the stream holds a second,
    // whole frame header before the new EOI.
    stream.insert(stream.end(), clean.data() + frame.offset,
                  frame.payload.data() + frame.payload.size());
    stream.insert(stream.end(), {0xFF, 0xD9});

    JpegPicture broken = Loaded(stream);
    JpegPicture good = Loaded(clean);
    const JpegDecodeResult result = broken.Decode();
    EXPECT_EQ(result.error, JpegError(JERR_SOF_DUPLICATE));
    // All rows were decoded before the error, so the pixels match a decode of the clean stream.
    EXPECT_EQ(result.image.pixels, good.Decode().image.pixels);
    // Decoded again, it gives the same rows and keeps quiet.
    const JpegDecodeResult again = broken.Decode();
    EXPECT_FALSE(again.error);
    EXPECT_EQ(again.image.pixels, result.image.pixels);
}

}  // namespace
}  // namespace teklo::art
