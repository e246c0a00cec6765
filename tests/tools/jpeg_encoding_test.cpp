// Every committed JPEG picture, read marker by marker, against the program's
// encoding: JFIF 1.01 with the row's density, baseline 8-bit YCbCr with Y
// 2x2 and chroma 1x1, the Annex K tables scaled to the row's quality, the
// typical Huffman tables, one interleaved scan, nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "art/jpeg_markers.h"
#include "artgen/jpeg_codec.h"

namespace {

using teklo::art::JpegLayout;
using teklo::art::JpegSegment;
using Bytes = std::vector<std::uint8_t>;

// Fields of one parameter row: the committed file name under the pictures directory, the expected
// frame width and height in pixels, the JFIF density in dots per inch (written to both axes) and
// the quality that picks how the Annex K tables are scaled.
struct PictureRow {
    const char* file;
    int width;
    int height;
    int density;
    int quality;
};

// Lets gtest print a parameter row as its file name in test output, instead of a raw byte dump of
// the struct.
void PrintTo(const PictureRow& row, std::ostream* out) {
    *out << row.file;
}

// The JPEG pictures with their sizes, densities and qualities.
constexpr PictureRow kPictures[] = {
    {"picture1.jpg", 128, 128, 96, 75},  {"picture2.jpg", 128, 119, 96, 80},
    {"picture3.jpg", 128, 128, 72, 100}, {"picture4.jpg", 128, 128, 96, 80},
    {"picture5.jpg", 125, 128, 96, 75},  {"picture6.jpg", 128, 128, 96, 80},
    {"picture7.jpg", 128, 128, 96, 75},  {"picture8.jpg", 128, 128, 96, 75},
    {"picture9.jpg", 128, 128, 96, 75},  {"picture10.jpg", 128, 128, 72, 80},
    {"close.jpg", 16, 16, 72, 80},
};

// ITU-T T.81 Annex K.1, in natural (row by row) order.
constexpr std::array<int, 64> kLuminanceQuant = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99,
};
// Annex K.1 chrominance table, also in natural order; it is read through ZigZag() the same way as
// the luminance table.
constexpr std::array<int, 64> kChrominanceQuant = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
};

// Natural index of each zig-zag position, walked along the anti-diagonals.
std::array<int, 64> ZigZag() {
    // Each of the 64 entries is written exactly once: the walk visits every (row, col) with row +
    // col = d, for d from 0 to 14, and keeps only the cells inside the 8x8 block.
    std::array<int, 64> order{};
    int k = 0;
    for (int d = 0; d < 15; ++d) {
        for (int i = 0; i <= d; ++i) {
            // Even diagonals run from bottom-left to top-right, odd ones the other way: d = 1
            // gives 1 then 8, and d = 2 gives 16, 9, 2, so the order starts 0, 1, 8, 16, 9, 2.
            const int row = d % 2 == 0 ? d - i : i;
            const int col = d - row;
            // For d above 7 part of the diagonal falls outside the block; for example d = 8 with i
            // = 0 gives row 8, which is skipped without advancing k.
            if (row < 8 && col < 8) {
                order[static_cast<std::size_t>(k++)] = row * 8 + col;
            }
        }
    }
    return order;
}

// libjpeg's quality rule for scaling the Annex K tables.
int Scaled(int entry, int quality) {
    // Worked: quality 75 gives scale 50, so the entry 16 becomes (800 + 50) / 100 = 8; quality 80
    // gives scale 40, so 16 becomes 6; quality 100 gives scale 0, so every entry rounds to 0 and
    // is raised to 1.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    // The + 50 rounds to nearest before the integer division, and the clamp keeps every entry in
    // the 1..255 range that an 8-bit table holds.
    return std::clamp((entry * scale + 50) / 100, 1, 255);
}

// A DHT table as stored in the stream: counts[i] is the number of codes of length i + 1, and
// values lists the symbols in code order, so the counts sum to values.size().
struct Huffman {
    std::array<int, 16> counts;  // codes of length 1 to 16
    Bytes values;
};

// The typical tables of T.81 Annex K.3. The AC value lists begin irregularly;
// after their first part come all remaining (run << 4 | size) symbols of size
// 1 to 10 in increasing order.
Bytes AcValues(Bytes head) {
    // Run-major order with size ascending gives the appended symbols in increasing numeric order.
    // Symbols already in head are skipped, so none repeats; head also holds 0x00 and 0xF0, which
    // lie outside sizes 1 to 10, giving 16 * 10 + 2 = 162 values.
    for (int run = 0; run < 16; ++run) {
        for (int size = 1; size <= 10; ++size) {
            const auto symbol = static_cast<std::uint8_t>(run << 4 | size);
            if (std::find(head.begin(), head.end(), symbol) == head.end()) {
                head.push_back(symbol);
            }
        }
    }
    return head;
}

