#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/x11/x_display.h"

namespace teklo::ui::x11 {

// Window properties as the window manager and the taskbars read them.
void SetUtf8Property(XDisplay& display, Window window, const char* name, std::string_view text);
// WM_NAME and WM_ICON_NAME as the older window managers read them, in the
// locale-independent compound text encoding.
void SetTextProperty(XDisplay& display, Window window, Atom property, std::string_view utf8);
void SetCardinals(XDisplay& display, Window window, const char* name,
                  const std::vector<long>& values);
void SetAtoms(XDisplay& display, Window window, const char* name,
              const std::vector<const char*>& atoms);
void SetWindowProperty(XDisplay& display, Window window, const char* name, Window value);

}  // namespace teklo::ui::x11
