#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jerror.h>

#include "art/jpeg_markers.h"
#include "art/jpeg_picture.h"
#include "tests/art/jpeg_fixture.h"

namespace teklo::art {
namespace {

using Bytes = std::vector<std::uint8_t>;

Rgb Stripes(int x, int y) {
    return {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y % 3 == 0 ? 230 : 30),
            static_cast<std::uint8_t>(255 - x * 5)};
}

const Bytes& Clean() {
    static const Bytes stream = testing::EncodeJpeg({.width = 32, .height = 24}, Stripes);
    return stream;
}

JpegLayout CleanLayout() {
    return std::get<JpegLayout>(ReadJpegLayout(Clean()));
}

const JpegSegment& Segment(const JpegLayout& layout, std::uint8_t marker) {
    for (const JpegSegment& s : layout.segments) {
        if (s.marker == marker) {
            return s;
        }
    }
    throw std::runtime_error("marker not in the fixture");
}

// Where in the clean stream the payload of the first `marker` segment starts.
std::size_t PayloadAt(std::uint8_t marker) {
    const JpegLayout layout = CleanLayout();
    return static_cast<std::size_t>(Segment(layout, marker).payload.data() - Clean().data());
}

std::string JpegError(int code) {
    return "JPEG error #" + std::to_string(code);
}

bool IsJpegError(const std::string& message) {
    int code = 0;
    char rest = 0;
    return std::sscanf(message.c_str(), "JPEG error #%d%c", &code, &rest) == 1 && code > 0;
}

enum class Outcome { LoadFails, DecodeFails, Decodes, AnyError };

struct Case {
    std::string name;
    Bytes stream;
    Outcome outcome;
    int code = -1;  // libjpeg's message code when the case pins one
};

// Loads and draws one stream for both kinds of display; whatever the bytes,
// the result is an error message of the right form or a whole image.
void Check(const Case& c) {
    for (const bool paletteDisplay : {false, true}) {
        SCOPED_TRACE(c.name + (paletteDisplay ? ", palette display" : ", true colour"));
        auto loaded = JpegPicture::Load(c.stream, {.paletteDisplay = paletteDisplay});
        if (const auto* error = std::get_if<std::string>(&loaded)) {
            EXPECT_TRUE(c.outcome == Outcome::LoadFails || c.outcome == Outcome::AnyError)
                << *error;
            EXPECT_TRUE(IsJpegError(*error)) << *error;
            if (c.code >= 0) {
                EXPECT_EQ(*error, JpegError(c.code));
            }
            continue;
        }
        JpegPicture& picture = std::get<JpegPicture>(loaded);
        const auto drawn = picture.Decode();
        if (drawn.error) {
            EXPECT_TRUE(c.outcome == Outcome::DecodeFails || c.outcome == Outcome::AnyError)
                << *drawn.error;
            EXPECT_TRUE(IsJpegError(*drawn.error)) << *drawn.error;
            if (c.code >= 0) {
                EXPECT_EQ(*drawn.error, JpegError(c.code));
            }
        } else {
            EXPECT_TRUE(c.outcome == Outcome::Decodes || c.outcome == Outcome::AnyError);
        }
        // The control draws the rectangle of the size read at load, so the
        // image always has that size; only a frame too large to hold any
        // image gives none.
        const bool tooLarge =
            std::uint64_t(picture.Width()) * std::uint64_t(picture.Height()) > kMaxDecodedPixels;
        EXPECT_EQ(drawn.image.width, tooLarge ? 0 : picture.Width());
        EXPECT_EQ(drawn.image.height, tooLarge ? 0 : picture.Height());
        {
            EXPECT_EQ(drawn.image.pixels.size(),
                      static_cast<std::size_t>(drawn.image.Stride()) * drawn.image.height);
            // Every index names a palette entry.
            if (drawn.image.format == PixelFormat::Indexed8) {
                for (const std::uint8_t index : drawn.image.pixels) {
                    ASSERT_LT(index, drawn.image.palette.size());
                }
            }
        }
    }
}

Bytes Cut(std::size_t size) {
    return Bytes(Clean().begin(), Clean().begin() + size);
}

Bytes Patched(std::size_t at, std::vector<std::uint8_t> bytes) {
    Bytes stream = Clean();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        stream.at(at + i) = bytes[i];
    }
    return stream;
}

