/*
 * Checks TypeInMenu, which answers a typed character from a list of entry captions and the current
 * highlight. It also checks CaseFolder, which decides which characters count as the same letter.
 * An entry matches when the first whole character of its caption folds to the same value as the
 * typed one. One match asks for a pick, several matches move the highlight through them in turn,
 * and none is ignored. Indices here count entries only, so the skin menu's Вихід is 10 here, not
 * its layout row 11.
 */
#include "ui/menu_typing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/case_folder.h"

namespace teklo::ui {
namespace {

// The pickable entries of the skin menu: the separator cannot be picked.
const std::vector<std::string_view> kSkinCaptions{
    "Бистрий", "Думка",     "Палання вогню", "Апаратура", "Вінчестер", "Букет роз",
    "Плей",    "Класичний", "Дисплей",       "Зоря",      "Вихід",
};

// Shorthands for the three answers; Ignore is a default-constructed MenuTyping.
constexpr MenuTyping Pick(int index) {
    return {MenuTypingAction::Pick, index};
}
constexpr MenuTyping Highlight(int index) {
    return {MenuTypingAction::Highlight, index};
}
constexpr MenuTyping Ignore() {
    return {};
}

// `highlighted` is an entry index, and -1 or any index out of range means no highlight.
struct TypingCase {
    const char* name;
    char32_t typed;
    int highlighted;
    MenuTyping expected;
};

class SkinMenuTypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(SkinMenuTypingTest, AnswersByTheCaptionsFirstCharacters) {
    const TypingCase& c = GetParam();
    EXPECT_EQ(TypeInMenu(kSkinCaptions, c.highlighted, c.typed), c.expected);
}

// A single match picks whatever is highlighted, so К from Вінчестер picks Класичний. Several
// matches step from the highlighted one to the next and wrap, so Б from 5 goes back to 0. Upper
// and lower case answer alike.
INSTANTIATE_TEST_SUITE_P(
    Typed, SkinMenuTypingTest,
    ::testing::Values(TypingCase{"APicksApparatura", U'А', -1, Pick(3)},
                      TypingCase{"KPicksKlasychnyi", U'К', 4, Pick(7)},
                      TypingCase{"ZPicksZorya", U'З', -1, Pick(9)},
                      TypingCase{"LowerAPicks", U'а', -1, Pick(3)},
                      TypingCase{"LowerKPicks", U'к', 0, Pick(7)},
                      TypingCase{"LowerZPicks", U'з', 9, Pick(9)},
                      TypingCase{"BFromNoneHighlightsBystryi", U'Б', -1, Highlight(0)},
                      TypingCase{"BFromBystryiHighlightsBuket", U'Б', 0, Highlight(5)},
                      TypingCase{"BFromBuketWrapsToBystryi", U'Б', 5, Highlight(0)},
                      TypingCase{"LowerBStepsAlike", U'б', 0, Highlight(5)},
                      TypingCase{"DFromNoneHighlightsDumka", U'Д', -1, Highlight(1)},
                      TypingCase{"DFromDumkaHighlightsDysplei", U'Д', 1, Highlight(8)},
                      TypingCase{"DFromDyspleiWraps", U'д', 8, Highlight(1)},
                      TypingCase{"PFromNoneHighlightsPalannya", U'П', -1, Highlight(2)},
                      TypingCase{"PFromPalannyaHighlightsPlei", U'п', 2, Highlight(6)},
                      TypingCase{"VFromNoneHighlightsVinchester", U'В', -1, Highlight(4)},
                      TypingCase{"VFromVinchesterHighlightsVykhid", U'В', 4, Highlight(10)},
                      TypingCase{"VFromVykhidWraps", U'в', 10, Highlight(4)},
                      // From an entry that is none of the matches the highlight starts
                      // at the first match, even when a later match follows it.
                      TypingCase{"VFromBuketStartsAtTheFirst", U'В', 5, Highlight(4)},
                      TypingCase{"DFromZoryaStartsAtTheFirst", U'Д', 9, Highlight(1)},
                      TypingCase{"HighlightOutOfRangeCountsAsNone", U'Б', 99, Highlight(0)},
                      TypingCase{"CharacterOfNoCaption", U'Ж', 3, Ignore()},
                      // The Latin look-alikes of Cyrillic capitals are other characters.
                      TypingCase{"LatinBIsNotCyrillicVe", U'B', -1, Ignore()},
                      TypingCase{"LatinAIsNotCyrillicA", U'a', -1, Ignore()},
                      TypingCase{"SpaceMatchesNothing", U' ', -1, Ignore()},
                      TypingCase{"NoCharacter", U'\0', -1, Ignore()}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST(MenuTypingTest, TypingVTwiceHighlightsVinchesterThenVykhidAndPicksNeither) {
    // The first answer's index goes back in as the highlight, as it would between two key presses.
    const MenuTyping first = TypeInMenu(kSkinCaptions, -1, U'В');
    EXPECT_EQ(first, Highlight(4));
    EXPECT_EQ(TypeInMenu(kSkinCaptions, first.index, U'в'), Highlight(10));
}

TEST(MenuTypingTest, UkrainianLettersFoldAndStayApart) {
    // Most of these letters begin with the same UTF-8 byte, and a letter's
    // two cases often with different ones: only whole characters compare.
    const std::vector<std::string_view> captions{"Ігри", "Їжак", "Єнот", "Ґанок", "Гра", "Е"};
    struct Case {
        char32_t typed;
        MenuTyping expected;
    };
    // "и" appears inside Ігри but begins no caption, so it is ignored.
    for (const Case& c :
         {Case{U'і', Pick(0)}, Case{U'І', Pick(0)}, Case{U'ї', Pick(1)}, Case{U'Ї', Pick(1)},
          Case{U'є', Pick(2)}, Case{U'ґ', Pick(3)}, Case{U'Ґ', Pick(3)}, Case{U'г', Pick(4)},
          Case{U'е', Pick(5)}, Case{U'и', Ignore()}}) {
        EXPECT_EQ(TypeInMenu(captions, -1, c.typed), c.expected)
            << "typed U+" << std::hex << static_cast<unsigned>(c.typed);
    }
}

TEST(MenuTypingTest, EmptyAndMalformedCaptionsMatchNothing) {
    // The first four entries are empty or malformed and match nothing, not even the one that holds
    // Зоря behind a leading byte. That leaves Зоря at 4 as the only match, and it is picked.
    const std::vector<std::string_view> captions{"", "\xD0", "\x80Зоря", "\xC0\x80", "Зоря"};
    EXPECT_EQ(TypeInMenu(captions, -1, U'з'), Pick(4));
    // No character does not match the empty caption.
    EXPECT_EQ(TypeInMenu(captions, 0, U'\0'), Ignore());
    // An empty list has nothing to match.
    EXPECT_EQ(TypeInMenu({}, -1, U'з'), Ignore());
}

TEST(CaseFolderTest, FoldsCyrillicByTheUnicodeLocale) {
    const CaseFolder folder;
    // The default folder needs its locale, without which the Cyrillic pairs below would not fold.
    ASSERT_TRUE(folder.HasLocale()) << "C.UTF-8 is part of every supported glibc";
    EXPECT_EQ(folder.Fold(U'Ї'), folder.Fold(U'ї'));
    EXPECT_EQ(folder.Fold(U'Ґ'), folder.Fold(U'ґ'));
    EXPECT_EQ(folder.Fold(U'Z'), folder.Fold(U'z'));
    // Folding joins only the two cases of one letter: І and Ї stay apart, and Cyrillic В is not
    // Latin B.
    EXPECT_NE(folder.Fold(U'І'), folder.Fold(U'Ї'));
    EXPECT_NE(folder.Fold(U'В'), folder.Fold(U'B'));
}

TEST(CaseFolderTest, WithoutTheLocaleOnlyAsciiLettersFold) {
    // A locale name the folder cannot load leaves it in its ASCII-only fallback.
    const CaseFolder folder("xx_NOWHERE.UTF-8");
    EXPECT_FALSE(folder.HasLocale());
    EXPECT_EQ(folder.Fold(U'Q'), U'q');
    EXPECT_EQ(folder.Fold(U'q'), U'q');
    EXPECT_EQ(folder.Fold(U'@'), U'@');
    EXPECT_NE(folder.Fold(U'З'), folder.Fold(U'з'));
    // The typing rules still hold for what folds.
    const std::vector<std::string_view> captions{"Exit", "Зоря"};
    // Lowercase e picks Exit. З picks Зоря only because it is the very same character; з does not
    // fold to it and is ignored.
    EXPECT_EQ(TypeInMenu(captions, -1, U'e', folder), Pick(0));
    EXPECT_EQ(TypeInMenu(captions, -1, U'З', folder), Pick(1));
    EXPECT_EQ(TypeInMenu(captions, -1, U'з', folder), Ignore());
}

}  // namespace
}  // namespace teklo::ui
