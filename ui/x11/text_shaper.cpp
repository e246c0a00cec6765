#include "ui/x11/text_shaper.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "face/utf8.h"

namespace teklo::ui::x11 {

namespace {

// A pattern's boolean, `otherwise` when it has none.
bool PatternBool(const FcPattern* pattern, const char* name, bool otherwise) {
    FcBool value = otherwise ? FcTrue : FcFalse;
    FcPatternGetBool(pattern, name, 0, &value);
    return value != FcFalse;
}

int PatternInteger(const FcPattern* pattern, const char* name, int otherwise) {
    int value = otherwise;
    FcPatternGetInteger(pattern, name, 0, &value);
    return value;
}

// Whether a pattern's matrix turns or stretches the glyphs.
bool Transforms(const FcPattern* pattern) {
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) != FcResultMatch) {
        return false;
    }
    return matrix->xx != 1 || matrix->xy != 0 || matrix->yx != 0 || matrix->yy != 1;
}

// The face of an Xft font locked for FreeType's use while it lives, at the
// font's size; null when the face's file cannot be read.
class LockedFace {
  public:
    explicit LockedFace(XftFont* font) : m_font(font), m_face(XftLockFace(font)) {}
    ~LockedFace() {
        if (m_face != nullptr) {
            XftUnlockFace(m_font);
        }
    }
    LockedFace(const LockedFace&) = delete;
    LockedFace& operator=(const LockedFace&) = delete;

    FT_Face Get() const { return m_face; }

  private:
    XftFont* m_font;
    FT_Face m_face;
};

// A script that does not part one run from the next: the characters common
// to scripts (spaces, digits, punctuation), marks that take the script of
// their base, and characters of no script.
bool SharedByScripts(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

}  // namespace

int XftLoadFlags(const XftFont* face) {
    const FcPattern* p = face->pattern;
    const bool antialias = PatternBool(p, FC_ANTIALIAS, true);
    int flags = FT_LOAD_DEFAULT | FT_LOAD_COLOR;
    if ((antialias && !PatternBool(p, FC_EMBEDDED_BITMAP, false)) || Transforms(p)) {
        flags |= FT_LOAD_NO_BITMAP;
    }
    const int hintStyle = PatternInteger(p, FC_HINT_STYLE, FC_HINT_FULL);
    if (!PatternBool(p, FC_HINTING, true) || hintStyle == FC_HINT_NONE) {
        flags |= FT_LOAD_NO_HINTING;
    }
    if (!antialias) {
        flags |= FT_LOAD_TARGET_MONO;
    } else if (hintStyle > FC_HINT_NONE && hintStyle < FC_HINT_FULL) {
        flags |= FT_LOAD_TARGET_LIGHT;
    } else {
        switch (PatternInteger(p, FC_RGBA, FC_RGBA_UNKNOWN)) {
            case FC_RGBA_RGB:
            case FC_RGBA_BGR:
                flags |= FT_LOAD_TARGET_LCD;
                break;
            case FC_RGBA_VRGB:
            case FC_RGBA_VBGR:
                flags |= FT_LOAD_TARGET_LCD_V;
                break;
            default:
                break;
        }
    }
    if (PatternBool(p, FC_VERTICAL_LAYOUT, false)) {
        flags |= FT_LOAD_VERTICAL_LAYOUT;
    }
    if (PatternBool(p, FC_AUTOHINT, false)) {
        flags |= FT_LOAD_FORCE_AUTOHINT;
    }
    if (!PatternBool(p, FC_GLOBAL_ADVANCE, true)) {
        flags |= FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
    }
    return flags;
}

TextShaper::TextShaper(ShapingLibrary library)
    : m_library(std::move(library)),
      m_f(m_library.Functions()),
      m_buffer(m_f.hb_buffer_create(), {m_f.hb_buffer_destroy}) {}

// The fonts and the buffer go before the library that made them.
TextShaper::~TextShaper() {
    m_fonts.clear();
    m_buffer.reset();
}

