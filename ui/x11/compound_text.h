#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace teklo::ui::x11 {

// A text property's value as the ICCCM's standard text style writes it.
struct IccText {
    bool compound = false;  // COMPOUND_TEXT; otherwise STRING (Latin-1)
    std::string bytes;
};

// Encodes UTF-8 text of ASCII, Latin-1 and Cyrillic (ISO 8859-5)
// characters as Xlib's standard ICC style does: STRING when every
// character is Latin-1, else Compound Text, whose right half switches
// between Latin-1 and ISO 8859-5 with the escape sequences that designate
// them. Done here because Xlib's own conversion first loads its locale
// database, which takes about a millisecond and stays on the heap. Any
// other character, control characters but tab and newline, and text that
// is not well-formed UTF-8 give nothing: such text is left to Xlib.
std::optional<IccText> EncodeIccText(std::string_view utf8);

}  // namespace teklo::ui::x11
