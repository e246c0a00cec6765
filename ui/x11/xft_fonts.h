#pragma once

#include <X11/Xft/Xft.h>

#include <map>
#include <string>
#include <utility>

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
class XftFonts final : public TextMetrics {
  public:
    explicit XftFonts(XDisplay& display);

    XftFont* Open(const TFont& font) const;

    int Advance(const TFont& font, std::string_view run) const override;
    int LineHeight(const TFont& font) const override;
    int AverageCharWidth(const TFont& font) const override;

  private:
    // The face of `family` at `pixelSize`; empty when fontconfig offers
    // another family instead.
    XftFontHandle OpenAt(const std::string& family, int pixelSize, bool bold) const;

    XDisplay& m_display;
    int m_smallestLine;  // pixels
    mutable std::map<std::tuple<std::string, int, bool>, XftFontHandle> m_fonts;
};

}  // namespace teklo::ui::x11