TEST(JpegCorruptionTest, StreamsCutBeforeEachMarker) {
    const JpegLayout layout = CleanLayout();
    for (const JpegSegment& s : layout.segments) {
        // Without its scan the stream holds no image; cut just before EOI
        // the scan is whole and libjpeg's end-of-file warning is dropped.
        const bool afterFrame = s.offset > Segment(layout, kMarkerSof0).offset;
        Outcome outcome = s.marker == kMarkerEoi ? Outcome::Decodes : Outcome::LoadFails;
        int code = s.offset == 0 ? JERR_INPUT_EMPTY : afterFrame ? JERR_SOF_NO_SOS : JERR_NO_IMAGE;
        if (s.marker == kMarkerEoi) {
            code = -1;
        }
        char name[48];
        std::snprintf(name, sizeof name, "cut before marker 0x%02X at %zu", s.marker, s.offset);
        Check({name, Cut(s.offset), outcome, code});
    }
    // The stream without EOI still gives the clean picture.
    const Bytes cutStream = Cut(Segment(layout, kMarkerEoi).offset);
    const Bytes wholeStream = Clean();
    auto cut = JpegPicture::Load(cutStream, {});
    auto whole = JpegPicture::Load(wholeStream, {});
    EXPECT_EQ(std::get<JpegPicture>(cut).Decode().image.pixels,
              std::get<JpegPicture>(whole).Decode().image.pixels);
}

TEST(JpegCorruptionTest, StreamsCutInsideEachSegmentAndTheScan) {
    const JpegLayout layout = CleanLayout();
    for (const JpegSegment& s : layout.segments) {
        for (const std::size_t into : {std::size_t{1}, std::size_t{3}, 4 + s.payload.size() / 2}) {
            if (s.offset + into < Clean().size()) {
                Check({"cut " + std::to_string(into) + " bytes into marker " +
                           std::to_string(s.marker),
                       Cut(s.offset + into), Outcome::AnyError});
            }
        }
    }
    // Cut inside the coded data the picture decodes: libjpeg fills what is
    // missing and only warns, and warnings are dropped.
    const JpegSegment& scan = Segment(layout, kMarkerSos);
    const std::size_t begin = static_cast<std::size_t>(scan.entropy.data() - Clean().data());
    for (std::size_t k = 1; k < 8; ++k) {
        Check({"cut at " + std::to_string(k) + "/8 of the coded data",
               Cut(begin + scan.entropy.size() * k / 8), Outcome::Decodes});
    }
}

