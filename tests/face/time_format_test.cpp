/*
 * Tests FormatLongTime, which renders an hour, minute and second through a TTimeFormatSettings
 * pattern. In the pattern, "h" or "hh" is the hour without or with a leading zero, "mm" and "ss"
 * are the minute and second, and an "AMPM" in any case turns on a 12-hour clock and marks where
 * the designator goes. Each ":" becomes the separator, or nothing when there is none, and other
 * characters are copied. The result is a TimeText of at most 256 characters, and Utf8Length and
 * Utf8Prefix count characters with each ill-formed part as one.
 */
#include "face/time_format.h"

#include <gtest/gtest.h>

#include <string>

namespace teklo {
namespace {

// Returns a std::string copy, so the result outlives the TimeText.
std::string Format(int h, int m, int s, const TTimeFormatSettings& settings) {
    return std::string(FormatLongTime(h, m, s, settings).View());
}

TTimeFormatSettings Settings(std::string pattern, std::optional<std::string> separator,
                             std::string am = "AM", std::string pm = "PM") {
    // Field order is pattern, separator, AM text, PM text.
    return {std::move(pattern), std::move(separator), std::move(am), std::move(pm)};
}

// The four times of day that every row renders.
struct ExampleRow {
    const char* name;
    TTimeFormatSettings settings;
    const char* midnight;    // 00:00:00
    const char* morning;     // 09:05:03
    const char* noon;        // 12:30:00
    const char* lastSecond;  // 23:59:59
};

// Worked: on the 12-hour clock hour 0 is "12 AM" and 12:30 is "12:30:00 PM". Default settings
// render as "h:mm:ss AMPM" with ":" and "am" or "pm", the same defaults BuildTimeFormatSettings
// gives.
TEST(FormatLongTime, Examples) {
    const ExampleRow rows[] = {
        {"24-hour, no leading zero", Settings("h:mm:ss", ":"), "0:00:00", "9:05:03", "12:30:00",
         "23:59:59"},
        {"24-hour, leading zero, separator '.'", Settings("hh:mm:ss", "."), "00.00.00", "09.05.03",
         "12.30.00", "23.59.59"},
        {"12-hour, designator after", Settings("h:mm:ss AMPM", ":"), "12:00:00 AM", "9:05:03 AM",
         "12:30:00 PM", "11:59:59 PM"},
        {"12-hour, designator first, leading zero", Settings("AMPM hh:mm:ss", ":"), "AM 12:00:00",
         "AM 09:05:03", "PM 12:30:00", "PM 11:59:59"},
        {"nothing readable", TTimeFormatSettings{}, "12:00:00 am", "9:05:03 am", "12:30:00 pm",
         "11:59:59 pm"},
    };
    for (const ExampleRow& row : rows) {
        EXPECT_EQ(Format(0, 0, 0, row.settings), row.midnight) << row.name;
        EXPECT_EQ(Format(9, 5, 3, row.settings), row.morning) << row.name;
        EXPECT_EQ(Format(12, 30, 0, row.settings), row.noon) << row.name;
        EXPECT_EQ(Format(23, 59, 59, row.settings), row.lastSecond) << row.name;
    }
}

TEST(FormatLongTime, EdgeCases) {
    struct Case {
        const char* name;
        TTimeFormatSettings settings;
        int h, m, s;
        const char* expected;
    };
    // Worked: an empty designator keeps the pattern's space, giving "9:05:03 ". The first A
    // decides the clock, so "Ax" keeps 15 while the later AMPM is still written, giving "15:00:00
    // Ax PM". Hour 13 under "hh AMPM" gives "01 PM", and a second of 60 is written as it is.
    const Case cases[] = {
        {"no separator", Settings("hh:mm:ss", std::nullopt), 7, 8, 9, "070809"},
        {"multi-byte separator", Settings("h:mm:ss", "\xD0\xB3"), 7, 8, 9, "7г08г09"},
        {"empty morning designator after", Settings("h:mm:ss AMPM", ":", "", "PM"), 9, 5, 3,
         "9:05:03 "},
        {"empty morning designator first", Settings("AMPM h:mm:ss", ":", "", "PM"), 9, 5, 3,
         " 9:05:03"},
        {"defaults at 14:05:09", TTimeFormatSettings{}, 14, 5, 9, "2:05:09 pm"},
        {"hour 1 on the 12-hour clock", Settings("h AMPM", ":"), 1, 0, 0, "1 AM"},
        {"hour 13 on the 12-hour clock", Settings("hh AMPM", ":"), 13, 0, 0, "01 PM"},
        {"designator looked for case-insensitively", Settings("h:mm:ss ampm", ":"), 15, 0, 0,
         "3:00:00 PM"},
        {"an A that does not begin AMPM keeps 24 hours", Settings("h:mm:ss Ax AMPM", ":"), 15, 0, 0,
         "15:00:00 Ax PM"},
        {"designator written before the hour", Settings("AMPMh", ":"), 0, 0, 0, "AM12"},
        {"other characters copied", Settings("[h:mm:ss]", ":"), 9, 5, 3, "[9:05:03]"},
        {"Cyrillic designators", Settings("h:mm:ss AMPM", ":", "дп", "пп"), 23, 59, 59,
         "11:59:59 пп"},
        {"leap second", Settings("hh:mm:ss", ":"), 23, 59, 60, "23:59:60"},
        // Two-digit hours written without a leading zero keep both digits.
        {"hour 10 without a leading zero", Settings("h:mm:ss", ":"), 10, 0, 0, "10:00:00"},
        {"hour 22 without a leading zero", Settings("h:mm:ss", ":"), 22, 1, 2, "22:01:02"},
        {"hour 23 without a leading zero", Settings("h", ":"), 23, 0, 0, "23"},
        {"hour 10 on the 12-hour clock", Settings("h AMPM", ":"), 10, 0, 0, "10 AM"},
        {"hour 11 on the 12-hour clock", Settings("h AMPM", ":"), 11, 0, 0, "11 AM"},
        {"hour 12 on the 12-hour clock", Settings("h AMPM", ":"), 12, 0, 0, "12 PM"},
        {"hour 22 on the 12-hour clock", Settings("h AMPM", ":"), 22, 0, 0, "10 PM"},
        {"hour 23 on the 12-hour clock", Settings("AMPM h", ":"), 23, 0, 0, "PM 11"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.h, c.m, c.s, c.settings), c.expected) << c.name;
    }
}

TEST(FormatLongTime, DropsWhatGoesBeyond256Characters) {
    const std::string am(255, 'x');
    const std::string cyrillicPm = [] {
        std::string s;
        for (int i = 0; i < 255; ++i) {
            s += "ж";
        }
        return s;
    }();
    // Each designator alone is 255 characters, longer than what fits after the 9 characters of the
    // time.
    const auto settings = Settings("hh:mm:ss AMPM", ":", am, cyrillicPm);

    const TimeText morning = FormatLongTime(9, 5, 3, settings);
    EXPECT_EQ(morning.Chars(), 256u);
    // 9 characters of "09:05:03 " plus 247 'x' make 256.
    EXPECT_EQ(std::string(morning.View()), "09:05:03 " + std::string(247, 'x'));

    const TimeText evening = FormatLongTime(21, 5, 3, settings);
    EXPECT_EQ(evening.Chars(), 256u);
    // 247 "ж" of two bytes each, so the cut falls between characters.
    EXPECT_EQ(evening.View().size(), 9u + 247u * 2u) << "no character is cut in half";
    EXPECT_EQ(Utf8Length(evening.View()), 256u);
}

// Bytes that are no UTF-8 in a designator or the separator count as one
// character for each ill-formed part, at most four bytes long, and never
// swallow what follows them: the time around them stays whole, and a
// designator of them is cut at the text's 256 characters like any other.
TEST(FormatLongTime, IllFormedBytesNeverSwallowTheRest) {
    struct Case {
        const char* name;
        TTimeFormatSettings settings;
        std::string expected;
        std::size_t chars;
    };
    // Each 0x80 alone is one ill-formed part, and so one character.
    const std::string continuations(1000, '\x80');
    const std::string leadAndContinuations = "\xC3" + std::string(1100, '\x80');
    // Worked at 16:05:03: "hh:mm" gives "16", the separator and "05", 5 characters. With the
    // designator first the clock is 12-hour, so "\xE2\x82 4:05:03" is 1 + 1 + 7 = 9. C3 80 decodes
    // as one character, so 8 + 1 + 247 = 256.
    const Case cases[] = {
        {"separator 0xFF", Settings("hh:mm", "\xFF"),
         "16\xFF"
         "05",
         5},
        {"separator cut short", Settings("hh:mm", "\xE2\x82"),
         "16\xE2\x82"
         "05",
         5},
        {"designator cut short before the time", Settings("AMPM h:mm:ss", ":", "am", "\xE2\x82"),
         "\xE2\x82 4:05:03", 9},
        {"designator of 1,000 continuation bytes",
         Settings("hh:mm:ss AMPM", ":", "am", continuations),
         "04:05:03 " + std::string(247, '\x80'), 256},
        {"designator of a lead byte and 1,100 continuation bytes",
         Settings("h:mm:ss AMPM", ":", "am", leadAndContinuations),
         "4:05:03 \xC3\x80" + std::string(247, '\x80'), 256},
    };
    for (const Case& c : cases) {
        const TimeText text = FormatLongTime(16, 5, 3, c.settings);
        EXPECT_EQ(text.View(), c.expected) << c.name;
        EXPECT_EQ(text.Chars(), c.chars) << c.name;
    }
}

TEST(Utf8, LengthAndPrefixCountCharacters) {
    // Six Cyrillic letters of two bytes each count as 6, not 12.
    EXPECT_EQ(Utf8Length("Ломбіс"), 6u);
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Prefix("Ломбіс", 2), "Ло");
    EXPECT_EQ(Utf8Prefix("ab", 5), "ab");
    EXPECT_EQ(Utf8Prefix("오전", 1), "오");
    // Each ill-formed part is one character.
    EXPECT_EQ(Utf8Length(std::string(1000, '\x80')), 1000u);
    // The cut E2 82 is one part, and then '0' and '5' make 3.
    EXPECT_EQ(Utf8Length("\xE2\x82"
                         "05"),
              3u);
    // F0 cannot start a valid sequence before 80, so F0 and each 80 count separately.
    EXPECT_EQ(Utf8Length("\xF0\x80\x80"), 3u);
    // C3 80 is one character, so the first three characters take 4 bytes.
    EXPECT_EQ(Utf8Prefix("\xC3" + std::string(10, '\x80'), 3), "\xC3\x80\x80\x80");
    EXPECT_EQ(Utf8Prefix("\xE2\x82"
                         "05",
                         1),
              "\xE2\x82");
}

}  // namespace
}  // namespace teklo
