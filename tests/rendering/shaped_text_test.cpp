#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "face/utf8.h"
#include "tests/rendering/rendered_window.h"
#include "ui/x11/line_shaper.h"
#include "ui/x11/x_canvas.h"
#include "ui/x11/xft_fonts.h"

namespace teklo::testing {
namespace {

using ui::x11::ShapedGlyph;

// The clock's font at the size its time text has at 96 pixels per inch.
ui::TFont ClockFont() {
    ui::TFont font;
    font.Name = "MS Sans Serif";
    font.Height = 24;
    font.Bold = true;
    return font;
}

// The glyphs hb-shape gives for `text` in the face of `file` at `index`,
// shaped as the program shapes it: FreeType's metrics at the face's pixel
// size, in 64ths of a pixel, loaded with `loadFlags`, in the language of the
// "C" locale the program runs its shaping in. The text goes as its code
// points, which no locale reads otherwise. Empty when hb-shape cannot be run
// or says something else than glyphs.
std::vector<ShapedGlyph> HbShape(const std::string& file, int index, double pixelSize,
                                 int loadFlags, std::string_view text) {
    std::string codes;
    while (!text.empty()) {
        const char32_t c = FirstCodePoint(text).value_or(U'\uFFFD');
        char hex[16];
        std::snprintf(hex, sizeof hex, "%sU+%04X", codes.empty() ? "" : ",",
                      static_cast<unsigned>(c));
        codes += hex;
        text.remove_prefix(EncodedLength(c));
    }
    const std::string command =
        "LC_ALL=C hb-shape --font-funcs=ft --ft-load-flags=" + std::to_string(loadFlags) +
        " --font-size=" + std::to_string(std::lround(pixelSize * 64)) +
        " --face-index=" + std::to_string(index) +
        " --language=C --no-glyph-names --no-clusters --unicodes=" + codes + " '" + file + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return {};
    }
    std::string out;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe.get()) != nullptr) {
        out += chunk;
    }
    // [gid@x,y+advance|gid+advance|...]: the offsets only where they are
    // not both 0.
    std::vector<ShapedGlyph> glyphs;
    const char* at = out.c_str();
    if (*at++ != '[') {
        return {};
    }
    while (*at != ']' && *at != '\0') {
        ShapedGlyph glyph;
        int read = 0;
        if (std::sscanf(at, "%u%n", &glyph.index, &read) != 1) {
            return {};
        }
        at += read;
        if (*at == '@' && std::sscanf(at, "@%d,%d%n", &glyph.xOffset, &glyph.yOffset, &read) == 2) {
            at += read;
        }
        if (std::sscanf(at, "+%d%n", &glyph.advance, &read) != 1) {
            return {};
        }
        at += read;
        glyphs.push_back(glyph);
        if (*at == '|') {
            ++at;
        }
    }
    return glyphs;
}

// The program's shaper gives the glyphs and positions HarfBuzz's own tool
// gives for the face fontconfig picks for the clock's font, at its size:
// joined Arabic letters read right to left, a Devanagari conjunct without
// its virama, vowel signs before their consonants, and none of them the
// face's box for a missing glyph.
TEST(ShapedText, TheShaperGivesHarfBuzzsGlyphsForTheFaceThatDrawsTheText) {
    RenderedWindow window(24);
    const ui::x11::XftFonts& fonts = window.Host().Context().fonts;
    ui::x11::LineShaper* shaping = fonts.Shaping();
    ASSERT_NE(shaping, nullptr) << "HarfBuzz and FriBidi are installed";
    struct Row {
        const char* name;
        std::string text;
        bool rightToLeft;
    };
    const Row rows[] = {
        {"Kashmiri afternoon", "دوپھرپتھ", true}, {"Sorani afternoon", "دن", true},
        {"Hindi afternoon", "अपराह्न", false},     {"Tamil evening", "மாலை", false},
        {"Burmese evening", "ညနေ", false},        {"Latin", "PM", false},
    };
    const ui::TFont font = ClockFont();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        XftFont* face = fonts.FaceFor(font, *FirstCodePoint(row.text));
        FcChar8* file = nullptr;
        int index = 0;
        double pixelSize = 0;
        ASSERT_EQ(FcPatternGetString(face->pattern, FC_FILE, 0, &file), FcResultMatch);
        FcPatternGetInteger(face->pattern, FC_INDEX, 0, &index);
        ASSERT_EQ(FcPatternGetDouble(face->pattern, FC_PIXEL_SIZE, 0, &pixelSize), FcResultMatch);
        SCOPED_TRACE(reinterpret_cast<const char*>(file));
        std::vector<ShapedGlyph> shaped;
        ASSERT_TRUE(
            shaping->Shaper().Shape(face, row.text, 0, row.text.size(), row.rightToLeft, shaped));
        const std::vector<ShapedGlyph> expected =
            HbShape(reinterpret_cast<const char*>(file), index, pixelSize,
                    ui::x11::XftLoadFlags(face), row.text);
        ASSERT_FALSE(expected.empty()) << "hb-shape gives glyphs";
        ASSERT_EQ(shaped.size(), expected.size());
        for (std::size_t i = 0; i < shaped.size(); ++i) {
            SCOPED_TRACE("glyph " + std::to_string(i));
            EXPECT_EQ(shaped[i].index, expected[i].index);
            EXPECT_EQ(shaped[i].advance, expected[i].advance);
            EXPECT_EQ(shaped[i].xOffset, expected[i].xOffset);
            EXPECT_EQ(shaped[i].yOffset, expected[i].yOffset);
            EXPECT_NE(shaped[i].index, 0u) << "the face's box for a missing glyph";
        }
    }
}

