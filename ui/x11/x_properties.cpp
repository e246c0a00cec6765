/*
 * Sets window properties with XChangeProperty in replace mode, interning each property and type
 * name through XDisplay. Text goes in format 8, and CARDINAL, ATOM and WINDOW values go in format
 * 32. Xlib takes format-32 data as an array of long, so vectors of long and Atom and a single
 * Window are passed as they stand.
 */
#include "ui/x11/x_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>

#include "ui/x11/compound_text.h"

namespace teklo::ui::x11 {

// Writes the bytes as given, with their length and no terminator.
void SetUtf8Property(XDisplay& display, Window window, const char* name, std::string_view text) {
    XChangeProperty(display.Get(), window, display.Intern(name), display.Intern("UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
}

void SetTextProperty(XDisplay& display, Window window, Atom property, std::string_view utf8) {
    // The compound flag chooses COMPOUND_TEXT as the type; otherwise the bytes go as STRING.
    if (const std::optional<IccText> encoded = EncodeIccText(utf8)) {
        XChangeProperty(display.Get(), window, property,
                        encoded->compound ? display.Intern("COMPOUND_TEXT") : XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(encoded->bytes.data()),
                        static_cast<int>(encoded->bytes.size()));
        return;
    }
    // Xlib wants a list of writable, terminated strings, which a string_view does not give.
    std::string copy(utf8);
    char* list[] = {copy.data()};
    XTextProperty text{};
    // A negative result means nothing was converted, and the property is left as it was.
    if (Xutf8TextListToTextProperty(display.Get(), list, 1, XStdICCTextStyle, &text) < 0) {
        return;
    }
    XSetTextProperty(display.Get(), window, &text, property);
    // The converted value is allocated by Xlib and is freed once set.
    XFree(text.value);
}

void SetCardinals(XDisplay& display, Window window, const char* name,
                  const std::vector<long>& values) {
    XChangeProperty(display.Get(), window, display.Intern(name), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

void SetAtoms(XDisplay& display, Window window, const char* name,
              const std::vector<const char*>& atoms) {
    // The atoms are interned in the order given, and the property keeps that order.
    std::vector<Atom> values;
    for (const char* atom : atoms) {
        values.push_back(display.Intern(atom));
    }
    XChangeProperty(display.Get(), window, display.Intern(name), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

void SetWindowProperty(XDisplay& display, Window window, const char* name, Window value) {
    // A single window id, hence the count of 1.
    XChangeProperty(display.Get(), window, display.Intern(name), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

}  // namespace teklo::ui::x11
