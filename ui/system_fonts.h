#pragma once

#include "font.h"

namespace teklo::ui {

// The faces the windowing layer draws its own windows in, at the screen's
// resolution: sizes are given at 96 pixels per inch and scaled with the
// screen, in the standard user-interface family.
inline constexpr const char* kSystemFontFamily = "Liberation Sans";

// The small face of tooltips and the error box: 11 pixels at 96.
TFont SmallUiFont(int pixelsPerInch);
// The menu face: 12 pixels at 96; the menu's rows grow with it.
TFont MenuFont(int pixelsPerInch);
// The bold face of the program's own caption bar: 11 pixels at 96.
TFont CaptionFont(int pixelsPerInch);
// The shortest line of text that stays readable: 13 pixels at 96.
int SmallestReadableLine(int pixelsPerInch);

}  // namespace teklo::ui
