#include "needs_shaping.h"

#include <algorithm>
#include <array>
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

}  // namespace

bool NeedsShaping(char32_t c) {
    if (c <= kDrawnAsTheyAre.front().last) {
        return false;
    }
    // The last range whose first character is not above c.
    const auto after =
        std::upper_bound(kDrawnAsTheyAre.begin(), kDrawnAsTheyAre.end(), c,
                         [](char32_t code, const Range& r) { return code < r.first; });
    return c > std::prev(after)->last;
}

bool NeedsShaping(std::string_view utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        // ASCII, most of what is drawn, needs none and no decoding.
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            ++at;
            continue;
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
