#pragma once

#include <cairo.h>

#include <memory>
#include <string_view>

#include "time_font.h"

namespace teklo::artgen {

// A font file opened with FreeType and handed to cairo. Text is drawn with
// grey anti-aliasing and no hinting, so the output does not depend on the
// machine's fontconfig rendering settings.
class CairoFont {
  public:
    explicit CairoFont(const FontFile& file);
    ~CairoFont();
    CairoFont(const CairoFont&) = delete;
    CairoFont& operator=(const CairoFont&) = delete;

    // Selects this face at `pixelSize` (the em size) on `cr`.
    void Use(cairo_t* cr, double pixelSize) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The ink bounds of `utf8` in the font currently set on `cr`.
cairo_text_extents_t InkExtents(cairo_t* cr, std::string_view utf8);

}  // namespace teklo::artgen
