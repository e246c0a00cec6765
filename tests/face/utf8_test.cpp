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
};

class FirstCodePointTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(FirstCodePointTest, DecodesWholeCharactersOrNothing) {
    EXPECT_EQ(FirstCodePoint(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, FirstCodePointTest,
    ::testing::Values(DecodeCase{"Ascii", "Exit", U'E'}, DecodeCase{"TwoBytes", "Зоря", U'З'},
                      DecodeCase{"TwoBytesYi", "\xD0\x87", U'Ї'},
                      DecodeCase{"ThreeBytes", "\xE2\x82\xAC", U'€'},
                      DecodeCase{"FourBytes", "\xF0\x9F\x95\x90", U'\U0001F550'},
                      DecodeCase{"LargestValue", "\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
                      DecodeCase{"Empty", "", std::nullopt},
                      DecodeCase{"StrayContinuation", "\x80", std::nullopt},
                      DecodeCase{"CutTwo", "\xD0", std::nullopt},
                      DecodeCase{"CutThree", "\xE2\x82", std::nullopt},
                      DecodeCase{"CutFour", "\xF0\x9F\x95", std::nullopt},
                      DecodeCase{"NoContinuation",
                                 "\xD0"
                                 "A",
                                 std::nullopt},
                      DecodeCase{"OverlongTwo", "\xC0\x80", std::nullopt},
                      DecodeCase{"OverlongThree", "\xE0\x80\xAF", std::nullopt},
                      DecodeCase{"OverlongFour", "\xF0\x80\x80\xAF", std::nullopt},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", std::nullopt},
                      DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", std::nullopt},
                      DecodeCase{"InvalidLead", "\xF8\x88\x80\x80\x80", std::nullopt}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teklo
