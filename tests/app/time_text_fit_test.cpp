#include "app/time_text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace teklo::app {
namespace {

using ui::TPoint;
using ui::TRect;

// Every character half the height wide (a UTF-8 sequence counts once),
// lines a quarter taller than the characters, the ink from a quarter of the
// height down to the characters' height; every width asked is kept. With `deepScripts`, text
// that is not ASCII is drawn by a face whose ink and line reach half the
// height lower.
class HalfWidthMeasures final : public FitMeasures {
  public:
    explicit HalfWidthMeasures(bool deepScripts = false) : m_deep(deepScripts) {}

    int Width(std::string_view text, int height) const override {
        asked.push_back(std::string(text));
        return Characters(text) * height / 2;
    }
    int LineHeight(std::string_view text, int height) const override {
        return height + (Deep(text) ? height / 2 : height / 4);
    }
    TRect Ink(std::string_view text, int height) const override {
        return {0, height / 4, Characters(text) * height / 2,
                Deep(text) ? height + height / 2 : height};
    }
    mutable std::vector<std::string> asked;

  private:
    static int Characters(std::string_view text) {
        int characters = 0;
        for (const char c : text) {
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        return characters;
    }
    bool Deep(std::string_view text) const {
        return m_deep && std::any_of(text.begin(), text.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }
    bool m_deep;
};

TEST(SplitTimeText, FindsTheDesignatorBeforeOrAfterTheDigits) {
    struct Case {
        const char* text;
        const char* digits;
        const char* designator;
        bool first;
    };
    const Case cases[] = {
        {"23:59:59", "23:59:59", "", false},
        {"9:05:03 AM", "9:05:03", "AM", false},
        {"AM 09:05:03", "09:05:03", "AM", true},
        {"دوپهر 02:39:45", "02:39:45", "دوپهر", true},
        {"9:05:03 ", "9:05:03", "", false},                 // an empty morning designator
        {"Ломбіс", "Ломбіс", "", false},                    // no digits: never split
        {"vm. 9.05.03 uur", "vm. 9.05.03 uur", "", false},  // text on both sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TimeTextParts parts = SplitTimeText(c.text);
        EXPECT_EQ(parts.digits, c.digits);
        EXPECT_EQ(parts.designator, c.designator);
        EXPECT_EQ(parts.designatorFirst, c.first);
    }
}

// A box like skin 1's: characters 24 pixels high at 14, 32 in a field
// from 5 to 123 and 30 to 90; 12 pixels still read.
TimeTextBox Box(int fieldRight = 123, int fieldBottom = 90) {
    return {TRect{5, 30, fieldRight, fieldBottom}, TPoint{14, 32}, 24, 12};
}

TEST(FitTimeText, ATextThatEndsInsideTheFieldStaysAsTheSkinSetsIt) {
    const HalfWidthMeasures measures;
    // 8 characters of 12 pixels end at 110.
    const FittedTime fitted = FitTimeText("23:59:59", Box(), measures);
    EXPECT_EQ(fitted, (FittedTime{{"23:59:59", 24, {14, 32}, 109}, {}}));
}

TEST(FitTimeText, ATooWideLineShrinksAroundItsCentreDownToTwoThirds) {
    const HalfWidthMeasures measures;
    // 11 characters: at 24 pixels they end at 146; at 19 they end at
    // 14 + 104 = 118, at 20 at 14 + 110 = 124, past the field's 123.
    const FittedTime fitted = FitTimeText("1:59:59 PM.", Box(), measures);
    ASSERT_FALSE(fitted.second);
    EXPECT_EQ(fitted.first.height, 19);
    EXPECT_LE(14 + 11 * 19 / 2, 123);
    EXPECT_GT(14 + 11 * 20 / 2, 123);
    // The line of 23 pixels keeps the centre of the line of 30.
    EXPECT_EQ(fitted.first.topLeft, (TPoint{14, 32 + (30 - 23) / 2}));
}

TEST(FitTimeText, AnOverlongDesignatorTakesALineOfItsOwnOnTheSideTheLocaleGivesIt) {
    const HalfWidthMeasures measures;
    // After the digits: the digits above at the skin's height, the
    // designator below at the largest height that ends inside the field.
    const FittedTime after = FitTimeText("02:39:45 nachmittags", Box(), measures);
    ASSERT_TRUE(after.second);
    EXPECT_EQ(after.first.text, "02:39:45");
    EXPECT_EQ(after.first.height, 24);
    EXPECT_EQ(after.second->text, "nachmittags");
    EXPECT_EQ(after.second->height, 19);  // 11 characters end at 14 + 104 = 118
    // The designator's ink stands 2 pixels (a fifth of 12) below the
    // digits': their ink ends at 24, its own begins 4 below its line's top.
    EXPECT_EQ(after.second->topLeft.Y, after.first.topLeft.Y + 24 + 2 - 4);
    // Before them: the designator's line goes above.
    const FittedTime before = FitTimeText("nachmittags 02:39:45", Box(), measures);
    ASSERT_TRUE(before.second);
    EXPECT_EQ(before.first.text, "nachmittags");
    EXPECT_EQ(before.second->text, "02:39:45");
    EXPECT_EQ(before.second->topLeft.Y, before.first.topLeft.Y + 19 + 2 - 6);
    // Both lines lie inside the field.
    for (const FittedTime& fitted : {after, before}) {
        const int bottom = fitted.second->topLeft.Y +
                           measures.LineHeight(fitted.second->text, fitted.second->height);
        EXPECT_GE(fitted.first.topLeft.Y, 30);
        EXPECT_LE(bottom, 90);
    }
}

// A designator drawn by a deeper face than the digits' gets its whole line
// inside a short field: the digits keep two thirds of the skin's height,
// and the designator's line stands right below their ink, on whichever
// side the text has it.
TEST(FitTimeText, ADeeperDesignatorsLineStaysInsideAShortField) {
    const HalfWidthMeasures measures(true);
    for (const char* text : {"02:39:45 दोपहर दोपहर", "दोपहर दोपहर 02:39:45"}) {
        SCOPED_TRACE(text);
        // A field 36 pixels high: the digits' line of 20 at 16 and the
        // designator's of 18 at 12 would need 38.
        const FittedTime fitted = FitTimeText(text, Box(123, 66), measures);
        ASSERT_TRUE(fitted.second);
        const FittedLine& lower = *fitted.second;
        EXPECT_GE(fitted.first.topLeft.Y, 30);
        EXPECT_LE(lower.topLeft.Y + measures.LineHeight(lower.text, lower.height), 66);
        EXPECT_GE(lower.topLeft.Y, fitted.first.topLeft.Y +
                                       measures.Ink(fitted.first.text, fitted.first.height).Bottom +
                                       2 - measures.Ink(lower.text, lower.height).Top)
            << "the lines' ink does not touch";
        const FittedLine& digits = fitted.first.text.front() == '0' ? fitted.first : lower;
        EXPECT_GE(digits.height, 16);
    }
}

TEST(FitTimeText, TheDigitsAreNeverCutAndOnlyTheDesignatorsEndIs) {
    const HalfWidthMeasures measures;
    // A field 50 pixels high holds the digits at 24 (30) and a line of 16
    // (20) at most; a designator of 30 characters is too wide even at the
    // smallest legible height, 12: it keeps that height and is cut.
    const std::string text = "02:39:45 " + std::string(30, 'x');
    const FittedTime fitted = FitTimeText(text, Box(123, 80), measures);
    ASSERT_TRUE(fitted.second);
    EXPECT_EQ(fitted.first.text, "02:39:45");
    EXPECT_GE(fitted.first.room, measures.Width("02:39:45", fitted.first.height));
    EXPECT_GE(fitted.first.height, 16) << "two thirds of the skin's height";
    EXPECT_EQ(fitted.second->height, 12);
    EXPECT_EQ(fitted.second->room, 123 - 14);
    EXPECT_LT(fitted.second->room, measures.Width(fitted.second->text, 12)) << "its end is cut";

    // Digits alone in a narrow field: smaller than two thirds, from the
    // field's left edge, and given room for all of them.
    const FittedTime digits = FitTimeText("23:59:59", Box(60), measures);
    ASSERT_FALSE(digits.second);
    EXPECT_GE(digits.first.room, measures.Width("23:59:59", digits.first.height));
}

}  // namespace
}  // namespace teklo::app
