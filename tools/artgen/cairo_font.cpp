#include "cairo_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace teklo::artgen {

struct CairoFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
};

CairoFont::CairoFont(const FontFile& file) : m_impl(new Impl) {
    if (FT_Init_FreeType(&m_impl->library) != 0 ||
        FT_New_Face(m_impl->library, file.path.c_str(), file.index, &m_impl->face) != 0) {
        if (m_impl->library != nullptr) {
            FT_Done_FreeType(m_impl->library);
        }
        delete m_impl;
        throw std::runtime_error("cannot open font " + file.path);
    }
    m_impl->cairoFace = cairo_ft_font_face_create_for_ft_face(m_impl->face, 0);
}

CairoFont::~CairoFont() {
    cairo_font_face_destroy(m_impl->cairoFace);
    FT_Done_Face(m_impl->face);
    FT_Done_FreeType(m_impl->library);
    delete m_impl;
}

void CairoFont::Use(cairo_t* cr, double pixelSize) const {
    cairo_set_font_face(cr, m_impl->cairoFace);
    cairo_set_font_size(cr, pixelSize);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

cairo_text_extents_t InkExtents(cairo_t* cr, std::string_view utf8) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, std::string(utf8).c_str(), &extents);
    return extents;
}

}  // namespace teklo::artgen
