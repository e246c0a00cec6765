#pragma once

// HarfBuzz and FriBidi, loaded only when a text first needs shaping, so
// that a clock whose texts need none never maps them (nor GLib and
// graphite2, which HarfBuzz needs). Only their headers are used at build
// time.

#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <memory>
#include <string>
#include <variant>

#include "ui/linux/shared_library.h"

namespace teklo::ui::x11 {

// The functions of HarfBuzz and FriBidi the shaper calls, each of the type
// its header declares, found by name in the loaded libraries.
struct ShapingFunctions {
    decltype(&::hb_buffer_create) hb_buffer_create = nullptr;
    decltype(&::hb_buffer_destroy) hb_buffer_destroy = nullptr;
    decltype(&::hb_buffer_clear_contents) hb_buffer_clear_contents = nullptr;
    decltype(&::hb_buffer_add_utf8) hb_buffer_add_utf8 = nullptr;
    decltype(&::hb_buffer_set_direction) hb_buffer_set_direction = nullptr;
    decltype(&::hb_buffer_set_script) hb_buffer_set_script = nullptr;
    decltype(&::hb_buffer_guess_segment_properties) hb_buffer_guess_segment_properties = nullptr;
    decltype(&::hb_buffer_get_glyph_infos) hb_buffer_get_glyph_infos = nullptr;
    decltype(&::hb_buffer_get_glyph_positions) hb_buffer_get_glyph_positions = nullptr;
    decltype(&::hb_shape) hb_shape = nullptr;
    decltype(&::hb_font_destroy) hb_font_destroy = nullptr;
    decltype(&::hb_font_get_glyph_h_advance) hb_font_get_glyph_h_advance = nullptr;
    decltype(&::hb_ft_font_create_referenced) hb_ft_font_create_referenced = nullptr;
    decltype(&::hb_ft_font_set_load_flags) hb_ft_font_set_load_flags = nullptr;
    decltype(&::hb_ft_font_changed) hb_ft_font_changed = nullptr;
    decltype(&::hb_unicode_funcs_get_default) hb_unicode_funcs_get_default = nullptr;
    decltype(&::hb_unicode_script) hb_unicode_script = nullptr;
    decltype(&::fribidi_get_bidi_types) fribidi_get_bidi_types = nullptr;
    decltype(&::fribidi_get_bracket_types) fribidi_get_bracket_types = nullptr;
    decltype(&::fribidi_get_par_embedding_levels_ex) fribidi_get_par_embedding_levels_ex = nullptr;
    decltype(&::fribidi_reorder_line) fribidi_reorder_line = nullptr;
};

// libharfbuzz.so.0 and libfribidi.so.0 loaded with dlopen, with their
// functions; both are unloaded when it goes. Whoever holds it destroys
// every HarfBuzz object made through it first.
class ShapingLibrary {
  public:
    // The libraries with every function found, or the loader's message
    // when a library cannot be loaded or lacks a function.
    static std::variant<ShapingLibrary, std::string> Load();

    const ShapingFunctions& Functions() const { return m_functions; }

  private:
    ShapingLibrary(sys::SharedLibrary harfBuzz, sys::SharedLibrary friBidi,
                   const ShapingFunctions& functions);

    sys::SharedLibrary m_harfBuzz;
    sys::SharedLibrary m_friBidi;
    ShapingFunctions m_functions;
};

// A HarfBuzz object that its library's own function destroys.
template <typename T>
struct HbDestroy {
    void (*destroy)(T*) = nullptr;
    void operator()(T* object) const { destroy(object); }
};
using HbBuffer = std::unique_ptr<hb_buffer_t, HbDestroy<hb_buffer_t>>;
using HbFont = std::unique_ptr<hb_font_t, HbDestroy<hb_font_t>>;

}  // namespace teklo::ui::x11
