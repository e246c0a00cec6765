#pragma once

#include <X11/Xft/Xft.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "ui/x11/shaping_library.h"

namespace teklo::ui::x11 {

// One glyph as HarfBuzz shapes it, in 64ths of a pixel: how far it moves
// the pen, where it stands from the pen (x to the right, y up), and the
// advance its face gives the glyph alone, before the text's positioning
// moved it.
struct ShapedGlyph {
    unsigned index = 0;  // in its face; 0 is the face's box for a missing glyph
    int advance = 0;
    int xOffset = 0;
    int yOffset = 0;
    int faceAdvance = 0;
};

// The FreeType load flags Xft loads `face`'s glyphs with, read from its
// pattern as Xft reads them: hinting and its style, antialiasing, the
// subpixel order, embedded bitmaps, the autohinter and the vertical layout.
int XftLoadFlags(const XftFont* face);

// Texts shaped with HarfBuzz in the FreeType faces of Xft's fonts, their
// direction resolved with FriBidi. A face is shaped at the pixel size and
// with the load flags Xft draws it with, through a HarfBuzz font kept for
// it until Forget.
class TextShaper {
  public:
    explicit TextShaper(ShapingLibrary library);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // The embedding levels of the characters of one paragraph, its
    // direction that of its first strong character (left to right when it
    // has none), the white space at its end at the paragraph's level.
    // `levels`' storage is reused.
    void Levels(std::span<const char32_t> paragraph, std::vector<std::uint8_t>& levels);

    // Appends to `glyphs` the glyphs of the bytes [start, start + length)
    // of `utf8`, drawn in `face` in one direction, in the order they are
    // shown from left to right; the rest of `utf8` is the context letters
    // join to. A stretch of several scripts is shaped script by script,
    // characters common to scripts going with the script before them.
    // False, appending nothing, when the face's file cannot be read.
    bool Shape(XftFont* face, std::string_view utf8, std::size_t start, std::size_t length,
               bool rightToLeft, std::vector<ShapedGlyph>& glyphs);

    // Drops the HarfBuzz font of `face`, which is being closed.
    void Forget(const XftFont* face);

  private:
    // The HarfBuzz font made from the FreeType face it holds a reference
    // to: Xft may close its own face and open the file again, and a font
    // is then made anew from the new one.
    struct FaceFont {
        FT_Face face = nullptr;
        HbFont font;
    };
    // The HarfBuzz font of `face`, whose FreeType face is `locked`, set to
    // Xft's size. A font HarfBuzz cannot make is its empty font, which
    // shapes every character to glyph 0.
    hb_font_t* FontOf(XftFont* face, FT_Face locked);
    // Appends the glyphs of one stretch of one script.
    void ShapeScript(hb_font_t* font, std::string_view utf8, std::size_t start, std::size_t length,
                     hb_script_t script, bool rightToLeft, std::vector<ShapedGlyph>& glyphs);

    ShapingLibrary m_library;
    const ShapingFunctions& m_f;
    HbBuffer m_buffer;
    std::map<const XftFont*, FaceFont> m_fonts;
    // Storage reused from text to text.
    std::vector<FriBidiCharType> m_types;
    std::vector<FriBidiBracketType> m_brackets;
    struct ScriptRun {
        std::size_t start;
        std::size_t length;
        hb_script_t script;
    };
    std::vector<ScriptRun> m_scripts;
};

}  // namespace teklo::ui::x11
