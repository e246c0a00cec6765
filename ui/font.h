#pragma once

#include <string>

#include "face/color.h"
#include "face/point_size.h"

namespace teklo::ui {

// A font as a control holds it. Its size is kept as the character height in
// pixels (the glyphs' height without internal leading); points convert at
// the resolution of the form that shows the text.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 13;  // pixels, character height
    bool Bold = false;
    TColor Color = clWindowText;

    int Size(int pixelsPerInch) const { return MulDiv(Height, 72, pixelsPerInch); }  // points
    void SetSize(int points, int pixelsPerInch) { Height = PointsToPixels(points, pixelsPerInch); }

    friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace teklo::ui
