/*
 * Checks TextLayout and FaceMeasures against FakeMetrics. FaceMeasures::Use selects a font and
 * keeps the extents of the characters already measured for it. TextLayout::Assign decodes UTF-8
 * into one cell per character, with its pen place, advance and ink, and asks the metrics only for
 * characters the measures lack. Replace lays out a new text while reusing the cells of an
 * unchanged start given in bytes, and malformed text or text that needs shaping leaves the layout
 * invalid with no cells. Use must come before Assign or Replace, and the same measures go to both.
 */
#include "ui/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/ui_fakes.h"

namespace teklo::ui {
namespace {

// The clock's bold 24-pixel font: characters 13 wide, lines 29 high.
TFont ClockFont() {
    TFont font;
    font.Height = 24;
    font.Bold = true;
    return font;
}

// The pen places, from the cells.
std::vector<int> PenPlaces(const TextLayout& layout) {
    std::vector<int> xs;
    for (const TextCell& cell : layout.Cells()) {
        xs.push_back(cell.x);
    }
    return xs;
}

// Each character advances 13, so "12:34:56" runs from 0 to 91, and "Меню" is eight bytes but four
// letters, hence four cells. In "ab\tc" the tab starts at 26 and sends c to the first stop, 104.
// In "\t\tx" the second tab starts right on 104 and still moves a full stop, to 208.
TEST(TextLayoutTest, LaysOutEachCharacterWhereTheLineDrawsIt) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> pens;
    };
    // Tab stops every 8 average characters: 104 pixels.
    const Case cases[] = {
        {"plain digits", "12:34:56", {0, 13, 26, 39, 52, 65, 78, 91}},
        {"Cyrillic, two bytes a letter", "Меню", {0, 13, 26, 39}},
        {"a tab to the first stop", "ab\tc", {0, 13, 26, 104}},
        {"tabs in a row", "\t\tx", {0, 104, 208}},
        {"empty", "", {}},
    };
    testing::FakeMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceMeasures measures;
        measures.Use(ClockFont(), metrics);
        TextLayout layout;
        layout.Assign(c.text, measures, metrics);
        ASSERT_TRUE(layout.Valid());
        EXPECT_EQ(PenPlaces(layout), c.pens);
        // The layout's width agrees with TextWidth for the same text and font.
        EXPECT_EQ(layout.Width(), TextWidth(c.text, ClockFont(), metrics));
        EXPECT_EQ(measures.LineHeight(), 29);
        for (const TextCell& cell : layout.Cells()) {
            const CharacterExtents e = metrics.Extents(ClockFont(), cell.code);
            // A tab cell has no ink. Every other cell takes its advance from the metrics and its
            // ink shifted right by its pen place.
            if (cell.code == U'\t') {
                EXPECT_TRUE(cell.ink.IsEmpty());
            } else {
                EXPECT_EQ(cell.advance, e.advance);
                EXPECT_EQ(cell.ink, e.ink.Offset(cell.x, 0));
            }
        }
    }
}

// The counts follow distinct characters. "12:34:56" has seven, so 7; "12:34:57" adds only the 7,
// so 8; and "56:12:43" needs no new measurement.
TEST(TextLayoutTest, ACharacterIsMeasuredOnceWhileTheFaceStays) {
    testing::FakeMetrics metrics;
    FaceMeasures measures;
    measures.Use(ClockFont(), metrics);
    TextLayout layout;
    layout.Assign("12:34:56", measures, metrics);
    EXPECT_EQ(metrics.extentsCalls, 7) << "the colon twice, measured once";
    layout.Assign("12:34:57", measures, metrics);
    EXPECT_EQ(metrics.extentsCalls, 8) << "only the 7 is new";
    layout.Assign("56:12:43", measures, metrics);
    EXPECT_EQ(metrics.extentsCalls, 8);
    TextLayout fresh;
    FaceMeasures freshMeasures;
    freshMeasures.Use(ClockFont(), metrics);
    // A fresh FaceMeasures keeps its own store and measures its seven characters again, from 8 to
    // 15, yet yields the same cells.
    fresh.Assign("56:12:43", freshMeasures, metrics);
    EXPECT_TRUE(std::ranges::equal(layout.Cells(), fresh.Cells()));

    // Another colour draws the same glyphs; another height does not.
    const std::uint64_t face = measures.Generation();
    TFont red = ClockFont();
    red.Color = clRed;
    measures.Use(red, metrics);
    // Colour does not change extents, so the count stays at 15 and the generation holds.
    layout.Assign("12:34:56", measures, metrics);
    EXPECT_EQ(metrics.extentsCalls, 15);
    EXPECT_EQ(measures.Generation(), face);
    TFont smaller = ClockFont();
    smaller.Height = 20;
    measures.Use(smaller, metrics);
    layout.Assign("12:34:56", measures, metrics);
    EXPECT_EQ(metrics.extentsCalls, 22);
    EXPECT_NE(measures.Generation(), face);
    EXPECT_EQ(layout.Face(), measures.Generation());
    EXPECT_EQ(layout.Width(), 8 * 11);
    EXPECT_EQ(measures.LineHeight(), 25);
}

