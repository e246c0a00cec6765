#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "tests/rendering/rendered_window.h"
#include "ui/x11/xft_fonts.h"

namespace teklo::testing {
namespace {

using ui::x11::XftFonts;
using namespace std::chrono_literals;

ui::TFont Font(int height, bool bold = true, std::string name = "MS Sans Serif") {
    ui::TFont font;
    font.Name = std::move(name);
    font.Height = height;
    font.Bold = bold;
    return font;
}

// The fonts of a window on a virtual server, every font its start opened
// closed by frames far later than any the window shows.
class FontLifetime : public ::testing::Test {
  protected:
    void SetUp() override {
        fonts.EndFrame(t0);
        fonts.EndFrame(t0 + XftFonts::kKeptFor + 1s);
        ASSERT_EQ(fonts.OpenFontCount(), 0u);
    }

    RenderedWindow window{24};
    const XftFonts& fonts = window.Host().Context().fonts;
    Display* display = window.Host().Context().display.Get();
    const XftFonts::Clock::time_point t0 = XftFonts::Clock::now() + 1h;
};

// What drawing measures: the runs' advances in the faces that draw them.
int DrawnAdvance(const XftFonts& fonts, const ui::TFont& font, std::string_view text) {
    int advance = 0;
    fonts.ForEachFaceRun(font, text, [&](XftFont* face, std::string_view run) {
        advance += fonts.RunAdvance(face, run);
    });
    return advance;
}

TEST_F(FontLifetime, AFontOnlyMeasuredIsClosedAndItsMeasuresStay) {
    const ui::TFont font = Font(37);
    const int width = fonts.Advance(font, "12:34:56 PM");
    const int line = fonts.LineHeight(font);
    EXPECT_EQ(fonts.OpenFontCount(), 1u);
    fonts.EndFrame(t0 + 10s);
    EXPECT_EQ(fonts.OpenFontCount(), 1u) << "closed in the frame that follows its opening";
    fonts.EndFrame(t0 + 10s + XftFonts::kKeptFor + 1ms);
    EXPECT_EQ(fonts.OpenFontCount(), 0u);

    // Measured again from what was learnt, without a font.
    EXPECT_EQ(fonts.Advance(font, "12:34:56 PM"), width);
    EXPECT_EQ(fonts.LineHeight(font), line);
    EXPECT_LT(fonts.Advance(font, "65:43 PM"), width);
    EXPECT_GT(fonts.AverageCharWidth(font), 0);
    EXPECT_EQ(fonts.OpenFontCount(), 1u) << "\"x\" was not measured before, the rest was";
}

// Measures kept give what the fonts themselves give, characters learnt in
// one text serving another; a text that is not well-formed UTF-8 is
// measured by the fonts as before.
TEST_F(FontLifetime, KeptMeasuresEqualTheFontsOwn) {
    struct Case {
        const char* name;
        ui::TFont font;
        std::vector<std::string> texts;  // measured in this order
    };
    const Case cases[] = {
        {"digits, then a time of them", Font(24), {"0123456789:", "23:59:59", "10:01:00"}},
        {"Latin and Cyrillic, regular", Font(13, false), {"Teklo Годинник", "Годинник", "oT"}},
        {"smallest readable size", Font(4), {"Меню", "ню", "М"}},
        {"a fallback face's characters", Font(29), {"下午 04:08", "午下", " 80:40"}},
        {"a byte that begins no character",
         Font(20),
         {"12:\xff"
          "34",
          "12:34", "\xff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& text : c.texts) {
            SCOPED_TRACE(text);
            const int measured = fonts.Advance(c.font, text);
            EXPECT_EQ(measured, DrawnAdvance(fonts, c.font, text));
            EXPECT_EQ(fonts.Advance(c.font, text), measured);
        }
        const XftFont* drawn = fonts.Open(c.font);
        EXPECT_EQ(fonts.LineHeight(c.font), drawn->ascent + drawn->descent);
        EXPECT_EQ(fonts.AverageCharWidth(c.font), DrawnAdvance(fonts, c.font, "x"));
    }
}

// A text that needs shaping is measured piece by piece and what is learnt
// stays when its faces are closed: measured again it needs no font, and
// the next second of a time with a designator opens only the font of its
// new digit, the designator's shaped advance being known.
TEST_F(FontLifetime, AShapedTextIsMeasuredAgainFromItsPiecesLearnt) {
    const ui::TFont font = Font(29);
    const int kashmiri = fonts.Advance(font, "05:42:17 دوپھرپتھ");
    const int tamil = fonts.Advance(font, "மாலை 05:42:17");
    EXPECT_NE(kashmiri, tamil);
    EXPECT_EQ(fonts.OpenFontCount(), 3u) << "the font and the faces of both scripts";
    fonts.EndFrame(t0 + 10s);
    fonts.EndFrame(t0 + 10s + XftFonts::kKeptFor + 1ms);
    ASSERT_EQ(fonts.OpenFontCount(), 0u);
    EXPECT_EQ(fonts.Advance(font, "05:42:17 دوپھرپتھ"), kashmiri);
    EXPECT_EQ(fonts.Advance(font, "மாலை 05:42:17"), tamil);
    EXPECT_EQ(fonts.OpenFontCount(), 0u);
    const int next = fonts.Advance(font, "05:42:18 دوپھرپتھ");
    EXPECT_EQ(fonts.OpenFontCount(), 1u) << "\"8\" was not measured before, the rest was";
    EXPECT_EQ(next - kashmiri, fonts.Advance(font, "8") - fonts.Advance(font, "7"));
}

// A font stays open while frames draw it; once a new size replaces it, it
// is closed with the fallback face it drew, and the new one stays.
TEST_F(FontLifetime, ADrawnFontStaysOpenUntilAnotherReplacesIt) {
    const ui::TFont before = Font(29);
    const ui::TFont after = Font(31);
    auto frame = [&](const ui::TFont& font, XftFonts::Clock::duration at) {
        fonts.Open(font);
        fonts.FaceFor(font, U'下');
        fonts.EndFrame(t0 + at);
    };
    for (int second = 0; second < 10; ++second) {
        frame(before, std::chrono::seconds(second));
    }
    EXPECT_EQ(fonts.OpenFontCount(), 2u) << "the font and its fallback face";
    for (int second = 10; second < 14; ++second) {
        frame(after, std::chrono::seconds(second));
    }
    EXPECT_EQ(fonts.OpenFontCount(), 2u) << "only the new font and its fallback face";
    EXPECT_NE(fonts.FaceFor(after, U'下'), fonts.Open(after));
    EXPECT_NE(XftCharExists(display, fonts.FaceFor(after, U'下'), U'下'), False);
    // Reopened, the old size measures and draws as before.
    const int width = fonts.Advance(before, "10:59");
    EXPECT_EQ(width, DrawnAdvance(fonts, before, "10:59"));
}

}  // namespace
}  // namespace teklo::testing
