/*
 * Tests the path from a locale's time data to rendered text. ReadLocaleTimeValues reads a named
 * locale into LocaleTimeValues, BuildTimeFormatSettings turns those values into a
 * TTimeFormatSettings pattern, separator and designators, and FormatLongTime renders a time with
 * those settings. The lower steps are also tested on their own: ReadHourValues reads one
 * strftime-style format, and ExpandTimeFormat writes out composite conversions within
 * kMaxExpandedTimeFormatBytes. Locales built with localedef in a per-process temporary folder
 * supply formats that no installed locale has, and they are read in child processes.
 * TimeFormatReader is checked for which environment variable it follows and for keeping no more
 * heap on repeated reads.
 */
#include "face/locale_time_format.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/heap_in_use.h"
#include "tests/support/env_guard.h"

namespace teklo {
namespace {

using teklo::testing::EnvGuard;

// What each installed locale gives, rendered at 09:05:03 and 21:05:03.
struct LocaleCase {
    // Becomes the test's name suffix through the lambda that ends INSTANTIATE_TEST_SUITE_P, so
    // each one must be a valid, unique test name.
    const char* name;
    const char* locale;
    // Expected Pattern: "h" or "hh" for the hour's form, and "AMPM" before or after the time for a
    // 12-hour clock.
    const char* pattern;
    // Expected Separator; the rows never expect std::nullopt, since BuildTimeFormatSettings turns
    // an unread or letter separator into ":".
    std::optional<std::string> separator;
    // Expected AmText and PmText as UTF-8, even for locales in other encodings; empty where the
    // locale has no designators.
    const char* am;
    const char* pm;
    const char* morning;
    const char* evening;
};

// Each LocaleCase row runs as its own named test.
class InstalledLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(InstalledLocaleTest, GivesItsSettingsAndText) {
    const LocaleCase& c = GetParam();
    // Reading and building run in one step here, so a mismatch can come from either; the
    // LocaleTimeValues and BuildTimeFormatSettings tests below separate them.
    const TTimeFormatSettings settings = BuildTimeFormatSettings(ReadLocaleTimeValues(c.locale));
    EXPECT_EQ(settings.Pattern, c.pattern);
    EXPECT_EQ(settings.Separator, c.separator);
    EXPECT_EQ(settings.AmText, c.am);
    EXPECT_EQ(settings.PmText, c.pm);
    // On a 12-hour pattern the evening renders as 09 with the PM text, as in en_US "09:05:03 PM";
    // on a 24-hour pattern it renders as 21.
    EXPECT_EQ(FormatLongTime(9, 5, 3, settings).View(), c.morning);
    EXPECT_EQ(FormatLongTime(21, 5, 3, settings).View(), c.evening);
}

// Every row except the last expects the locale's own values, so it holds only where that locale is
// installed. The last row names no locale and expects the full defaults. The te_IN row shows a
// separator of "." carried from the locale into every gap, as in "09.05.03". The am_ET row shows a
// 12-hour clock without a leading zero, as in "9:05:03".
INSTANTIATE_TEST_SUITE_P(
    Glibc, InstalledLocaleTest,
    ::testing::Values(
        LocaleCase{"C", "C", "hh:mm:ss", ":", "AM", "PM", "09:05:03", "21:05:03"},
        LocaleCase{"C_UTF8", "C.UTF-8", "hh:mm:ss", ":", "AM", "PM", "09:05:03", "21:05:03"},
        LocaleCase{"en_US_TwelveHourThroughR", "en_US.UTF-8", "hh:mm:ss AMPM", ":", "AM", "PM",
                   "09:05:03 AM", "09:05:03 PM"},
        LocaleCase{"uk_UA_EmptyDesignators", "uk_UA.UTF-8", "hh:mm:ss", ":", "", "", "09:05:03",
                   "21:05:03"},
        LocaleCase{"de_DE_EmptyDesignators", "de_DE.UTF-8", "hh:mm:ss", ":", "", "", "09:05:03",
                   "21:05:03"},
        LocaleCase{"ko_KR_UnitWordsGiveColon", "ko_KR.UTF-8", "hh:mm:ss", ":", "오전", "오후",
                   "09:05:03", "21:05:03"},
        LocaleCase{"ko_KR_EucKrConvertedToUtf8", "ko_KR.euckr", "hh:mm:ss", ":", "오전", "오후",
                   "09:05:03", "21:05:03"},
        LocaleCase{"ta_IN_DesignatorFirst", "ta_IN", "AMPM hh:mm:ss", ":", "காலை", "மாலை",
                   "காலை 09:05:03", "மாலை 09:05:03"},
        LocaleCase{"te_IN_DesignatorFirstWithDot", "te_IN", "AMPM hh:mm:ss", ".", "ఉ.", "సా.",
                   "ఉ. 09.05.03", "సా. 09.05.03"},
        LocaleCase{"am_ET_TwelveHourNoLeadingZero", "am_ET", "h:mm:ss AMPM", ":", "ጡዋት", "ከሰዓት",
                   "9:05:03 ጡዋት", "9:05:03 ከሰዓት"},
        LocaleCase{"ja_JP_UnitWordsGiveColon", "ja_JP.UTF-8", "hh:mm:ss", ":", "午前", "午後",
                   "09:05:03", "21:05:03"},
        LocaleCase{"ja_JP_EucJp", "ja_JP.eucjp", "hh:mm:ss", ":", "午前", "午後", "09:05:03",
                   "21:05:03"},
        LocaleCase{"zh_CN_UnitWordsGiveColon", "zh_CN.UTF-8", "hh:mm:ss", ":", "上午", "下午",
                   "09:05:03", "21:05:03"},
        LocaleCase{"zh_CN_Gb18030", "zh_CN.gb18030", "hh:mm:ss", ":", "上午", "下午", "09:05:03",
                   "21:05:03"},
        LocaleCase{"zh_TW_UnitWordsGiveColon", "zh_TW.UTF-8", "hh:mm:ss", ":", "上午", "下午",
                   "09:05:03", "21:05:03"},
        LocaleCase{"zh_TW_Big5", "zh_TW", "hh:mm:ss", ":", "上午", "下午", "09:05:03", "21:05:03"},
        LocaleCase{"zh_TW_EucTw", "zh_TW.euctw", "hh:mm:ss", ":", "上午", "下午", "09:05:03",
                   "21:05:03"},
        LocaleCase{"zh_SG_UnitWordsGiveColon", "zh_SG.UTF-8", "hh:mm:ss", ":", "上午", "下午",
                   "09:05:03", "21:05:03"},
        LocaleCase{"zh_SG_Gbk", "zh_SG.gbk", "hh:mm:ss", ":", "上午", "下午", "09:05:03",
                   "21:05:03"},
        LocaleCase{"yue_HK_UnitWordsGiveColon", "yue_HK", "hh:mm:ss", ":", "上午", "下午",
                   "09:05:03", "21:05:03"},
        LocaleCase{"cmn_TW_UnitWordsGiveColon", "cmn_TW", "hh:mm:ss", ":", "上午", "下午",
                   "09:05:03", "21:05:03"},
        LocaleCase{"hak_TW_UnitWordsGiveColon", "hak_TW", "hh:mm:ss", ":", "上晝", "下晝",
                   "09:05:03", "21:05:03"},
        LocaleCase{"nan_TW_UnitWordsGiveColon", "nan_TW", "hh:mm:ss", ":", "頂晡", "下晡",
                   "09:05:03", "21:05:03"},
        LocaleCase{"lzh_TW_UnitWordsGiveColon", "lzh_TW", "hh:mm:ss", ":", "朝", "暮", "09:05:03",
                   "21:05:03"},
        LocaleCase{"zh_HK_DesignatorFirstUnitWordsGiveColon", "zh_HK.UTF-8", "AMPM hh:mm:ss", ":",
                   "上午", "下午", "上午 09:05:03", "下午 09:05:03"},
        LocaleCase{"zh_HK_Big5Hkscs", "zh_HK", "AMPM hh:mm:ss", ":", "上午", "下午",
                   "上午 09:05:03", "下午 09:05:03"},
        LocaleCase{"fi_FI_DotBetweenAllThree", "fi_FI.UTF-8", "hh:mm:ss", ".", "", "", "09.05.03",
                   "21.05.03"},
        LocaleCase{"nb_NO_DotWithoutSeconds", "nb_NO.UTF-8", "hh:mm:ss", ".", "", "", "09.05.03",
                   "21.05.03"},
        LocaleCase{"bo_CN_UnitWordsGiveColon", "bo_CN", "hh:mm:ss", ":", "ངས་ཆ", "ཕྱི་ཆ", "09:05:03",
                   "21:05:03"},
        LocaleCase{"NotInstalledGivesEveryDefault", "xx_YY.UTF-8", "h:mm:ss AMPM", ":", "am", "pm",
                   "9:05:03 am", "9:05:03 pm"}),
    [](const auto& info) { return std::string(info.param.name); });

// A locale that cannot be loaded leaves every field unset, equal to a default-constructed
// LocaleTimeValues; the last LocaleCase row shows that turning into "h:mm:ss AMPM" with "am" and
// "pm".
TEST(LocaleTimeValues, NotInstalledSuppliesNothing) {
    EXPECT_EQ(ReadLocaleTimeValues("xx_YY.UTF-8"), LocaleTimeValues{});
}

// Time formats no installed locale has, read by the same rules.
TEST(LocaleTimeValues, HourForms) {
    // std::nullopt in any field means the format did not settle that value.
    struct Case {
        const char* format;
        std::optional<bool> leadingZero, clock24, designatorFirst;
        std::optional<std::string> separator;
    };
    // Worked readings: "%I:%M %p" gives a leading zero, a 12-hour clock and the designator after
    // the time; "%P %l:%M" gives no zero and the designator first. The '-' and '_' flags drop the
    // zero, '0' adds it to %k, and the O modifier keeps it. The separator is the text between hour
    // and minute, and it must equal the text between minute and second when a second follows:
    // "%H:%M.%S" gives none, and "%H%M%S" gives an empty string rather than none.
    const Case cases[] = {
        {"%H:%M:%S", true, true, std::nullopt, ":"},
        {"%k:%M:%S", false, true, std::nullopt, ":"},
        {"%-H.%M", false, true, std::nullopt, "."},
        {"%_H:%M", false, true, std::nullopt, ":"},
        {"%0k:%M", true, true, std::nullopt, ":"},
        {"%OH:%OM", true, true, std::nullopt, ":"},
        {"%I:%M %p", true, false, false, ":"},
        {"%P %l:%M", false, false, true, ":"},
        {"%-I h %M", false, false, false, " h "},
        {"%H%M%S", true, true, std::nullopt, ""},
        {"%H.%M.%S", true, true, std::nullopt, "."},
        {"kl. %H.%M %z", true, true, std::nullopt, "."},  // no second to compare with
        {"%H時%M分%S秒", true, true, std::nullopt, std::nullopt},
        {"%H시 %M분 %S초", true, true, std::nullopt, std::nullopt},
        {"%H:%M.%S", true, true, std::nullopt, std::nullopt},
        {"%Hh%Mh%S", true, true, std::nullopt, "h"},        // the same letter both times
        {"%H:%S", true, true, std::nullopt, std::nullopt},  // no minute after the hour
        {"%M:%S", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh value for each row, so every field checked is one that ReadHourValues itself
        // set.
        LocaleTimeValues values;
        ReadHourValues(c.format, values);
        EXPECT_EQ(values.LeadingZero, c.leadingZero) << c.format;
        EXPECT_EQ(values.Clock24, c.clock24) << c.format;
        EXPECT_EQ(values.DesignatorFirst, c.designatorFirst) << c.format;
        EXPECT_EQ(values.Separator, c.separator) << c.format;
    }
}

// Concatenates text times times; zero or a negative count gives an empty string.
std::string Repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// The composite conversions written out, and formats whose conversions
// repeat one another, which cannot be read: their expansion would grow as
// the fourth power of the repeats (1,000 %X ask for about 2 PB).
TEST(ExpandTimeFormat, WritesOutTheCompositeConversionsWithinItsBound) {
    // The first member of composites is the text %X expands to, and the second is what %r expands
    // to, as the rows use them; std::nullopt as expected means the format is refused.
    struct Case {
        const char* name;
        std::string format;
        CompositeTimeFormats composites;
        std::optional<std::string> expected;
    };
    // The composite formats are views: their texts live here.
    const std::string sixtyX = Repeated("%X", 60);
    // 2,000 bytes of format that is also its own %X text.
    const std::string thousandX = Repeated("%X", 1000);
    const std::string manyR = Repeated("%r", 25);
    const std::string manyX = Repeated("%X", 25);
    // Worked: with an empty %r text, "%I:%M:%S %p" is used; "%X" through "%r" gives "%I:%M %p". A
    // self-naming T_FMT is written out four levels deep and its last %X is left as it stands. "60
    // %X" would reach 60 to the fifth %X, about 1.6 GB, so it is refused. 200 %T is 400 bytes in
    // but 1,600 bytes written out. %Ex, %% and %5OH are copied unchanged.
    const Case cases[] = {
        {"%T", "%T", {}, "%H:%M:%S"},
        {"%R with text", "kl. %R", {}, "kl. %H:%M"},
        {"%r of the locale", "%r", {"", "%l.%M %P"}, "%l.%M %P"},
        {"%r when the locale has none", "%r", {}, "%I:%M:%S %p"},
        {"%X within %X", "%X", {"%-H:%M", ""}, "%-H:%M"},
        {"%X through %r", "%X", {"%r", "%I:%M %p"}, "%I:%M %p"},
        {"a T_FMT naming itself stays after four", "%X", {"(%X)", ""}, "((((%X))))"},
        {"other conversions kept", "%Ex %% %5OH", {}, "%Ex %% %5OH"},
        {"at the bound",
         std::string(kMaxExpandedTimeFormatBytes, 'a'),
         {},
         std::string(kMaxExpandedTimeFormatBytes, 'a')},
        {"one byte past it", std::string(kMaxExpandedTimeFormatBytes + 1, 'a'), {}, std::nullopt},
        {"past it once written out", Repeated("%T", 200), {}, std::nullopt},
        {"60 %X", sixtyX, {sixtyX, ""}, std::nullopt},
        {"1,000 %X", thousandX, {thousandX, ""}, std::nullopt},
        {"%r and %X repeating each other", manyR, {manyR, manyX}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandTimeFormat(c.format, c.composites), c.expected) << c.name;
    }
}

// With nothing read the defaults are a 12-hour clock, no leading zero, the designator after the
// time and ":". A separator survives only as one character that is not a letter of any script; an
// empty one becomes none. A 24-hour clock drops AMPM whatever DesignatorFirst says, and
// LeadingZero picks "hh".
TEST(BuildTimeFormatSettings, Rules) {
    struct Case {
        const char* name;
        LocaleTimeValues values;
        const char* pattern;
        std::optional<std::string> separator;
    };
    const Case cases[] = {
        {"nothing readable", {}, "h:mm:ss AMPM", ":"},
        {"empty separator is none", {.Separator = ""}, "h:mm:ss AMPM", std::nullopt},
        {"two characters give ':'", {.Separator = "시 "}, "h:mm:ss AMPM", ":"},
        {"a Latin letter gives ':'", {.Separator = "h"}, "h:mm:ss AMPM", ":"},
        {"a Cyrillic letter gives ':'", {.Separator = "г"}, "h:mm:ss AMPM", ":"},
        {"a CJK ideograph gives ':'", {.Separator = "時"}, "h:mm:ss AMPM", ":"},
        {"a Hangul syllable gives ':'", {.Separator = "시"}, "h:mm:ss AMPM", ":"},
        {"a Tibetan letter gives ':'", {.Separator = "ཀ"}, "h:mm:ss AMPM", ":"},
        {"punctuation beyond ASCII is kept", {.Separator = "·"}, "h:mm:ss AMPM", "·"},
        {"a full-width colon is kept", {.Separator = "："}, "h:mm:ss AMPM", "："},
        {"24-hour with leading zero", {.LeadingZero = true, .Clock24 = true}, "hh:mm:ss", ":"},
        {"24-hour ignores the designator's place",
         {.Clock24 = true, .DesignatorFirst = true},
         "h:mm:ss",
         ":"},
        {"12-hour designator first",
         {.LeadingZero = false, .Clock24 = false, .DesignatorFirst = true},
         "AMPM h:mm:ss",
         ":"},
    };
    for (const Case& c : cases) {
        const TTimeFormatSettings settings = BuildTimeFormatSettings(c.values);
        EXPECT_EQ(settings.Pattern, c.pattern) << c.name;
        EXPECT_EQ(settings.Separator, c.separator) << c.name;
    }
}

// The cut counts UTF-8 characters, not bytes: 300 two-byte "ф" become 255 characters and 510
// bytes. Exactly 255 ASCII characters pass unchanged, and empty stays empty.
TEST(BuildTimeFormatSettings, DesignatorsAreCutTo255Characters) {
    std::string longAm;
    for (int i = 0; i < 300; ++i) {
        longAm += "ф";
    }
    const TTimeFormatSettings settings =
        BuildTimeFormatSettings({.AmText = longAm, .PmText = std::string(255, 'p')});
    EXPECT_EQ(Utf8Length(settings.AmText), 255u);
    EXPECT_EQ(settings.AmText.size(), 510u);
    EXPECT_EQ(settings.PmText, std::string(255, 'p'));
    EXPECT_EQ(BuildTimeFormatSettings({.AmText = "", .PmText = ""}).AmText, "");
}

// Locales a user can build with localedef and choose through LOCPATH, made
// from the C locale's source: one whose T_FMT and T_FMT_AMPM repeat each
// other's conversion after an hour and a minute, and one whose strings
// carry bytes that are no UTF-8 through a character map that calls itself
// UTF-8 (0xFF as the separator; a cut E2 82 and 40 continuation bytes as
// the designators).
class BuiltLocaleTest : public ::testing::Test {
  protected:
    // Clears any earlier folder, then edits a copy of glibc's UTF-8 character map and C locale
    // source with sed and compiles both with localedef. This needs zcat, sed, localedef and the
    // sources under /usr/share/i18n. In repeat.src, T_FMT is "%H:%M" followed by 20 %r, and
    // T_FMT_AMPM is 25 %X, so each names the other.
    static void SetUpTestSuite() {
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        const std::string dir = Folder().string();
        const std::string source = "/usr/share/i18n/locales/C";
        const std::string commands[] = {
            "zcat /usr/share/i18n/charmaps/UTF-8.gz | sed"
            " -e 's|^<U00A4> .*|<U00A4> /xff|' -e 's|^<U00A5> .*|<U00A5> /xe2/x82|'"
            " -e 's|^<U00A6> .*|<U00A6> /x80|' > " +
                dir + "/bytes.map",
            "sed -e 's|^t_fmt .*|t_fmt \"%H<U00A4>%M<U00A4>%S\"|' -e 's|^am_pm.*|am_pm "
            "\"<U00A5>\";\"" +
                Repeated("<U00A6>", 40) + "\"|' " + source + " > " + dir + "/bytes.src",
            "sed -e 's|^t_fmt .*|t_fmt \"%H:%M" + Repeated("%r", 20) +
                "\"|' -e 's|^t_fmt_ampm .*|t_fmt_ampm \"" + Repeated("%X", 25) + "\"|' " + source +
                " > " + dir + "/repeat.src",
            "localedef -c -i " + dir + "/bytes.src -f " + dir + "/bytes.map " + dir +
                "/bytes.UTF-8 >/dev/null 2>&1",
            "localedef -c -i " + dir + "/repeat.src -f UTF-8 " + dir +
                "/repeat.UTF-8 >/dev/null 2>&1",
        };
        // s_built ends true only if every command exits with 0; because of &&, no command after
        // the first failure runs.
        s_built = true;
        for (const std::string& command : commands) {
            s_built = s_built && std::system(command.c_str()) == 0;
        }
    }
    // Removes the built locales together with their sources and map.
    static void TearDownTestSuite() { std::filesystem::remove_all(Folder()); }
    // Named once: the child processes below have process ids of their own.
    static const std::filesystem::path& Folder() {
        // A function-local static, fixed on its first call in the parent, so the forked children
        // use the parent's folder; the pid keeps concurrent runs apart.
        static const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("teklo-built-locales-" + std::to_string(getpid()));
        return folder;
    }

    // Whether the settings read from the built locale `name` are `expected`,
    // read in a child process: glibc's newlocale keeps its copy of LOCPATH
    // at every call, which the sanitizer build would report at the end.
    static void ExpectSettings(const char* name, const TTimeFormatSettings& expected) {
        // Returns from the helper before the death test when the build failed, so the failure
        // names localedef rather than a wrong read.
        ASSERT_TRUE(s_built) << "localedef could not build the locales in " << Folder();
        // The block runs in a child and exits 0 only when the read equals expected; the fprintf
        // line leaves the values actually read in the child's stderr for the failure report.
        EXPECT_EXIT(
            {
                setenv("LOCPATH", Folder().c_str(), 1);
                const TTimeFormatSettings read =
                    BuildTimeFormatSettings(ReadLocaleTimeValues(name));
                std::fprintf(stderr, "read: %s [%s] [%s] [%s]\n", read.Pattern.c_str(),
                             read.Separator.value_or("(none)").c_str(), read.AmText.c_str(),
                             read.PmText.c_str());
                std::_Exit(read == expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    // Shared by every test of the suite and set once by SetUpTestSuite.
    static bool s_built;
};

bool BuiltLocaleTest::s_built = false;

// The format cannot be read: the hour's form, the clock and the separator
// take their defaults; the designators are the locale's.
TEST_F(BuiltLocaleTest, AFormatWhoseConversionsRepeatEachOtherGivesTheDefaults) {
    // Braced in the order pattern, separator, AM text, PM text. The designators "AM" and "PM" come
    // from the C source's am_pm, unlike the all-default "am" and "pm".
    ExpectSettings("repeat.UTF-8", {"h:mm:ss AMPM", ":", "AM", "PM"});
}

// Each ill-formed part reads as U+FFFD: a separator of one character, and
// designators that are text.
TEST_F(BuiltLocaleTest, BytesThatAreNoUtf8ReadAsReplacementCharacters) {
    // U+FFFD encoded in UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    // T_FMT still reads as a 24-hour clock with a leading zero. The 0xFF separator becomes one
    // U+FFFD, the cut two-byte AM text becomes one, and the 40 stray continuation bytes become 40.
    ExpectSettings("bytes.UTF-8",
                   {"hh:mm:ss", replacement, replacement, Repeated(replacement, 40)});
}

// The environment's LC_ALL and LC_TIME win over every file, so this holds
// whatever the machine's locale files say.
TEST(TimeFormatReader, FollowsLcAllThenLcTime) {
    // The first reads are decided by LC_TIME alone, so LC_ALL must carry no locale here.
    EnvGuard all("LC_ALL", nullptr);
    EnvGuard time("LC_TIME", "am_ET");
    TimeFormatReader reader;
    // Each Read consults the environment again, so one reader follows every later change without
    // being rebuilt.
    EXPECT_EQ(reader.Read().Pattern, "h:mm:ss AMPM");
    EXPECT_EQ(reader.Read().AmText, "ጡዋት");
    time.Set("ta_IN");
    EXPECT_EQ(reader.Read().Pattern, "AMPM hh:mm:ss");
    // A set LC_ALL beats LC_TIME, still ta_IN.
    all.Set("de_DE.UTF-8");
    EXPECT_EQ(reader.Read().Pattern, "hh:mm:ss");
    all.Set("not_A_LOCALE.UTF-8");
    // An uninstalled LC_ALL gives the defaults; it does not fall back to LC_TIME.
    EXPECT_EQ(reader.Read(), TTimeFormatSettings{}) << "a locale not installed gives the defaults";
    all.Set("");
    // An empty LC_ALL is passed over, so LC_TIME decides again.
    EXPECT_EQ(UserTimeLocaleName(), "ta_IN");
    EXPECT_EQ(reader.Read().Pattern, "AMPM hh:mm:ss");
}

// With LOCPATH set, glibc keeps a copy of it with every locale it loads and
// never frees it; reading the same locale's settings again and again, as
// every change notice does, grows the heap by nothing.
TEST(TimeFormatReader, ReadingTheSameLocaleAgainKeepsNoMoreMemory) {
    // The heap figures mean nothing under the sanitizer, so the test is skipped there.
    if (!app::testing::kHeapStatisticsMeaningful) {
        GTEST_SKIP() << "the sanitizer's heap has no glibc statistics";
    }
    EnvGuard path("LOCPATH", "/usr/lib/locale");
    EnvGuard all("LC_ALL", "uk_UA.UTF-8");
    TimeFormatReader reader;
    // The first load happens before the count starts; only the repeated reads are measured.
    const TTimeFormatSettings first = reader.Read();
    ASSERT_EQ(first.Pattern, "hh:mm:ss");
    const std::size_t before = app::testing::HeapInUse();
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(reader.Read(), first);
    }
    // A load at each read keeps about 50 bytes: 10,000 over 200 reads.
    EXPECT_LT(app::testing::HeapInUse() - before, 1000u);
}

}  // namespace
}  // namespace teklo