// Twelve DC symbols, 0 to 11; the counts 1 + 5 + six 1s also sum to 12.
Huffman DcLuminance() {
    return {{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
}
// Same twelve symbols as the luminance DC table, with three codes of length 2 and then one code
// for each length up to 11.
Huffman DcChrominance() {
    return {{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
}
// The counts sum to 162: 37 codes of lengths 1 to 15 (the head's 37 symbols) plus 0x7d = 125 codes
// of length 16.
Huffman AcLuminance() {
    return {{0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
            AcValues({0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13,
                      0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42,
                      0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82})};
}
// The counts again sum to 162: 43 codes up to length 15 (the head's 43 symbols) and 0x77 = 119
// codes of length 16.
Huffman AcChrominance() {
    return {{0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
            AcValues({0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12,
                      0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14,
                      0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15,
                      0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1})};
}

// Big-endian 16-bit field starting at at. It reads b[at] and b[at + 1] without bounds checks, so
// callers check the payload size first.
int U16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] << 8 | b[at + 1];
}

class JpegEncoding : public testing::TestWithParam<PictureRow> {
  protected:
    // Loads the row's file and splits it into segments. The ASSERT leaves SetUp with the error
    // string that the variant holds, and gtest then skips the test body.
    void SetUp() override {
        stream =
            teklo::artgen::ReadFileBytes(std::string(TEKLO_PICTURES_DIR) + "/" + GetParam().file);
        auto result = teklo::art::ReadJpegLayout(stream);
        ASSERT_TRUE(std::holds_alternative<JpegLayout>(result)) << std::get<std::string>(result);
        layout = std::get<JpegLayout>(result);
    }

    // Segments with the given marker, in stream order. The pointers point into layout.segments and
    // stay valid as long as layout is not changed.
    std::vector<const JpegSegment*> All(std::uint8_t marker) const {
        std::vector<const JpegSegment*> found;
        for (const JpegSegment& s : layout.segments) {
            if (s.marker == marker) {
                found.push_back(&s);
            }
        }
        return found;
    }

    // Kept so tests can compare segment offsets with the file size and decode the whole file.
    Bytes stream;
    JpegLayout layout;
};

TEST_P(JpegEncoding, HasOnlyTheMarkersOfABaselineJfifStreamInOrder) {
    const auto& s = layout.segments;
    // At least four segments are required (SOI, APP0, SOS, EOI), which also makes s[1] and s[size
    // - 2] valid indexes.
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s.front().marker, teklo::art::kMarkerSoi);
    EXPECT_EQ(s[1].marker, teklo::art::kMarkerApp0) << "JFIF marker right after SOI";
    EXPECT_EQ(s.back().marker, teklo::art::kMarkerEoi);
    EXPECT_EQ(layout.trailingBytes, 0u) << "nothing after EOI";
    // The EOI offset plus its two marker bytes must reach exactly the end of the file; for
    // example, a 5000-byte stream needs EOI at offset 4998.
    EXPECT_EQ(s.back().offset + 2, stream.size());
    EXPECT_EQ(s[s.size() - 2].marker, teklo::art::kMarkerSos)
        << "the scan is the last segment before EOI";
    // Allowlist of the seven marker bytes that the encoding may use; any segment with another
    // marker is reported in hex with its offset.
    const std::uint8_t allowed[] = {0xD8, 0xE0, 0xDB, 0xC0, 0xC4, 0xDA, 0xD9};
    for (const JpegSegment& segment : s) {
        EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), segment.marker),
                  std::end(allowed))
            << "unexpected marker 0xFF" << std::hex << int{segment.marker} << " at " << std::dec
            << segment.offset;
    }
    // The allowlist allows repeats, so these counts limit APP0, SOF0 and SOS to one each. DQT and
    // DHT may repeat and are checked table by table in their own tests.
    EXPECT_EQ(All(teklo::art::kMarkerApp0).size(), 1u);
    EXPECT_EQ(All(teklo::art::kMarkerSof0).size(), 1u);
    EXPECT_EQ(All(teklo::art::kMarkerSos).size(), 1u) << "one scan";
    EXPECT_TRUE(All(teklo::art::kMarkerDri).empty()) << "no restart interval";
    EXPECT_TRUE(All(teklo::art::kMarkerCom).empty()) << "no comment";
}

