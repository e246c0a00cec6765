// The X resources' readers over any text: the Xft.dpi value, an option's
// value, and the lines kept for Xft's own reading.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/property.h"
#include "ui/x11/xft_resources.h"

using teklo::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using teklo::ui::x11::ReadXftDpi;
    using teklo::ui::x11::XftResourceLines;
    using teklo::ui::x11::XftResourceValue;

    const std::optional<int> dpi = ReadXftDpi(text);
    Require(!dpi || (*dpi >= 24 && *dpi <= 960), "a resolution lies from 24 to 960");

    const std::string kept = XftResourceLines(text);
    Require(kept.size() <= text.size() + text.size() / 2 + 1, "the kept lines are no longer");
    // Every option reads the same from the kept lines as from the whole text.
    for (const std::string_view option :
         {"dpi", "antialias", "hinting", "hintstyle", "rgba", "lcdfilter", "scale"}) {
        const std::optional<std::string_view> whole = XftResourceValue(text, option);
        const std::optional<std::string_view> fromKept = XftResourceValue(kept, option);
        Require(whole.has_value() == fromKept.has_value(), "an option is found in the kept lines");
        if (whole) {
            Require(*whole == *fromKept, "an option reads the same from the kept lines");
            Require(whole->find('\n') == std::string_view::npos, "a value is on one line");
            const auto at = static_cast<std::size_t>(whole->data() - text.data());
            Require(at <= text.size() && whole->size() <= text.size() - at,
                    "a value lies in the text");
        }
    }
    Require(ReadXftDpi(kept) == dpi, "the kept lines give the same resolution");
    return 0;
}
