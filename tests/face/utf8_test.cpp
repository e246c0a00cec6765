/*
 * Tests the UTF-8 decoder. FirstCharacter gives the first character's code point, or none when the
 * input is empty or starts ill-formed, together with the bytes it spans; FirstCodePoint must give
 * the same value. An ill-formed part is the longest start of a valid sequence, so overlong forms,
 * surrogates and leads past U+10FFFF stop after one byte. ToWellFormedUtf8 replaces each part with
 * one U+FFFD.
 */
#include "face/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace teklo {
namespace {

struct DecodeCase {
    const char* name;
    std::string_view bytes;
    std::optional<char32_t> expected;
    // 0 only for empty input; otherwise at least 1, so a caller stepping by it always advances.
    std::size_t length;  // of the character or of the ill-formed part
};

class FirstCharacterTest : public ::testing::TestWithParam<DecodeCase> {};

// A well-formed character is decoded whole; an ill-formed part is the
// longest start of a sequence there, never more, so the bytes after it are
// read as characters of their own.
TEST_P(FirstCharacterTest, DecodesWholeCharactersOrTheIllFormedPart) {
    // Both functions are checked against one row, so they cannot drift apart.
    const Utf8Character character = FirstCharacter(GetParam().bytes);
    EXPECT_EQ(character.code, GetParam().expected);
    EXPECT_EQ(FirstCodePoint(GetParam().bytes), GetParam().expected);
    EXPECT_EQ(character.bytes, GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, FirstCharacterTest,
    ::testing::Values(DecodeCase{"Ascii", "Exit", U'E', 1}, DecodeCase{"TwoBytes", "Зоря", U'З', 2},
                      DecodeCase{"TwoBytesYi", "\xD0\x87", U'Ї', 2},
                      DecodeCase{"ThreeBytes", "\xE2\x82\xAC", U'€', 3},
                      DecodeCase{"FourBytes", "\xF0\x9F\x95\x90", U'\U0001F550', 4},
                      DecodeCase{"LargestValue", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
                      DecodeCase{"SmallestThreeBytes", "\xE0\xA0\x80", U'\u0800', 3},
                      DecodeCase{"LastBeforeSurrogates", "\xED\x9F\xBF", U'\uD7FF', 3},
                      DecodeCase{"Empty", "", std::nullopt, 0},
                      DecodeCase{"StrayContinuation", "\x80", std::nullopt, 1},
                      DecodeCase{"ByteFF",
                                 "\xFF"
                                 "05",
                                 std::nullopt, 1},
                      DecodeCase{"CutTwo", "\xD0", std::nullopt, 1},
                      DecodeCase{"CutThree", "\xE2\x82", std::nullopt, 2},
                      DecodeCase{"CutThreeBeforeDigits",
                                 "\xE2\x82"
                                 "05",
                                 std::nullopt, 2},
                      DecodeCase{"CutFour", "\xF0\x9F\x95", std::nullopt, 3},
                      DecodeCase{"NoContinuation",
                                 "\xD0"
                                 "A",
                                 std::nullopt, 1},
                      DecodeCase{"ManyContinuations", "\xC3\x80\x80\x80", U'\u00C0', 2},
                      DecodeCase{"OverlongTwo", "\xC0\x80", std::nullopt, 1},
                      DecodeCase{"OverlongThree", "\xE0\x80\xAF", std::nullopt, 1},
                      DecodeCase{"OverlongFour", "\xF0\x80\x80\xAF", std::nullopt, 1},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", std::nullopt, 1},
                      DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", std::nullopt, 1},
                      DecodeCase{"InvalidLead", "\xF8\x88\x80\x80\x80", std::nullopt, 1}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Each ill-formed part becomes one U+FFFD; well-formed text is kept as it is.
TEST(ToWellFormedUtf8, ReplacesEachIllFormedPart) {
    // U+FFFD encoded in UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    std::string thousand;
    for (int i = 0; i < 1000; ++i) {
        thousand += replacement;
    }
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The surrogate gives three replacements because ED alone is one part and each continuation is
    // another; the overlong C0 AF gives two for the same reason.
    const Case cases[] = {
        {"empty", "", ""},
        {"well-formed", "Зоря 16:05 €\U0001F550", "Зоря 16:05 €\U0001F550"},
        {"a byte 0xFF",
         "16\xFF"
         "05",
         "16" + replacement + "05"},
        {"a sequence cut short",
         "16\xE2\x82"
         "05",
         "16" + replacement + "05"},
        {"a sequence cut at the end", "pm\xF0\x9F\x95", "pm" + replacement},
        {"1,000 continuation bytes", std::string(1000, '\x80'), thousand},
        {"a surrogate, three parts", "\xED\xA0\x80", replacement + replacement + replacement},
        {"an overlong form, two parts", "\xC0\xAF", replacement + replacement},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWellFormedUtf8(c.text), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace teklo