TEST(TextLayoutTest, TheMeasuresKeepTheLastCharactersMeasured) {
    testing::FakeMetrics metrics;
    FaceMeasures measures;
    measures.Use(ClockFont(), metrics);
    TextLayout layout;
    // Lays out kCharacters + 2 distinct letters, one per layout, each costing one call. The store
    // keeps only the later ones, so the earliest give way.
    for (char32_t c = U'А'; c < U'А' + FaceMeasures::kCharacters + 2; ++c) {
        std::string one;
        // Cyrillic capitals and small letters are two bytes: 110xxxxx 10xxxxxx.
        one += static_cast<char>(0xC0 | (c >> 6));
        one += static_cast<char>(0x80 | (c & 0x3F));
        layout.Assign(one, measures, metrics);
    }
    const int measured = metrics.extentsCalls;
    EXPECT_EQ(measured, static_cast<int>(FaceMeasures::kCharacters) + 2);
    layout.Assign("Я", measures, metrics);  // among the last ones
    EXPECT_EQ(metrics.extentsCalls, measured);
    layout.Assign("А", measures, metrics);  // the first, given way
    EXPECT_EQ(metrics.extentsCalls, measured + 1);
}

// A new text laid out over the last one keeps the cells of the characters
// they begin with alike and lays out the same cells as a layout from
// scratch.
TEST(TextLayoutTest, ANewTextKeepsTheCellsOfItsUnchangedStart) {
    struct Case {
        const char* name;
        std::string was;
        std::string now;
        std::size_t kept;  // cells
    };
    // The unchanged byte count comes from the first mismatch, and Kept counts reused cells.
    // "12:34:59" and "12:35:00" differ at byte 4, so 4 cells stay, while "9:59:59" and "10:00:00"
    // differ at once, keeping 0. е and М share their first byte, so 2 bytes match, but only the
    // whole character x is kept. After "ab" the tab must move to its stop, so only 2 cells
    // survive.
    const Case cases[] = {
        {"the last digit", "12:34:56", "12:34:57", 7},
        {"from the minutes on", "12:34:59", "12:35:00", 4},
        {"longer", "9:59:59", "10:00:00", 0},
        {"shorter", "10:00:00 pm", "10:00:00", 8},
        {"a letter whose first byte is alike (е and М)", "xе", "xМ", 1},
        {"a tab after the change moves to its stop", "ab\tc", "abc\tc", 2},
        {"the same start, nothing more", "12:00", "12:00:00", 5},
    };
    testing::FakeMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceMeasures measures;
        measures.Use(ClockFont(), metrics);
        TextLayout layout;
        layout.Assign(c.was, measures, metrics);
        const auto unchanged =
            static_cast<std::size_t>(std::ranges::mismatch(c.was, c.now).in1 - c.was.begin());
        layout.Replace(c.now, unchanged, measures, metrics);
        TextLayout fresh;
        fresh.Assign(c.now, measures, metrics);
        EXPECT_EQ(layout.Kept(), c.kept);
        // The reused layout must match a layout from scratch, cell for cell.
        EXPECT_TRUE(std::ranges::equal(layout.Cells(), fresh.Cells()));
        EXPECT_EQ(layout.Width(), fresh.Width());
        EXPECT_TRUE(layout.Valid());
    }
    // A new text that is not UTF-8, or another face, is laid out whole.
    FaceMeasures measures;
    measures.Use(ClockFont(), metrics);
    TextLayout layout;
    layout.Assign("12:00", measures, metrics);
    // 0xff begins no UTF-8 sequence, so the layout becomes invalid.
    layout.Replace("12:\xff", 3, measures, metrics);
    EXPECT_FALSE(layout.Valid());
    // After an invalid layout there is nothing to reuse, so Kept is 0 despite 3 unchanged bytes.
    layout.Replace("12:00", 3, measures, metrics);
    EXPECT_TRUE(layout.Valid());
    EXPECT_EQ(layout.Kept(), 0u);
    TFont smaller = ClockFont();
    smaller.Height = 20;
    measures.Use(smaller, metrics);
    // A new face discards the old cells, so Kept is 0 and five 11-pixel characters give 55.
    layout.Replace("12:01", 4, measures, metrics);
    EXPECT_EQ(layout.Kept(), 0u);
    EXPECT_EQ(layout.Width(), 5 * 11);
}

