#include <gtest/gtest.h>

#include <string>
#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "tests/rendering/rendered_window.h"
#include "ui/x11/xft_fonts.h"

namespace teklo::testing {
namespace {

// A character the label's face lacks is drawn from a face that has it,
// run by run, and the text is measured as it is drawn; characters the face
// has stay in it.
TEST(FaceFallback, EveryCharacterIsDrawnByAFaceThatHasIt) {
    RenderedWindow window(24);
    const ui::x11::XftFonts& fonts = window.Host().Context().fonts;
    Display* d = window.Host().Context().display.Get();
    ui::TFont font;
    font.Name = "MS Sans Serif";
    font.Height = 24;
    font.Bold = true;
    XftFont* primary = fonts.Open(font);
    struct Case {
        const char* name;
        std::u32string text;
    };
    const Case cases[] = {
        {"Telugu afternoon", U"సా."},
        {"Chinese afternoon", U"下午"},
        {"Korean afternoon", U"오후"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char32_t ch : c.text) {
            XftFont* face = fonts.FaceFor(font, ch);
            EXPECT_NE(XftCharExists(d, face, ch), False) << "U+" << std::hex << int(ch);
        }
    }
    for (const char32_t ch : std::u32string(U"09:AMP. ")) {
        EXPECT_EQ(fonts.FaceFor(font, ch), primary);
    }

    // "下午 04:08" is two runs: the fallback face's, then the font's own,
    // and its width is theirs together.
    const std::string mixed = "下午 04:08";
    std::vector<std::pair<XftFont*, std::string>> runs;
    fonts.ForEachFaceRun(font, mixed, [&](XftFont* face, std::string_view run) {
        runs.emplace_back(face, std::string(run));
    });
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].second, "下午");
    EXPECT_NE(runs[0].first, primary);
    EXPECT_EQ(runs[1].second, " 04:08");
    EXPECT_EQ(runs[1].first, primary);
    EXPECT_EQ(fonts.Advance(font, mixed),
              fonts.RunAdvance(runs[0].first, "下午") + fonts.RunAdvance(primary, " 04:08"));
    // A character no installed face has stays with the font, as its box.
    EXPECT_EQ(fonts.FaceFor(font, U'\U0010FFFD'), primary);
}

}  // namespace
}  // namespace teklo::testing
