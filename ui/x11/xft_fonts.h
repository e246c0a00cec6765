#pragma once

#include <X11/Xft/Xft.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "face/utf8.h"

#include "ui/text_metrics.h"
#include "ui/x11/x_display.h"

namespace teklo::ui::x11 {

// The fonts the program draws with, opened through fontconfig and kept.
// A requested family is taken only where fontconfig's match really is that
// family; otherwise the next of "Liberation Sans", "Arimo" and any bold
// sans-serif face. A font's character height is its pixel size. Heights
// too small to read are drawn at the smallest size whose line is 13
// pixels at 96 pixels per inch (scaled with the screen), as a face of
// fixed sizes would draw them.
//
// A character the font lacks is drawn from a face that has it, found
// through fontconfig at the same size and weight; only a character that no
// installed face has shows as the font's own box. Texts are measured as
// they are drawn, run by run.
class XftFonts final : public TextMetrics {
  public:
    explicit XftFonts(XDisplay& display);

    XftFont* Open(const TFont& font) const;
    // The face that draws `c` in `font`.
    XftFont* FaceFor(const TFont& font, char32_t c) const;
    // Calls run(face, text) for each stretch of `utf8` that one face draws,
    // in order.
    template <typename Run>
    void ForEachFaceRun(const TFont& font, std::string_view utf8, Run&& run) const;
    // The advance of a stretch of text in one face.
    int RunAdvance(XftFont* face, std::string_view utf8) const;

    int Advance(const TFont& font, std::string_view run) const override;
    int LineHeight(const TFont& font) const override;
    int AverageCharWidth(const TFont& font) const override;
    // The glyph of `c` in the face that draws it, on the font's own
    // baseline, as a run holding it draws it.
    CharacterExtents Extents(const TFont& font, char32_t c) const override;

  private:
    // The face of `family` at `pixelSize`; empty when fontconfig offers
    // another family instead.
    XftFontHandle OpenAt(const std::string& family, int pixelSize, bool bold) const;

    // Fontconfig's match for `pattern` drawn on this screen, which it takes
    // over; nullptr for none.
    FcPattern* MatchForScreen(FcPattern* pattern) const;
    XftFont* FindFallback(XftFont* primary, const TFont& font, char32_t c) const;

    XDisplay& m_display;
    int m_smallestLine;  // pixels
    mutable std::map<std::tuple<std::string, int, bool>, XftFontHandle> m_fonts;
    // The faces found for characters the fonts lack, by the font and the
    // character, and the faces themselves by their file, index and size.
    mutable std::map<std::pair<const XftFont*, char32_t>, XftFont*> m_faceFor;
    mutable std::map<std::tuple<std::string, int, int, bool>, XftFontHandle> m_fallbacks;
};

// The length in bytes of the UTF-8 sequence that `lead` begins, 1 for a
// byte that begins none.
inline std::size_t SequenceLength(unsigned char lead) {
    return lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

template <typename Run>
void XftFonts::ForEachFaceRun(const TFont& font, std::string_view utf8, Run&& run) const {
    XftFont* current = nullptr;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        const std::optional<char32_t> c = FirstCodePoint(utf8.substr(at, length));
        if (!c) {
            length = 1;
        }
        XftFont* face = c ? FaceFor(font, *c) : Open(font);
        if (face != current && at > start) {
            run(current, utf8.substr(start, at - start));
            start = at;
        }
        current = face;
        at += length;
    }
    if (at > start) {
        run(current, utf8.substr(start, at - start));
    }
}

}  // namespace teklo::ui::x11
