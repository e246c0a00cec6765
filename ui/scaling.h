#pragma once

namespace teklo::ui {

class TForm;

// The resolution the window layouts are made for.
inline constexpr int kLayoutPixelsPerInch = 96;

// The ratio by which a layout made at 96 pixels per inch is drawn on the
// screen: lengths times multiplier / divisor, each rounded as MulDiv.
struct TScale {
    int multiplier = 1;
    int divisor = 1;
    int Apply(int length) const;
    bool IsOne() const { return multiplier == divisor; }
};

// The window font's character height on a screen of `pixelsPerInch`, for
// measuring the height of "0" in it.
int ScreenFontHeight(int layoutHeight, int pixelsPerInch);

// Fits a form built from its layout to the screen: `textHeight` is the
// height of "0" in the window font at ScreenFontHeight. When it differs
// from the form's TextHeight, the client size, every control's four edges
// and every label's character height are scaled by textHeight / TextHeight,
// each rounded as MulDiv does, and TextHeight becomes textHeight, so a
// second call changes nothing. The window's screen position is kept. The
// form takes `pixelsPerInch` for converting points later. Returns whether
// anything was scaled.
bool ScaleToScreen(TForm& form, int pixelsPerInch, int textHeight);

}  // namespace teklo::ui
