#include "cairo_font.h"

#include <cairo-ft.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "cairo_handles.h"
#include "font_handles.h"

namespace teklo::artgen {

namespace {

// The FreeType face a cairo font face draws from, with the library it was
// opened from (declared first, so it is released last). cairo keeps font
// faces in its caches after the last cairo_font_face_destroy, so the cairo
// face owns this and frees it when cairo really lets the face go.
struct FreeTypeFace {
    FtLibrary library;
    FtFace face;
};

const cairo_user_data_key_t kFreeTypeFaceKey{};

void ReleaseFreeTypeFace(void* data) {
    const std::unique_ptr<FreeTypeFace> owned(static_cast<FreeTypeFace*>(data));
}

}  // namespace

struct CairoFont::Impl {
    CairoFontFace cairoFace;
};

CairoFont::CairoFont(const FontFile& file) : m_impl(std::make_unique<Impl>()) {
    auto source = std::make_unique<FreeTypeFace>();
    source->library = StartFreeType();
    if (source->library) {
        source->face = OpenFace(source->library.get(), file.path, file.index);
    }
    if (!source->face) {
        throw std::runtime_error("cannot open font " + file.path);
    }
    // Declared after `source`: if cairo cannot take the FreeType face, the
    // cairo face is released before the FreeType face it points to.
    CairoFontFace cairoFace(cairo_ft_font_face_create_for_ft_face(source->face.get(), 0));
    if (cairo_font_face_set_user_data(cairoFace.get(), &kFreeTypeFaceKey, source.get(),
                                      ReleaseFreeTypeFace) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cairo cannot use font " + file.path);
    }
    static_cast<void>(source.release());  // the cairo face owns it from here on
    m_impl->cairoFace = std::move(cairoFace);
}

CairoFont::~CairoFont() = default;

void CairoFont::Use(cairo_t* cr, double pixelSize) const {
    cairo_set_font_face(cr, m_impl->cairoFace.get());
    cairo_set_font_size(cr, pixelSize);
    // cairo_set_font_options copies the options, so they go when this returns.
    const CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options.get());
}

cairo_text_extents_t InkExtents(cairo_t* cr, std::string_view utf8) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, std::string(utf8).c_str(), &extents);
    return extents;
}

}  // namespace teklo::artgen