// A line is laid out in pieces in the order they are shown: a run read
// right to left is shaped whole; in a run read left to right the
// characters that need no shaping stay as they are and each stretch that
// needs shaping is shaped with the character before it, on which a mark
// may stand.
TEST(ShapedText, ALineIsLaidOutInPiecesInTheOrderTheyAreShown) {
    RenderedWindow window(24);
    ui::x11::LineShaper* shaping = window.Host().Context().fonts.Shaping();
    ASSERT_NE(shaping, nullptr) << "HarfBuzz and FriBidi are installed";
    struct Piece {
        std::string text;
        bool shaped;
        bool rightToLeft;
    };
    struct Row {
        const char* name;
        std::string line;
        std::vector<Piece> shown;  // left to right
    };
    const Row rows[] = {
        {"a Kashmiri designator after the time, shown before it",
         "05:42:17 دوپھرپتھ",
         {{" دوپھرپتھ", true, true}, {"05:42:17", false, false}}},
        {"a Tamil designator before the time",
         "மாலை 05:42:17",
         {{"மாலை", true, false}, {" 05:42:17", false, false}}},
        {"a Hindi designator after the time",
         "05:42:17 अपराह्न",
         {{"05:42:17", false, false}, {" अपराह्न", true, false}}},
        {"a combining mark with its letter",
         "cafe\u0301 ok",
         {{"caf", false, false}, {"e\u0301", true, false}, {" ok", false, false}}},
        // The number after the Hebrew word goes with it, shown before it.
        {"a Hebrew word and a number in a Latin line",
         "PM אחה״צ 5",
         {{"PM ", false, false}, {"5", false, false}, {"אחה״צ ", true, true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Piece> pieces;
        for (const ui::x11::LinePiece& piece : shaping->Pieces(row.line)) {
            pieces.push_back(
                {row.line.substr(piece.start, piece.length), piece.shaped, piece.rightToLeft});
        }
        ASSERT_EQ(pieces.size(), row.shown.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].text, row.shown[i].text) << i;
            EXPECT_EQ(pieces[i].shaped, row.shown[i].shaped) << i;
            EXPECT_EQ(pieces[i].rightToLeft, row.shown[i].rightToLeft) << i;
        }
    }
}

// Texts drawn white on black into a pixmap through the program's canvas,
// and read back as gray levels.
class DrawnText {
  public:
    static constexpr int kWidth = 400;
    static constexpr int kLeft = 20;  // where each text's pen starts

    explicit DrawnText(RenderedWindow& window)
        : m_context(window.Host().Context()),
          m_height(m_context.fonts.LineHeight(ClockFont())),
          m_pixmap(ui::x11::NewBackBuffer(
              m_context.display, DefaultRootWindow(m_context.display.Get()), {kWidth, m_height})) {}

    // The gray level of every pixel, row by row, of `text` drawn with its
    // pen starting at kLeft + x.
    std::vector<int> Draw(std::string_view text, int x = 0) {
        const ui::TRect all{0, 0, kWidth, m_height};
        {
            ui::x11::XCanvas canvas(m_context.display, m_context.fonts, m_context.pictures,
                                    m_pixmap.Get());
            canvas.FillRect(all, {0, 0, 0});
            canvas.DrawText({kLeft + x, 0}, text, ClockFont(), {255, 255, 255}, all);
        }
        Display* d = m_context.display.Get();
        XImage* image = XGetImage(d, m_pixmap.Get(), 0, 0, kWidth, static_cast<unsigned>(m_height),
                                  AllPlanes, ZPixmap);
        std::vector<int> gray;
        if (image == nullptr) {
            return gray;
        }
        const unsigned long greenMask = m_context.display.VisualInfo().green_mask;
        const int shift = ui::x11::ShiftOf(greenMask).shift;
        for (int y = 0; y < m_height; ++y) {
            for (int column = 0; column < kWidth; ++column) {
                const unsigned long pixel = XGetPixel(image, column, y) & greenMask;
                gray.push_back(static_cast<int>(shift >= 0 ? pixel >> shift : pixel << -shift));
            }
        }
        XDestroyImage(image);
        return gray;
    }

    int Advance(std::string_view text) const { return m_context.fonts.Advance(ClockFont(), text); }

    // Whether `line` and `stretch` agree in every pixel of the columns
    // from kLeft + from to kLeft + to, and `stretch` draws something there.
    ::testing::AssertionResult SameColumns(const std::vector<int>& line,
                                           const std::vector<int>& stretch, int from,
                                           int to) const {
        bool ink = false;
        for (int y = 0; y < m_height; ++y) {
            for (int column = kLeft + from; column < kLeft + to; ++column) {
                const auto i = static_cast<std::size_t>(y * kWidth + column);
                if (line[i] != stretch[i]) {
                    return ::testing::AssertionFailure()
                           << "at " << column - kLeft << "," << y << " the line has " << line[i]
                           << ", the stretch alone " << stretch[i];
                }
                ink = ink || stretch[i] != 0;
            }
        }
        if (!ink) {
            return ::testing::AssertionFailure() << "the stretch draws nothing there";
        }
        return ::testing::AssertionSuccess();
    }

  private:
    const ui::x11::XContext& m_context;
    int m_height;
    ui::x11::PixmapHandle m_pixmap;
};

// A right-to-left designator is drawn left of the digits, its first letter
// rightmost, and a vowel sign that is written after its consonant is
// drawn before it: each stretch of a line shows in the line's pixels where
// the bidirectional order and the shaping put it, drawn alone at that
// place. Unshaped, in the order of the characters, the stretches stand
// elsewhere.
TEST(ShapedText, EachStretchIsDrawnWhereTheOrderOfTheLinePutsIt) {
    RenderedWindow window(24);
    DrawnText drawn(window);
    struct Stretch {
        std::string text;
        bool atEnd;  // its last pixel column the line's, else its first
    };
    struct Row {
        const char* name;
        std::string line;
        std::vector<Stretch> stretches;
    };
    const Row rows[] = {
        {"the Kashmiri designator left of the time",
         "05:42:17 دوپھرپتھ",
         {{"05:42:17", true}, {"دوپھرپتھ", false}}},
        {"the Sorani designator left of the time", "05:42:17 دن", {{"05:42:17", true}}},
        {"the first Arabic letter rightmost", "دوپھرپتھ", {{"د", true}}},
        {"the Tamil vowel sign ை before ல", "மாலை", {{"மா", false}, {"ல", true}}},
        {"the Burmese vowel sign ေ before န", "ညနေ", {{"ည", false}, {"န", true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<int> line = drawn.Draw(row.line);
        const int width = drawn.Advance(row.line);
        for (const Stretch& stretch : row.stretches) {
            SCOPED_TRACE(stretch.text);
            const int advance = drawn.Advance(stretch.text);
            const int x = stretch.atEnd ? width - advance : 0;
            EXPECT_TRUE(drawn.SameColumns(line, drawn.Draw(stretch.text, x), x, x + advance));
        }
    }
}

}  // namespace
}  // namespace teklo::testing
