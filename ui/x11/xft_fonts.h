#pragma once

#include <X11/Xft/Xft.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "face/utf8.h"

#include "ui/text_metrics.h"
#include "ui/x11/x_display.h"

namespace teklo::ui::x11 {

class LineShaper;

// The fonts the program draws with, opened through fontconfig. A requested
// family is taken only where fontconfig's match really is that family;
// otherwise the next of "Liberation Sans", "Arimo" and any bold sans-serif
// face. A font's character height is its pixel size. Heights too small to
// read are drawn at the smallest size whose line is 13 pixels at 96 pixels
// per inch (scaled with the screen), as a face of fixed sizes would draw
// them.
//
// A character the font lacks is drawn from a face that has it, found
// through fontconfig at the same size and weight; only a character that no
// installed face has shows as the font's own box. Texts are measured as
// they are drawn, run by run.
//
// A text that needs shaping (see NeedsShaping) is shaped by a LineShaper
// and measured as it lays the text out: the characters of its pieces that
// need no shaping as above, each shaped piece whole, its advance kept for
// the next time. The shaping libraries are loaded when the first such text
// is met and stay loaded while the fonts live; when they cannot be loaded,
// which is said once on standard error, such texts are drawn and measured
// unshaped, as any other.
//
// Only fonts that are drawn stay open. A font (or fallback face) stays
// open while it is drawn and is closed at the end of a frame once it has
// not been drawn for kKeptFor, so the previous size of a text goes soon
// after a new one replaces it. Measuring keeps what it learnt (each font's line height
// and the advance of each character measured in it) and opens a font only
// for what it has not measured yet; a font opened only for measuring is
// closed by the same rule, as if drawn when it was opened (a text is
// mostly measured just before it is first drawn). Xft's cache of closed
// fonts is switched off, so a closed font is really freed.
class XftFonts final : public TextMetrics {
  public:
    using Clock = std::chrono::steady_clock;
    // How long a font stays open after the last frame that drew it: longer
    // than a text that changes or blinks every second waits between draws.
    static constexpr Clock::duration kKeptFor = std::chrono::seconds(2);

    explicit XftFonts(XDisplay& display);
    ~XftFonts() override;
    XftFonts(const XftFonts&) = delete;
    XftFonts& operator=(const XftFonts&) = delete;

    // The font that draws `font`, opened for drawing.
    XftFont* Open(const TFont& font) const;
    // The face that draws `c` in `font`, opened for drawing.
    XftFont* FaceFor(const TFont& font, char32_t c) const;
    // Calls run(face, text) for each stretch of `utf8` that one face draws,
    // in order.
    template <typename Run>
    void ForEachFaceRun(const TFont& font, std::string_view utf8, Run&& run) const;
    // The advance of a stretch of text in one face.
    int RunAdvance(XftFont* face, std::string_view utf8) const;
    // What lays out texts that need shaping, its libraries loaded at the
    // first call; nullptr when they cannot be loaded.
    LineShaper* Shaping() const;

    // A frame has been shown at `now`: fonts opened or drawn for it are
    // taken as used then, and fonts last used longer than kKeptFor before
    // are closed.
    void EndFrame(Clock::time_point now) const;

    // Fonts and fallback faces open now.
    std::size_t OpenFontCount() const { return m_fonts.size() + m_fallbacks.size(); }

    int Advance(const TFont& font, std::string_view run) const override;
    int LineHeight(const TFont& font) const override;
    int AverageCharWidth(const TFont& font) const override;
    // The glyph of `c` in the face that draws it, on the font's own
    // baseline, as a run holding it draws it.
    CharacterExtents Extents(const TFont& font, char32_t c) const override;
    // A run that needs shaping has the ink of its shaped glyphs.
    TRect Ink(const TFont& font, std::string_view run) const override;

  private:
    using FontKey = std::tuple<std::string, int, bool>;       // name, height, bold
    using FaceKey = std::tuple<std::string, int, int, bool>;  // file, index, 64ths of a pixel, bold
    struct OpenFont {
        XftFontHandle font;
        bool usedInFrame = true;        // opened or drawn since the last frame ended
        Clock::time_point lastFrame{};  // the end of the last frame that opened or drew it
    };
    // A shaped piece of a line and its advance.
    struct ShapedPiece {
        std::string text;
        bool rightToLeft = false;
        int advance = 0;  // pixels
    };
    static constexpr std::size_t kKeptPieces = 16;
    // What measuring has learnt of one font.
    struct Measures {
        int line = 0;                                    // pixels: ascent + descent
        std::vector<std::pair<char32_t, int>> advances;  // pixels, by character, sorted
        // The last shaped pieces measured (see LineShaper::Pieces), which
        // a caption shows second after second.
        std::vector<ShapedPiece> pieces;
        std::size_t nextPiece = 0;  // the entry the next new piece takes once all are used
    };