void TextShaper::Levels(std::span<const char32_t> paragraph, std::vector<std::uint8_t>& levels) {
    const auto length = static_cast<FriBidiStrIndex>(paragraph.size());
    const auto* text = reinterpret_cast<const FriBidiChar*>(paragraph.data());
    m_types.resize(paragraph.size());
    m_brackets.resize(paragraph.size());
    levels.resize(paragraph.size());
    auto* out = reinterpret_cast<FriBidiLevel*>(levels.data());
    m_f.fribidi_get_bidi_types(text, length, m_types.data());
    m_f.fribidi_get_bracket_types(text, length, m_types.data(), m_brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // Without memory for its work FriBidi resolves nothing, and answers 0:
    // the paragraph then reads left to right.
    if (m_f.fribidi_get_par_embedding_levels_ex(m_types.data(), m_brackets.data(), length,
                                                &direction, out) == 0) {
        std::fill(levels.begin(), levels.end(), 0);
        return;
    }
    // Only the levels of the white space at the line's end change; nothing
    // is reordered here. It answers 0 only when it fails.
    if (m_f.fribidi_reorder_line(0, m_types.data(), length, 0, direction, out, nullptr, nullptr) ==
        0) {
        std::fill(levels.begin(), levels.end(), 0);
    }
}

hb_font_t* TextShaper::FontOf(XftFont* face, FT_Face locked) {
    FaceFont& entry = m_fonts[face];
    if (entry.font && entry.face == locked) {
        // Xft has set the size again, which another font of the same file
        // may have changed since.
        m_f.hb_ft_font_changed(entry.font.get());
        return entry.font.get();
    }
    entry.font = HbFont(m_f.hb_ft_font_create_referenced(locked), {m_f.hb_font_destroy});
    entry.face = locked;
    m_f.hb_ft_font_set_load_flags(entry.font.get(), XftLoadFlags(face));
    return entry.font.get();
}

bool TextShaper::Shape(XftFont* face, std::string_view utf8, std::size_t start, std::size_t length,
                       bool rightToLeft, std::vector<ShapedGlyph>& glyphs) {
    const LockedFace locked(face);
    if (locked.Get() == nullptr) {
        return false;
    }
    hb_font_t* font = FontOf(face, locked.Get());
    hb_unicode_funcs_t* unicode = m_f.hb_unicode_funcs_get_default();
    m_scripts.clear();
    const std::size_t end = start + length;
    std::size_t at = start;
    while (at < end) {
        const std::optional<char32_t> c = FirstCodePoint(utf8.substr(at, end - at));
        const std::size_t bytes = c ? EncodedLength(*c) : 1;
        const hb_script_t script = c ? m_f.hb_unicode_script(unicode, *c) : HB_SCRIPT_UNKNOWN;
        if (m_scripts.empty()) {
            m_scripts.push_back({at, 0, script});
        } else if (!SharedByScripts(script) && script != m_scripts.back().script) {
            if (SharedByScripts(m_scripts.back().script)) {
                // What came first was common: it goes with this script.
                m_scripts.back().script = script;
            } else {
                m_scripts.push_back({at, 0, script});
            }
        }
        m_scripts.back().length += bytes;
        at += bytes;
    }
    // Right to left, the last script run is shown first.
    if (rightToLeft) {
        std::reverse(m_scripts.begin(), m_scripts.end());
    }
    for (const ScriptRun& run : m_scripts) {
        ShapeScript(font, utf8, run.start, run.length, run.script, rightToLeft, glyphs);
    }
    return true;
}

void TextShaper::ShapeScript(hb_font_t* font, std::string_view utf8, std::size_t start,
                             std::size_t length, hb_script_t script, bool rightToLeft,
                             std::vector<ShapedGlyph>& glyphs) {
    hb_buffer_t* buffer = m_buffer.get();
    m_f.hb_buffer_clear_contents(buffer);
    m_f.hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()),
                           static_cast<unsigned>(start), static_cast<int>(length));
    m_f.hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (!SharedByScripts(script)) {
        m_f.hb_buffer_set_script(buffer, script);
    }
    // The language, and the script of a stretch of common characters only.
    m_f.hb_buffer_guess_segment_properties(buffer);
    m_f.hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = m_f.hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* places = m_f.hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({infos[i].codepoint, places[i].x_advance, places[i].x_offset,
                          places[i].y_offset,
                          m_f.hb_font_get_glyph_h_advance(font, infos[i].codepoint)});
    }
}

void TextShaper::Forget(const XftFont* face) {
    m_fonts.erase(face);
}

}  // namespace teklo::ui::x11
