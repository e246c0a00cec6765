/*
 * Tests the reading of Xft options from a resource text. XftResourceValue picks an option's value
 * with the resource database's precedence, ReadXftDpi turns Xft.dpi into a whole resolution or
 * rejects it, and XftResourceLines keeps only the lines that could set an Xft option. A large-text
 * case checks that reading reaches a line at the very end.
 */
#include "ui/x11/xft_resources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace teklo::ui::x11 {
namespace {

TEST(XftResourceValue, FindsTheOptionAsTheResourceDatabaseWould) {
    struct Case {
        const char* name;
        const char* resources;
        std::optional<std::string> dpi;
    };
    // Precedence as these cases fix it: Xft.dpi beats Xft*dpi, which beats *dpi, regardless of
    // order, and among lines of equal rank the later wins. Names must match exactly, case
    // included, and surrounding blanks and a trailing \r are not part of the value.
    const Case cases[] = {
        {"as xrdb writes it", "Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", "120"},
        {"spaces around the colon", "  Xft.dpi  :  144  \r\n", "144"},
        {"a loose binding", "Xft*dpi: 110\n", "110"},
        {"any program", "*dpi: 100\n", "100"},
        {"the full name wins whatever the order", "Xft.dpi: 120\nXft*dpi: 90\n*dpi: 80\n", "120"},
        {"a loose binding over any program", "*dpi: 80\nXft*dpi: 90\n", "90"},
        {"among equals the last", "Xft.dpi: 120\nXft.dpi: 144\n", "144"},
        {"a comment is no resource", "! Xft.dpi: 120\n", std::nullopt},
        {"another program's", "XTerm.dpi: 120\nXftx.dpi: 130\nxft.dpi: 140\n", std::nullopt},
        {"a longer name ending alike", "Xft.mydpi: 120\nXft.dpi.x: 1\n", std::nullopt},
        {"no binding between the names", "*Xft&dpi: 120\nXft&dpi: 130\n", std::nullopt},
        {"a line without a colon", "Xft.dpi 120\n", std::nullopt},
        {"the last line without its end", "Xft.hinting: 1\nXft.dpi: 96", "96"},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is a view into c.resources, copied to a string here only to compare it with
        // the expected optional.
        const std::optional<std::string_view> value = XftResourceValue(c.resources, "dpi");
        EXPECT_EQ(value ? std::optional<std::string>(*value) : std::nullopt, c.dpi);
    }
}

TEST(ReadXftDpi, TakesPlainResolutionsInTheirRangeRounded) {
    struct Case {
        const char* text;
        std::optional<int> dpi;
    };
    // The accepted range is 24 to 960 inclusive, checked on both edges; 120.6 rounds to the
    // nearest whole value, 121, and non-numbers, negatives and an empty value give nothing.
    const Case cases[] = {
        {"Xft.dpi: 96\n", 96},
        {"Xft.dpi: 120.6\n", 121},
        {"Xft.dpi: 24\n", 24},
        {"Xft.dpi: 960\n", 960},
        {"Xft.dpi: 23\n", std::nullopt},
        {"Xft.dpi: 961\n", std::nullopt},
        {"Xft.dpi: -96\n", std::nullopt},
        {"Xft.dpi: nan\n", std::nullopt},
        {"Xft.dpi: high\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
        {"Xft.hinting: 1\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadXftDpi(c.text), c.dpi) << c.text;
    }
}

// A resource text of some megabytes is read in one pass: the answer for a
// line at its very end comes back, and the work grows with the text only.
TEST(ReadXftDpi, ReadsALargeTextToItsEnd) {
    std::string resources;
    for (int i = 0; i < 200000; ++i) {
        // 200000 distinct lines, none ending in dpi, so only the appended last line can answer.
        resources += "app" + std::to_string(i) + ".widget.resource: value\n";
    }
    resources += "Xft.dpi: 144\n";
    EXPECT_EQ(ReadXftDpi(resources), 144);
}

// The lines kept for Xft's own reading are those whose name ends in one of
// its options, whatever their binding; the rest of a large text goes.
TEST(XftResourceLines, KeepsTheLinesThatCanSetXftOptions) {
    const std::string resources =
        "Xft.dpi:\t120\n"
        "XTerm*faceName: Mono\n"
        "*antialias: true\n"
        "Xft*hintstyle:\thintslight\n"
        "Xcursor.size: 24\n"
        "Xft.dpix: 1\n"
        "! Xft.rgba: rgb\n"
        "Xft.rgba: rgb";
    // The last line, lacking its newline, comes back with one; the comment line and Xft.dpix are
    // dropped.
    EXPECT_EQ(XftResourceLines(resources),
              "Xft.dpi:\t120\n*antialias: true\nXft*hintstyle:\thintslight\nXft.rgba: rgb\n");
    EXPECT_EQ(XftResourceLines(""), "");
}

}  // namespace
}  // namespace teklo::ui::x11