    // While one lives, fonts are opened and used for measuring only: they
    // are not marked as drawn.
    class MeasuringScope {
      public:
        explicit MeasuringScope(const XftFonts& fonts);
        ~MeasuringScope();
        MeasuringScope(const MeasuringScope&) = delete;
        MeasuringScope& operator=(const MeasuringScope&) = delete;

      private:
        const XftFonts& m_fonts;
    };

    // The face of `family` at `pixelSize`; empty when fontconfig offers
    // another family instead.
    XftFontHandle OpenAt(const std::string& family, int pixelSize, bool bold) const;
    OpenFont& OpenEntry(const TFont& font) const;
    void MarkDrawn(OpenFont& font) const;

    // Fontconfig's match for `pattern` drawn on this screen, which it takes
    // over; nullptr for none.
    FcPattern* MatchForScreen(FcPattern* pattern) const;
    // The fallback face that draws `c`, nullptr when the primary font does.
    OpenFont* FindFallback(XftFont* primary, const TFont& font, char32_t c) const;

    // What measuring has learnt of `font`, its line height read first when
    // nothing is; only inside a MeasuringScope.
    Measures& MeasuresOf(const TFont& font) const;
    // The advance of `run` from the advances learnt; nothing when a
    // character has not been measured yet or the run is not well-formed.
    static std::optional<int> KnownAdvance(const Measures& measures, std::string_view run);
    // The advance of a shaped piece learnt; nothing when it has not been
    // measured or has been given way.
    static std::optional<int> KnownPiece(const Measures& measures, std::string_view piece,
                                         bool rightToLeft);
    // Measures `run` in the faces that draw it, unshaped, learning the
    // advance of each character; only inside a MeasuringScope.
    int MeasureUnshaped(const TFont& font, std::string_view run, Measures& measures) const;
    // The advance of `run`, which needs shaping, piece by piece: from what
    // was learnt where it can, else measured in the fonts and learnt.
    int ShapedAdvance(LineShaper& shaping, const TFont& font, std::string_view run) const;

    // Calls close(font) for every open font and closes those for which it
    // holds, forgetting the fallback choices that named them.
    template <typename Close>
    void CloseFonts(Close&& close) const;

    XDisplay& m_display;
    int m_smallestLine;  // pixels
    // Made at the first text that needs shaping; it outlives the fonts it
    // keeps HarfBuzz fonts of.
    mutable std::unique_ptr<LineShaper> m_shaping;
    mutable bool m_shapingTried = false;
    mutable std::map<FontKey, OpenFont> m_fonts;
    // The faces found for characters the fonts lack, by their file, index,
    // size and weight, and the choice made for each font and character
    // (nullptr: the font's own box).
    mutable std::map<FaceKey, OpenFont> m_fallbacks;
    mutable std::map<std::pair<const XftFont*, char32_t>, OpenFont*> m_faceFor;
    mutable std::map<FontKey, Measures> m_measures;
    mutable int m_measuring = 0;  // MeasuringScopes alive
};

// The length in bytes of the UTF-8 sequence that `lead` begins, 1 for a
// byte that begins none.
inline std::size_t SequenceLength(unsigned char lead) {
    return lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Calls each(c, bytes) for every character of `utf8` in order, c being
// nothing for a byte that begins no well-formed sequence (`bytes` is then
// that byte alone).
template <typename Each>
void ForEachCodePoint(std::string_view utf8, Each&& each) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        const std::optional<char32_t> c = FirstCodePoint(utf8.substr(at, length));
        if (!c) {
            length = 1;
        }
        each(c, utf8.substr(at, length));
        at += length;
    }
}

template <typename Run>
void XftFonts::ForEachFaceRun(const TFont& font, std::string_view utf8, Run&& run) const {
    XftFont* current = nullptr;
    std::size_t start = 0;
    std::size_t at = 0;
    ForEachCodePoint(utf8, [&](std::optional<char32_t> c, std::string_view bytes) {
        XftFont* face = c ? FaceFor(font, *c) : Open(font);
        if (face != current && at > start) {
            run(current, utf8.substr(start, at - start));
            start = at;
        }
        current = face;
        at += bytes.size();
    });
    if (at > start) {
        run(current, utf8.substr(start, at - start));
    }
}

}  // namespace teklo::ui::x11
