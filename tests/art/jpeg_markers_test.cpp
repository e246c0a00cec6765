/*
 * Checks ReadJpegLayout, which splits a JPEG byte stream into segments and counts the bytes after
 * EOI, or returns an error string. Each segment records its marker, offset, payload and any
 * entropy-coded data that follows it. The first test walks a libjpeg stream and checks that the
 * segments tile it byte for byte. The second checks how scan data, stuffed bytes, restart markers
 * and trailing bytes are split. The last feeds broken streams that must all be rejected.
 */
#include "art/jpeg_markers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/art/jpeg_fixture.h"

namespace teklo::art {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reports the error as a test failure, then still calls std::get. On an error that throws
// std::bad_variant_access, which ends the test instead of reading a layout that is not there.
const JpegLayout& Layout(const std::variant<JpegLayout, std::string>& result) {
    if (const auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *error;
    }
    return std::get<JpegLayout>(result);
}

TEST(JpegMarkersTest, WalksAnEncoderStreamSegmentBySegment) {
    // x*10 reaches 230 and y*15 reaches 225 at the last column and row, so no channel wraps.
    const Bytes stream = testing::EncodeJpeg({.width = 24, .height = 16}, [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 15), 90};
    });
    const auto result = ReadJpegLayout(stream);
    const JpegLayout& layout = Layout(result);

    std::vector<std::uint8_t> markers;
    for (const auto& s : layout.segments) {
        markers.push_back(s.marker);
    }
    // libjpeg's baseline writer: JFIF, two quantisation tables, the frame,
    // four Huffman tables, one scan.
    const std::vector<std::uint8_t> expected = {kMarkerSoi,  kMarkerApp0, kMarkerDqt, kMarkerDqt,
                                                kMarkerSof0, kMarkerDht,  kMarkerDht, kMarkerDht,
                                                kMarkerDht,  kMarkerSos,  kMarkerEoi};
    EXPECT_EQ(markers, expected);
    EXPECT_EQ(layout.trailingBytes, 0u);

    // Segments tile the stream: each starts where the previous one ends.
    std::size_t expectedOffset = 0;
    for (const auto& s : layout.segments) {
        EXPECT_EQ(s.offset, expectedOffset) << "marker " << int{s.marker};
        EXPECT_EQ(stream[s.offset], 0xFF);
        EXPECT_EQ(stream[s.offset + 1], s.marker);
        // SOI and EOI are two bytes long. The other segments have a big-endian length that counts
        // its own two bytes, so the payload is length - 2 bytes starting at offset + 4. Only SOS
        // is followed by entropy data, which runs up to the next marker.
        const bool standalone = s.marker == kMarkerSoi || s.marker == kMarkerEoi;
        if (standalone) {
            EXPECT_TRUE(s.payload.empty());
            expectedOffset = s.offset + 2;
        } else {
            EXPECT_EQ(s.payload.data(), stream.data() + s.offset + 4);
            EXPECT_EQ((stream[s.offset + 2] << 8 | stream[s.offset + 3]) - 2,
                      static_cast<int>(s.payload.size()));
            expectedOffset = s.offset + 4 + s.payload.size() + s.entropy.size();
        }
        EXPECT_EQ(s.entropy.empty(), s.marker != kMarkerSos);
    }
    // The walk must end exactly on the last byte, which matches trailingBytes being zero.
    EXPECT_EQ(expectedOffset, stream.size());

    // Index 4 is SOF0 in the order checked above. Its payload holds the precision byte, then
    // height and width as big-endian pairs.
    const JpegSegment& frame = layout.segments[4];
    ASSERT_GE(frame.payload.size(), 5u);
    EXPECT_EQ(frame.payload[1] << 8 | frame.payload[2], 16);  // height
    EXPECT_EQ(frame.payload[3] << 8 | frame.payload[4], 24);  // width
}

TEST(JpegMarkersTest, KeepsStuffedBytesAndRestartsInsideTheScanAndCountsTrailingBytes) {
    // SOI is at 0 and SOS at 2, with length 3, so its one payload byte is at 6. Entropy data runs
    // from 7 to 14, EOI is at 15, and three bytes follow it. In the scan, FF 00 is a stuffed byte,
    // FF D3 is a restart marker, and the last FF is a fill byte before FF D9; all three stay in
    // the entropy span.
    const Bytes stream = {0xFF, 0xD8,                                      // SOI
                          0xFF, 0xDA, 0x00, 0x03, 0x07,                    // SOS, 1 byte
                          0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0x56, 0xFF,  // entropy, fill byte
                          0xFF, 0xD9,                                      // EOI
                          0xAA, 0xBB, 0xCC};
    const auto result = ReadJpegLayout(stream);
    const JpegLayout& layout = Layout(result);
    ASSERT_EQ(layout.segments.size(), 3u);
    const JpegSegment& scan = layout.segments[1];
    EXPECT_EQ(scan.marker, kMarkerSos);
    EXPECT_EQ(Bytes(scan.payload.begin(), scan.payload.end()), Bytes{0x07});
    EXPECT_EQ(Bytes(scan.entropy.begin(), scan.entropy.end()),
              (Bytes{0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0x56, 0xFF}));
    EXPECT_EQ(layout.segments[2].marker, kMarkerEoi);
    EXPECT_EQ(layout.segments[2].offset, 15u);
    EXPECT_EQ(layout.trailingBytes, 3u);
}

TEST(JpegMarkersTest, RejectsStreamsThatAreNotWellFormed) {
    struct Case {
        const char* name;
        Bytes stream;
    };
    // Each stream breaks one rule of the walk. Only the presence of an error is checked, not its
    // text.
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0xFF}},
        {"no SOI", {0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xD9}},
        {"SOI only", {0xFF, 0xD8}},
        {"cut inside a marker", {0xFF, 0xD8, 0xFF}},
        {"cut inside a length", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}},
        {"length below two", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xD9}},
        {"length past the end", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x08, 0x01, 0x02, 0xFF, 0xD9}},
        {"garbage between segments", {0xFF, 0xD8, 0x00, 0xFF, 0xD9}},
        {"stuffed zero outside a scan", {0xFF, 0xD8, 0xFF, 0x00, 0xFF, 0xD9}},
        {"second SOI", {0xFF, 0xD8, 0xFF, 0xD8, 0xFF, 0xD9}},
        {"scan data runs to the end", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x11, 0xFF, 0x00}},
        {"scan data ends in a lone 0xFF", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x11, 0xFF}},
    };
    for (const Case& c : cases) {
        const auto result = ReadJpegLayout(c.stream);
        EXPECT_TRUE(std::holds_alternative<std::string>(result)) << c.name;
    }
}

}  // namespace
}  // namespace teklo::art
