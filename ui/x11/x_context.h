#pragma once

#include "face/color.h"
#include "ui/x11/x_canvas.h"
#include "ui/x11/x_display.h"
#include "ui/x11/x_event_loop.h"
#include "ui/x11/xft_fonts.h"

namespace teklo::ui::x11 {

// What a window of the backend works with: the connection, the fonts, the
// pictures' server copies, the loop that delivers its events and the
// system colours. The parts are built once, by XHost, and outlive every
// window.
struct XContext {
    XDisplay& display;
    XftFonts& fonts;
    PictureCache& pictures;
    XEventLoop& loop;
    const SystemColors& colors;
};

}  // namespace teklo::ui::x11