TEST_P(JpegEncoding, JfifMarkerIsVersion101WithTheRowsDensityAndNoThumbnail) {
    const auto app0 = All(teklo::art::kMarkerApp0);
    ASSERT_EQ(app0.size(), 1u);
    // The payload starts after the length field: 5 identifier bytes, 2 version bytes, the unit
    // byte, two 16-bit densities and two thumbnail dimensions make the 14 bytes.
    const auto p = app0[0]->payload;
    ASSERT_EQ(p.size(), 14u) << "JFIF header without thumbnail or extension bytes";
    EXPECT_EQ(std::string(p.begin(), p.begin() + 5), std::string("JFIF\0", 5));
    EXPECT_EQ(p[5], 1) << "major version";
    EXPECT_EQ(p[6], 1) << "minor version";
    EXPECT_EQ(p[7], 1) << "density unit: dots per inch";
    EXPECT_EQ(U16(p, 8), GetParam().density);
    // The vertical density must equal the horizontal one, both taken from the row.
    EXPECT_EQ(U16(p, 10), GetParam().density);
    EXPECT_EQ(p[12], 0) << "thumbnail width";
    EXPECT_EQ(p[13], 0) << "thumbnail height";
}

TEST_P(JpegEncoding, QuantisationTablesAreAnnexKScaledToTheRowsQuality) {
    std::map<int, std::vector<int>> tables;
    for (const JpegSegment* dqt : All(teklo::art::kMarkerDqt)) {
        const auto p = dqt->payload;
        // Walks the tables packed into one DQT payload: each is a precision/id byte followed by 64
        // one-byte entries, so at advances by 65.
        for (std::size_t at = 0; at < p.size();) {
            const int precision = p[at] >> 4;
            const int id = p[at] & 15;
            // Precision is checked before the size, because a 16-bit table is not 65 bytes long.
            ASSERT_EQ(precision, 0) << "8-bit precision";
            ASSERT_LE(at + 65, p.size());
            // A repeated id, within or across DQT segments, is reported, and the later table
            // replaces the earlier one in the map.
            EXPECT_EQ(tables.count(id), 0u) << "table " << id << " defined twice";
            tables[id] = std::vector<int>(p.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                          p.begin() + static_cast<std::ptrdiff_t>(at) + 65);
            at += 65;
        }
    }
    // Exactly ids 0 and 1, which the frame test assigns to luminance and to both chrominance
    // components.
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(tables.count(0), 1u);
    ASSERT_EQ(tables.count(1), 1u);
    const auto zigzag = ZigZag();
    // Stored entries are in zig-zag order, so position k is compared with the Annex K entry at its
    // natural index: k = 2 maps to natural 8 (row 1, column 0), luminance entry 12, which is 6 at
    // quality 75.
    for (int k = 0; k < 64; ++k) {
        const auto natural = static_cast<std::size_t>(zigzag[static_cast<std::size_t>(k)]);
        EXPECT_EQ(tables[0][static_cast<std::size_t>(k)],
                  Scaled(kLuminanceQuant[natural], GetParam().quality))
            << "luminance, zig-zag position " << k;
        EXPECT_EQ(tables[1][static_cast<std::size_t>(k)],
                  Scaled(kChrominanceQuant[natural], GetParam().quality))
            << "chrominance, zig-zag position " << k;
    }
}

TEST_P(JpegEncoding, FrameIsBaseline8BitYCbCrWithHalvedChroma) {
    const auto sof = All(teklo::art::kMarkerSof0);
    ASSERT_EQ(sof.size(), 1u);
    const auto p = sof[0]->payload;
    // 1 precision byte, 2 height bytes, 2 width bytes, 1 count byte and 3 bytes for each of 3
    // components make 15.
    ASSERT_EQ(p.size(), 15u);
    EXPECT_EQ(p[0], 8) << "sample precision";
    // Height comes before width in the frame header.
    EXPECT_EQ(U16(p, 1), GetParam().height);
    EXPECT_EQ(U16(p, 3), GetParam().width);
    ASSERT_EQ(p[5], 3) << "three components";
    // id, sampling (h << 4 | v), quantisation table
    const std::uint8_t expected[3][3] = {{1, 0x22, 0}, {2, 0x11, 1}, {3, 0x11, 1}};
    for (int c = 0; c < 3; ++c) {
        for (int f = 0; f < 3; ++f) {
            // Fields of component c start at 6 + 3c; for example, component 2 (c = 1) occupies
            // bytes 9 to 11.
            EXPECT_EQ(p[static_cast<std::size_t>(6 + 3 * c + f)], expected[c][f])
                << "component " << c << " field " << f;
        }
    }
}

