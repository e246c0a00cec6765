#include "needs_shaping.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "face/utf8.h"

namespace teklo::ui {
namespace {

// The characters drawn as their own glyphs, in ranges of code points from
// the first to the last, in order. Everything between them needs shaping:
// an unknown script is shaped rather than drawn wrong.
struct Range {
    char32_t first;
    char32_t last;
};
constexpr std::array kDrawnAsTheyAre{
    Range{0x0000, 0x02FF},    // Latin, Latin-1, Latin Extended-A and -B, IPA, spacing modifiers
    Range{0x0370, 0x0482},    // Greek and Coptic, Cyrillic up to its combining marks
    Range{0x048A, 0x052F},    // the rest of Cyrillic and Cyrillic Supplement
    Range{0x1D00, 0x1DBF},    // phonetic extensions
    Range{0x1E00, 0x1FFF},    // Latin Extended Additional, Greek Extended
    Range{0x2000, 0x200A},    // spaces
    Range{0x2010, 0x2027},    // dashes, quotation marks, bullets, leaders
    Range{0x202F, 0x205F},    // narrow no-break space, per mille, primes ... medium space
    Range{0x2070, 0x20CF},    // superscripts, subscripts, currency signs
    Range{0x2100, 0x2BFF},    // letterlike symbols, number forms, arrows ... symbols
    Range{0x2C60, 0x2C7F},    // Latin Extended-C
    Range{0x2E00, 0x2E7F},    // supplemental punctuation
    Range{0x3000, 0x3029},    // CJK symbols and punctuation up to the tone marks
    Range{0x3030, 0x303F},    //   and after them
    Range{0x3041, 0x3096},    // hiragana up to the combining sound marks
    Range{0x309B, 0x30FF},    //   the spacing ones and katakana
    Range{0x3105, 0x312F},    // bopomofo
    Range{0x3131, 0x318F},    // Hangul compatibility jamo, which stand alone
    Range{0x3190, 0x31E3},    // kanbun, bopomofo extended, CJK strokes
    Range{0x31F0, 0x9FFF},    // katakana extensions, enclosed and compatibility forms, ideographs
    Range{0xA720, 0xA7FF},    // Latin Extended-D
    Range{0xAB30, 0xAB6F},    // Latin Extended-E
    Range{0xAC00, 0xD7A3},    // Hangul syllables
    Range{0xF900, 0xFAFF},    // CJK compatibility ideographs
    Range{0xFE30, 0xFE6F},    // CJK compatibility forms, small form variants
    Range{0xFF00, 0xFFEF},    // halfwidth and fullwidth forms
    Range{0x20000, 0x3FFFF},  // ideographs of the supplementary planes
};
// NeedsShaping tells the first range inline.
static_assert(kDrawnAsTheyAre.front().first == 0 && kDrawnAsTheyAre.front().last == 0x02FF);

// Whether a character of two UTF-8 bytes (U+0080 to U+07FF) is drawn as it
// is: Latin-1, Latin Extended, IPA and the spacing modifiers, Greek, and
// Cyrillic but its combining marks. It is told without a lookup, as most
// text beyond ASCII is of these; the ranges are the table's first three,
// and the fourth begins beyond two bytes.
constexpr bool TwoBytesDrawnAsTheyAre(char32_t c) {
    return c <= 0x02FF || (c >= 0x0370 && c <= 0x0482) || (c >= 0x048A && c <= 0x052F);
}
static_assert(kDrawnAsTheyAre[1].first == 0x0370 && kDrawnAsTheyAre[1].last == 0x0482 &&
              kDrawnAsTheyAre[2].first == 0x048A && kDrawnAsTheyAre[2].last == 0x052F &&
              kDrawnAsTheyAre[3].first > 0x07FF);

}  // namespace

bool NeedsShapingFromU0300(char32_t c) {
    // The last range whose first character is not above c.
    const auto after =
        std::upper_bound(kDrawnAsTheyAre.begin(), kDrawnAsTheyAre.end(), c,
                         [](char32_t code, const Range& r) { return code < r.first; });
    return c > std::prev(after)->last;
}

bool NeedsShaping(std::string_view utf8) {
    // ASCII, most of what is drawn, needs none and no decoding: its bytes
    // are looked at eight at a time for one with its high bit set.
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= utf8.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, utf8.data() + at, sizeof eight);
        if ((eight & 0x8080808080808080U) != 0) {
            break;
        }
    }
    const std::size_t size = utf8.size();
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    auto continues = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    while (at < size) {
        const unsigned char lead = byte(at);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // Two and three bytes, the rest of the scripts the clock shows, are
        // decoded here. A lead of C2 to DF and one continuation byte are
        // well-formed, never overlong.
        if (lead >= 0xC2 && lead <= 0xDF && at + 1 < size && continues(at + 1)) {
            const char32_t c = (static_cast<char32_t>(lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
            if (!TwoBytesDrawnAsTheyAre(c)) {
                return true;
            }
            at += 2;
            continue;
        }
        if (lead >= 0xE0 && lead <= 0xEF && at + 2 < size && continues(at + 1) &&
            continues(at + 2)) {
            const char32_t c = (static_cast<char32_t>(lead & 0x0F) << 12) |
                               (static_cast<char32_t>(byte(at + 1) & 0x3F) << 6) |
                               (byte(at + 2) & 0x3F);
            // Neither overlong nor a surrogate.
            if (c >= 0x0800 && (c < 0xD800 || c > 0xDFFF)) {
                if (NeedsShapingFromU0300(c)) {
                    return true;
                }
                at += 3;
                continue;
            }
        }
        const std::optional<char32_t> c = FirstCodePoint(utf8.substr(at, 4));
        if (!c) {
            ++at;
            continue;
        }
        if (NeedsShaping(*c)) {
            return true;
        }
        at += EncodedLength(*c);
    }
    return false;
}

}  // namespace teklo::ui
