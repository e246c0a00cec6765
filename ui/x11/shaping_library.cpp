/*
 * Loads HarfBuzz, then FriBidi, with dlopen, looks up each function the shaper calls by its
 * exported name into a ShapingFunctions, and hands both handles and the table to a ShapingLibrary.
 * Any failure returns a message instead: the one Open fills for a library that will not load, or
 * the loader's latest message when a function is missing.
 */
#include "ui/x11/shaping_library.h"

#include <utility>

namespace teklo::ui::x11 {

namespace {

// The libraries by the names their run-time packages (libharfbuzz0b,
// libfribidi0) install them under.
constexpr const char* kHarfBuzzLibrary = "libharfbuzz.so.0";
constexpr const char* kFriBidiLibrary = "libfribidi.so.0";

}  // namespace

ShapingLibrary::ShapingLibrary(sys::SharedLibrary harfBuzz, sys::SharedLibrary friBidi,
                               const ShapingFunctions& functions)
    : m_harfBuzz(std::move(harfBuzz)), m_friBidi(std::move(friBidi)), m_functions(functions) {}

std::variant<ShapingLibrary, std::string> ShapingLibrary::Load() {
    ShapingFunctions f;
    std::string error;
    // Each member is found by its own name, in the library that defines it.
#define TEKLO_FIND(library, function) library->Find(#function, f.function)
    auto harfBuzz = sys::SharedLibrary::Open(kHarfBuzzLibrary, &error);
    if (!harfBuzz) {
        return error;
    }
    // The && chain stops at the first lookup that fails, so LoaderMessage reports that one; the
    // members after it stay null, but the table is then discarded.
    if (!(TEKLO_FIND(harfBuzz, hb_buffer_create) && TEKLO_FIND(harfBuzz, hb_buffer_destroy) &&
          TEKLO_FIND(harfBuzz, hb_buffer_clear_contents) &&
          TEKLO_FIND(harfBuzz, hb_buffer_add_utf8) &&
          TEKLO_FIND(harfBuzz, hb_buffer_set_direction) &&
          TEKLO_FIND(harfBuzz, hb_buffer_set_script) &&
          TEKLO_FIND(harfBuzz, hb_buffer_guess_segment_properties) &&
          TEKLO_FIND(harfBuzz, hb_buffer_get_glyph_infos) &&
          TEKLO_FIND(harfBuzz, hb_buffer_get_glyph_positions) && TEKLO_FIND(harfBuzz, hb_shape) &&
          TEKLO_FIND(harfBuzz, hb_font_destroy) &&
          TEKLO_FIND(harfBuzz, hb_font_get_glyph_h_advance) &&
          TEKLO_FIND(harfBuzz, hb_ft_font_create_referenced) &&
          TEKLO_FIND(harfBuzz, hb_ft_font_set_load_flags) &&
          TEKLO_FIND(harfBuzz, hb_ft_font_changed) &&
          TEKLO_FIND(harfBuzz, hb_unicode_funcs_get_default) &&
          TEKLO_FIND(harfBuzz, hb_unicode_script))) {
        return sys::SharedLibrary::LoaderMessage();
    }
    // FriBidi is opened only once HarfBuzz and all its functions are found.
    auto friBidi = sys::SharedLibrary::Open(kFriBidiLibrary, &error);
    if (!friBidi) {
        return error;
    }
    if (!(TEKLO_FIND(friBidi, fribidi_get_bidi_types) &&
          TEKLO_FIND(friBidi, fribidi_get_bracket_types) &&
          TEKLO_FIND(friBidi, fribidi_get_par_embedding_levels_ex) &&
          TEKLO_FIND(friBidi, fribidi_reorder_line))) {
        return sys::SharedLibrary::LoaderMessage();
    }
#undef TEKLO_FIND
    // Only a table with every lookup succeeded reaches the constructor.
    return ShapingLibrary(std::move(*harfBuzz), std::move(*friBidi), f);
}

}  // namespace teklo::ui::x11
