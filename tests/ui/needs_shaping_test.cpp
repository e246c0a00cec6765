/*
 * Checks NeedsShaping, which tells whether a UTF-8 text holds a character whose drawn form depends
 * on its neighbours or on direction. Such characters include combining marks, joiners, direction
 * marks, variation selectors, conjoining jamo, right-to-left and complex scripts, and scripts not
 * listed as simple. The table cases sit on both sides of range edges (U+0482 and U+0483, U+02FF
 * and U+0300) and show that a byte starting no character is passed over without deciding the
 * answer. The second test holds the string form to the one-character form for every Unicode scalar
 * value, both alone and after an ASCII prefix.
 */
#include "ui/needs_shaping.h"

#include <gtest/gtest.h>

#include <string>

namespace teklo::ui {
namespace {

TEST(NeedsShapingTest, TellsTextsWhoseGlyphsDependOnTheirNeighbours) {
    struct Case {
        const char* name;
        std::string text;
        bool needs;
    };
    // A malformed byte alone gives false, while one followed by Tamil gives true: decoding goes on
    // after the bad byte.
    const Case cases[] = {
        {"nothing", "", false},
        {"a time of digits", "23:59:59", false},
        {"Latin and Cyrillic", "Teklo Годинник", false},
        {"Latin-1 and Latin Extended", "Ñandú ĳ ǅ ɐ ṩ", false},
        {"Greek", "μ.μ. Ελληνικά", false},
        {"the last spacing modifier, U+02FF", "\u02FF", false},
        {"the last Cyrillic letter before its combining marks, U+0482", "\u0482", false},
        {"a narrow no-break space before a designator", "10:00\u202FPM", false},
        {"Chinese ideographs", "下午 04:08", false},
        {"kana", "午後 ゴゴ", false},
        {"Hangul syllables", "오후", false},
        {"the last Hangul syllable, U+D7A3", "\uD7A3", false},
        {"fullwidth forms", "ＡＭ１２", false},
        {"an ideograph of the supplementary planes", "\U00020000", false},
        {"a byte that begins no character",
         "12:\xff"
         "34",
         false},
        {"a Kashmiri designator", "05:42:17 دوپھرپتھ", true},
        {"a Sorani designator", "دن", true},
        {"Hebrew, which reads right to left", "אחה״צ", true},
        {"Devanagari, a conjunct", "अपराह्न", true},
        {"Tamil, a vowel sign before its consonant", "மாலை", true},
        {"Myanmar", "ညနေ", true},
        {"Thai", "บ่าย", true},
        {"a combining acute, U+0301", "e\u0301", true},
        {"the first combining mark, U+0300", "\u0300", true},
        {"a Cyrillic combining titlo, U+0483", "\u0483", true},
        {"conjoining Hangul jamo", "\u1100\u1161", true},
        {"a combining kana sound mark, U+3099", "\u304B\u3099", true},
        {"a zero-width joiner", "a\u200Db", true},
        {"a right-to-left mark", "12\u200F", true},
        {"a variation selector", "\u2764\uFE0F", true},
        {"a script not listed as simple: Armenian", "Ժ", true},
        {"a character needing shaping after a malformed byte",
         "\xff"
         "ம",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NeedsShaping(c.text), c.needs);
    }
}

// A text of one character needs shaping as its character does, whatever
// the length of its UTF-8 sequence: the text is decoded apart from the
// characters' table for the commonest lengths.
TEST(NeedsShapingTest, ATextNeedsShapingAsItsOneCharacterDoes) {
    // Surrogates D800 to DFFF are skipped because UTF-8 cannot encode them as characters.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::string text;
        // The encoding is built by hand: e.g. U+0483 becomes 0xC0 | 0x12 = 0xD2, then 0x80 | 0x03
        // = 0x83.
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        // Past eight ASCII bytes, where the text is looked at byte by byte.
        const std::string after = "12:34:56 " + text;
        // Both the lone character and the prefixed text must agree with the char32_t overload.
        if (NeedsShaping(text) != NeedsShaping(c) || NeedsShaping(after) != NeedsShaping(c)) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
            // The loop stops at the first mismatch, so one fault reports one code point instead of
            // a flood of them.
            return;
        }
    }
}

}  // namespace
}  // namespace teklo::ui