// A text whose glyphs depend on their neighbours has no cells: it is laid
// out whole, however it began, and a text that needs no shaping after it
// is laid out character by character again.
TEST(TextLayoutTest, TextThatNeedsShapingIsNotLaidOutCharacterByCharacter) {
    struct Case {
        const char* name;
        std::string was;
        std::string now;
    };
    // As the case names say, each new text gains characters whose look depends on their
    // neighbours.
    const Case cases[] = {
        {"a designator after the digits", "05:42:17", "05:42:17 دوپھرپتھ"},
        {"the next second of the same designator", "05:42:17 دوپھرپتھ", "05:42:18 دوپھرپتھ"},
        {"a vowel sign at the end", "மால", "மாலை"},
        {"a combining mark after a Latin letter", "cafe", "cafe\u0301"},
    };
    testing::FakeMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceMeasures measures;
        measures.Use(ClockFont(), metrics);
        TextLayout layout;
        layout.Assign(c.was, measures, metrics);
        const auto unchanged =
            static_cast<std::size_t>(std::ranges::mismatch(c.was, c.now).in1 - c.was.begin());
        layout.Replace(c.now, unchanged, measures, metrics);
        // Replace gives up on such text, with no cells and nothing kept, and a fresh Assign fails
        // the same way.
        EXPECT_FALSE(layout.Valid());
        EXPECT_TRUE(layout.Cells().empty());
        EXPECT_EQ(layout.Kept(), 0u);
        TextLayout fresh;
        fresh.Assign(c.now, measures, metrics);
        EXPECT_FALSE(fresh.Valid());
        // Plain digits with nothing unchanged are laid out character by character again, 13 apart.
        layout.Replace("05:42:19", 0, measures, metrics);
        EXPECT_TRUE(layout.Valid());
        EXPECT_EQ(PenPlaces(layout), (std::vector<int>{0, 13, 26, 39, 52, 65, 78, 91}));
    }
}

// Each string breaks UTF-8 in a different way.
TEST(TextLayoutTest, TextThatIsNotWellFormedUtf8IsNotLaidOut) {
    const std::string malformed[] = {
        "12:34\xff",         // a byte that begins nothing
        "\xd0",              // a lead byte cut short
        "a\x80",             // a stray continuation
        "\xc0\xb1",          // an overlong "1"
        "\xed\xa0\x80",      // a surrogate
        "\xf4\x90\x80\x80",  // beyond U+10FFFF
    };
    testing::FakeMetrics metrics;
    for (const std::string& text : malformed) {
        SCOPED_TRACE(::testing::PrintToString(text));
        FaceMeasures measures;
        measures.Use(ClockFont(), metrics);
        TextLayout layout;
        // Starting from a valid layout shows that the failing Assign clears its cells and width
        // rather than keeping them.
        layout.Assign("12:00", measures, metrics);
        layout.Assign(text, measures, metrics);
        EXPECT_FALSE(layout.Valid());
        EXPECT_TRUE(layout.Cells().empty());
        EXPECT_EQ(layout.Width(), 0);
    }
}

}  // namespace
}  // namespace teklo::ui
