#pragma once

#include "face/color.h"
#include "font.h"
#include "scaling.h"

namespace teklo::ui {

// How an open menu looks: the face of its texts, from which the height of
// its rows follows, and its colours.
struct MenuLook {
    TFont font;
    TScale scale;       // of the rows and pictures, from their size at 96 pixels per inch
    Rgb border;         // the 1-pixel frame around the rows
    Rgb background;     // the rows
    Rgb text;           // captions and shortcut texts
    Rgb highlight;      // the highlighted row's background
    Rgb highlightText;  // the highlighted row's texts
    Rgb etchDark;       // a separator's upper line
    Rgb etchLight;      // a separator's lower line
};

// The menu as the user's colour scheme shows it, in the menu face at the
// screen's resolution.
MenuLook SystemMenuLook(int pixelsPerInch, const SystemColors& colors);

}  // namespace teklo::ui
