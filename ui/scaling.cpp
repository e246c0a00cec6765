/*
 * Scales lengths by a ratio with MulDiv and fits a form laid out at 96 pixels per inch to the text
 * height measured on the screen.
 */
#include "scaling.h"

#include "face/point_size.h"
#include "form.h"

namespace teklo::ui {

int TScale::Apply(int length) const {
    // A divisor of 0 leaves the length as it is instead of dividing by zero.
    return divisor == 0 ? length : MulDiv(length, multiplier, divisor);
}

int ScreenFontHeight(int layoutHeight, int pixelsPerInch) {
    return MulDiv(layoutHeight, pixelsPerInch, kLayoutPixelsPerInch);
}

bool ScaleToScreen(TForm& form, int pixelsPerInch, int textHeight) {
    form.SetPixelsPerInch(pixelsPerInch);
    const int layoutHeight = form.TextHeight();
    // Equal heights mean nothing to scale; a height of 0 or less gives no ratio. For example, 16
    // over 13 scales a 260-pixel client width to 320.
    if (textHeight == layoutHeight || textHeight <= 0 || layoutHeight <= 0) {
        return false;
    }
    form.SetClientWidth(MulDiv(form.ClientWidth(), textHeight, layoutHeight));
    form.SetClientHeight(MulDiv(form.ClientHeight(), textHeight, layoutHeight));
    for (const auto& control : form.Controls()) {
        control->ChangeScale(textHeight, layoutHeight);
    }
    // Set last, so a second call finds equal heights and returns false.
    form.SetTextHeight(textHeight);
    return true;
}

}  // namespace teklo::ui