TEST(JpegCorruptionTest, CorruptedHeadersAndData) {
    const JpegLayout layout = CleanLayout();
    const std::size_t sof = PayloadAt(kMarkerSof0);  // P, Y(2), X(2), Nf, then Ci Hi/Vi Tqi
    const std::size_t dht = PayloadAt(kMarkerDht);   // Tc/Th, then 16 code counts
    const std::size_t dqt = PayloadAt(kMarkerDqt);   // Pq/Tq, then 64 entries
    const std::size_t sos = PayloadAt(kMarkerSos);   // Ns, then Cs Td/Ta per component
    const JpegSegment& scan = Segment(layout, kMarkerSos);
    const std::size_t coded = static_cast<std::size_t>(scan.entropy.data() - Clean().data());

    std::vector<Case> cases = {
        {"no SOI", Patched(0, {0x00, 0x00}), Outcome::LoadFails, JERR_NO_SOI},
        {"12-bit samples", Patched(sof, {12}), Outcome::LoadFails, JERR_BAD_PRECISION},
        {"zero height", Patched(sof + 1, {0, 0}), Outcome::LoadFails, JERR_EMPTY_IMAGE},
        {"zero width", Patched(sof + 3, {0, 0}), Outcome::LoadFails, JERR_EMPTY_IMAGE},
        {"component count not matching the length", Patched(sof + 5, {4}), Outcome::LoadFails,
         JERR_BAD_LENGTH},
        {"sampling factor 0", Patched(sof + 7, {0x00}), Outcome::LoadFails, JERR_BAD_SAMPLING},
        {"sampling factor 5", Patched(sof + 7, {0x55}), Outcome::LoadFails, JERR_BAD_SAMPLING},
        {"undefined quantisation table", Patched(sof + 8, {3}), Outcome::DecodeFails,
         JERR_NO_QUANT_TABLE},
        {"frame larger than the decoder makes images for",
         Patched(sof + 1, {0xF0, 0x00, 0xF0, 0x00}), Outcome::DecodeFails, JERR_IMAGE_TOO_BIG},
        {"quantisation table index 5", Patched(dqt, {0x05}), Outcome::LoadFails, JERR_DQT_INDEX},
        {"Huffman table with too many codes", Patched(dht + 1, {0xFF}), Outcome::LoadFails,
         JERR_BAD_HUFF_TABLE},
        {"unknown marker inside the coded data", Patched(coded + 5, {0xFF, 0x55}),
         Outcome::DecodeFails, JERR_UNKNOWN_MARKER},
        {"scan of an unknown component", Patched(sos + 1, {9}), Outcome::LoadFails,
         JERR_BAD_COMPONENT_ID},
    };
    // Bad Huffman data: libjpeg resynchronises and warns, so the picture
    // decodes with whatever the damaged data gives.
    for (const std::uint8_t fill : {0x00, 0x55, 0xFE}) {
        Bytes stream = Clean();
        for (std::size_t i = coded + 4; i < coded + scan.entropy.size() - 4; ++i) {
            stream[i] = fill;
        }
        cases.push_back(
            {"coded data overwritten with " + std::to_string(fill), stream, Outcome::Decodes});
    }
    {
        Bytes stream = Clean();
        std::uint32_t state = 12345;
        for (std::size_t i = coded; i < coded + scan.entropy.size(); ++i) {
            state = state * 1103515245u + 12345u;
            stream[i] = static_cast<std::uint8_t>(state >> 24);
        }
        cases.push_back({"coded data replaced by noise", stream, Outcome::AnyError});
    }
    for (const Case& c : cases) {
        Check(c);
    }
}

// Every byte before the coded data set to values a parser trips on: each
// stream either fails with a JPEG error or gives a whole image.
// A second frame header after the first scan of a progressive stream:
// libjpeg reads it while it gathers the scans, after the header read at load.
TEST(JpegCorruptionTest, SecondFrameHeaderAfterTheFirstScan) {
    const Bytes progressive =
        testing::EncodeJpeg({.width = 33, .height = 21, .progressive = true}, Stripes);
    const JpegLayout layout = std::get<JpegLayout>(ReadJpegLayout(progressive));
    const JpegSegment* frame = nullptr;
    const JpegSegment* firstScan = nullptr;
    for (const JpegSegment& s : layout.segments) {
        if (s.marker == 0xC2 && frame == nullptr) {
            frame = &s;
        }
        if (s.marker == kMarkerSos && firstScan == nullptr) {
            firstScan = &s;
        }
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(firstScan, nullptr);
    // The same frame header, claiming 4096 x 4096.
    Bytes second(progressive.data() + frame->offset, frame->payload.data() + frame->payload.size());
    second[5] = 0x10;  // height 0x1000
    second[6] = 0x00;
    second[7] = 0x10;  // width 0x1000
    second[8] = 0x00;
    const auto afterScan = firstScan->entropy.data() + firstScan->entropy.size();
    Bytes stream(progressive.data(), afterScan);
    stream.insert(stream.end(), second.begin(), second.end());
    stream.insert(stream.end(), afterScan, progressive.data() + progressive.size());
    Check({"second SOF after the first progressive scan", stream, Outcome::DecodeFails});
}

TEST(JpegCorruptionTest, EveryHeaderByteDamaged) {
    const JpegLayout layout = CleanLayout();
    const JpegSegment& scan = Segment(layout, kMarkerSos);
    const std::size_t coded = static_cast<std::size_t>(scan.entropy.data() - Clean().data());
    for (std::size_t at = 0; at < coded; ++at) {
        for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
            if (Clean()[at] != value) {
                Check({"byte " + std::to_string(at) + " set to " + std::to_string(value),
                       Patched(at, {value}), Outcome::AnyError});
            }
        }
    }
}

}  // namespace
}  // namespace teklo::art
