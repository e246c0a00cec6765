#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace teklo::ui::x11 {

// The value the X resources (the root window's RESOURCE_MANAGER text, as
// xrdb leaves it) give the Xft option `option` ("dpi", "antialias", ...),
// found by a single pass over the text: Xlib's resource database would
// build the whole of a text that may be megabytes long to answer a handful
// of names. A fully named "Xft.<option>" wins over "Xft*<option>", which
// wins over "*<option>"; among equals the last line wins, as in the
// database. Lines starting with '!' are comments.
std::optional<std::string_view> XftResourceValue(std::string_view resources,
                                                 std::string_view option);

// The lines of a resource text that can set one of Xft's options (the
// last part of their name is an option's name), in their order. Xft reads
// its options through Xlib's resource database, which Xlib builds at the
// first question from the whole text: minutes for a text of some
// megabytes. Built from these lines instead, it gives Xft the same
// answers at once.
std::string XftResourceLines(std::string_view resources);

// The screen's resolution that Xft.dpi gives, rounded; nothing when it is
// missing or not a number from 24 to 960.
std::optional<int> ReadXftDpi(std::string_view resources);

}  // namespace teklo::ui::x11
