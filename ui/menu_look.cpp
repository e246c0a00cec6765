/*
 * Builds a menu's look: the face and row scale follow the screen's pixels per inch, four colours
 * come from the user's scheme, and the frame and separator colours are fixed.
 */
#include "menu_look.h"

#include "scaling.h"
#include "system_fonts.h"

namespace teklo::ui {

MenuLook SystemMenuLook(int pixelsPerInch, const SystemColors& colors) {
    MenuLook look;
    look.font = MenuFont(pixelsPerInch);
    look.scale = {pixelsPerInch, kLayoutPixelsPerInch};
    look.border = {128, 128, 128};
    look.background = colors.Get(clMenu & 0xFF);
    look.text = colors.Get(clMenuText & 0xFF);
    look.highlight = colors.Get(clHighlight & 0xFF);
    look.highlightText = colors.Get(clHighlightText & 0xFF);
    look.etchDark = {160, 160, 160};
    look.etchLight = {255, 255, 255};
    return look;
}

}  // namespace teklo::ui