TEST_P(JpegEncoding, HuffmanTablesAreTheTypicalOnes) {
    std::map<std::pair<int, int>, Huffman> tables;  // (class, id)
    for (const JpegSegment* dht : All(teklo::art::kMarkerDht)) {
        const auto p = dht->payload;
        // Each table in a DHT payload is a class/id byte, then 16 counts, then as many symbols as
        // the counts add up to, so at advances by 17 + total.
        for (std::size_t at = 0; at < p.size();) {
            ASSERT_LE(at + 17, p.size());
            const int tableClass = p[at] >> 4;
            const int id = p[at] & 15;
            Huffman table{};
            int total = 0;
            for (int i = 0; i < 16; ++i) {
                table.counts[static_cast<std::size_t>(i)] = p[at + 1 + static_cast<std::size_t>(i)];
                total += table.counts[static_cast<std::size_t>(i)];
            }
            // This check comes only after summing the counts, because the length of the value list
            // is not known before then.
            ASSERT_LE(at + 17 + static_cast<std::size_t>(total), p.size());
            table.values.assign(p.begin() + static_cast<std::ptrdiff_t>(at) + 17,
                                p.begin() + static_cast<std::ptrdiff_t>(at) + 17 + total);
            EXPECT_EQ(tables.count({tableClass, id}), 0u) << "table defined twice";
            tables[{tableClass, id}] = table;
            at += 17 + static_cast<std::size_t>(total);
        }
    }
    // Two DC tables and two AC tables, each pair with ids 0 and 1.
    ASSERT_EQ(tables.size(), 4u);
    // Keys are (class, id), with class 0 for DC and class 1 for AC, matching the high and low
    // nibbles read above.
    const std::pair<std::pair<int, int>, Huffman> expected[] = {{{0, 0}, DcLuminance()},
                                                                {{1, 0}, AcLuminance()},
                                                                {{0, 1}, DcChrominance()},
                                                                {{1, 1}, AcChrominance()}};
    for (const auto& [key, table] : expected) {
        ASSERT_EQ(tables.count(key), 1u) << "class " << key.first << " id " << key.second;
        // Checks the expected tables themselves: 12 DC symbols and 162 AC symbols, which guards
        // the AcValues construction.
        EXPECT_EQ(table.values.size(), key.first == 0 ? 12u : 162u);
        EXPECT_EQ(tables[key].counts, table.counts)
            << "class " << key.first << " id " << key.second;
        EXPECT_EQ(tables[key].values, table.values)
            << "class " << key.first << " id " << key.second;
    }
}

TEST_P(JpegEncoding, OneInterleavedScanOfAllThreeComponentsWithoutRestarts) {
    const auto sos = All(teklo::art::kMarkerSos);
    ASSERT_EQ(sos.size(), 1u);
    const auto p = sos[0]->payload;
    // 1 count byte, 2 bytes for each of 3 components, then 3 bytes for spectral selection and
    // successive approximation.
    ASSERT_EQ(p.size(), 10u);
    EXPECT_EQ(p[0], 3);
    // Component 1 uses DC and AC table 0, and components 2 and 3 use table 1 for both, matching
    // the ids checked in the Huffman test.
    const std::uint8_t expected[3][2] = {
        {1, 0x00}, {2, 0x11}, {3, 0x11}};  // id, DC << 4 | AC table
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(p[static_cast<std::size_t>(1 + 2 * c)], expected[c][0]);
        EXPECT_EQ(p[static_cast<std::size_t>(2 + 2 * c)], expected[c][1]);
    }
    EXPECT_EQ(p[7], 0) << "spectral start";
    EXPECT_EQ(p[8], 63) << "spectral end";
    EXPECT_EQ(p[9], 0) << "successive approximation";
    const auto entropy = sos[0]->entropy;
    ASSERT_FALSE(entropy.empty());
    // Inside the entropy data a 0xFF must be followed by 0x00. ++i skips the stuffed zero so it is
    // not read as a new 0xFF. The last byte is checked only as a follower.
    for (std::size_t i = 0; i + 1 < entropy.size(); ++i) {
        if (entropy[i] == 0xFF) {
            EXPECT_EQ(entropy[i + 1], 0x00) << "only stuffed bytes inside the scan, at " << i;
            ++i;
        }
    }
}

TEST_P(JpegEncoding, DecodesToItsSizeWithTheProgramsSettings) {
    // Decodes with the program's own decoder; only the dimensions are compared with the row.
    const teklo::artgen::RgbImage image = teklo::artgen::DecodeJpeg(stream);
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(CommittedPictures, JpegEncoding, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<PictureRow>& info) {
                             // Test names are the file name up to its first dot: picture10.jpg
                             // gives picture10, and close.jpg gives close.
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

}  // namespace
