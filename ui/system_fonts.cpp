/*
 * Builds the fonts the windowing layer draws its own windows in, from heights given at 96 pixels
 * per inch that are scaled to the screen with MulDiv, all in one family, with only the caption
 * font bold.
 */
#include "system_fonts.h"

#include "face/point_size.h"
#include "scaling.h"

namespace teklo::ui {
namespace {

int AtScreen(int pixelsAtLayout, int pixelsPerInch) {
    return MulDiv(pixelsAtLayout, pixelsPerInch, kLayoutPixelsPerInch);
}

TFont SystemFont(int heightAtLayout, int pixelsPerInch) {
    TFont font;
    font.Name = kSystemFontFamily;
    // At 144 pixels per inch, the menu's 12 becomes 18.
    font.Height = AtScreen(heightAtLayout, pixelsPerInch);
    font.Bold = false;
    return font;
}

}  // namespace

TFont SmallUiFont(int pixelsPerInch) {
    return SystemFont(11, pixelsPerInch);
}

TFont MenuFont(int pixelsPerInch) {
    return SystemFont(12, pixelsPerInch);
}

TFont CaptionFont(int pixelsPerInch) {
    TFont font = SystemFont(11, pixelsPerInch);
    font.Bold = true;
    return font;
}

int SmallestReadableLine(int pixelsPerInch) {
    return AtScreen(13, pixelsPerInch);
}

}  // namespace teklo::ui
