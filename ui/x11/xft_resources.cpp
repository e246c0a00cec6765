/*
 * Answers questions about Xft's options from the X resource text in a single pass over its lines.
 * ForEachResource splits each line at its first colon into a trimmed name and value, skipping
 * blank, colonless and '!' lines. XftResourceValue ranks names by Closeness, XftResourceLines
 * keeps the lines that name an option, and ReadXftDpi parses the winning "dpi" value.
 */
#include "ui/x11/xft_resources.h"

#include <cstdlib>
#include <string>

namespace teklo::ui::x11 {

namespace {

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    // A trailing '\r' is dropped so that text with CRLF line ends yields the same names and
    // values.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// How closely a resource name names Xft's `option`: 3 for "Xft.option",
// 2 for "Xft*option" (or with a leading '*'), 1 for "*option", 0 for no
// match.
int Closeness(std::string_view name, std::string_view option) {
    // The name must be longer than the option, so a bare "dpi" scores 0, as does "Xft.dpis".
    if (name.size() <= option.size() || name.substr(name.size() - option.size()) != option) {
        return 0;
    }
    name.remove_suffix(option.size());
    // For example "*dpi" leaves "*" here and scores 1.
    if (name == "*") {
        return 1;
    }
    if (name.size() < 2) {
        return 0;
    }
    const char binding = name.back();
    if (binding != '.' && binding != '*') {
        return 0;
    }
    name.remove_suffix(1);
    // For example "*Xft.dpi" leaves "*Xft" once the binding is removed, so it scores 2 whichever
    // binding it used.
    if (!name.empty() && name.front() == '*') {
        name.remove_prefix(1);
        return name == "Xft" ? 2 : 0;
    }
    if (name != "Xft") {
        return 0;
    }
    return binding == '.' ? 3 : binding == '*' ? 2 : 0;
}

// Calls resource(line, name, value) for each line of the text that sets a
// resource, comments left out; name and value come trimmed.
template <typename Resource>
void ForEachResource(std::string_view resources, Resource&& resource) {
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // A final line without a newline is still read, and the loop then ends on the empty text.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        const std::string_view trimmed = TrimSpace(line);
        const std::size_t colon = trimmed.find(':');
        if (trimmed.empty() || trimmed.front() == '!' || colon == std::string_view::npos) {
            continue;
        }
        // The line goes on untrimmed, so XftResourceLines copies it as it was written.
        resource(line, TrimSpace(trimmed.substr(0, colon)), TrimSpace(trimmed.substr(colon + 1)));
    }
}

}  // namespace

std::optional<std::string_view> XftResourceValue(std::string_view resources,
                                                 std::string_view option) {
    std::optional<std::string_view> best;
    int bestCloseness = 0;
    ForEachResource(resources,
                    [&](std::string_view, std::string_view name, std::string_view value) {
                        const int closeness = Closeness(name, option);
                        // Using >= lets a later line of equal closeness replace an earlier one.
                        if (closeness > 0 && closeness >= bestCloseness) {
                            bestCloseness = closeness;
                            best = value;
                        }
                    });
    return best;
}

std::string XftResourceLines(std::string_view resources) {
    // The options Xft asks for.
    static constexpr std::string_view kOptions[] = {
        "scale",    "dpi",      "render",    "rgba",    "lcdfilter", "antialias",
        "embolden", "autohint", "hintstyle", "hinting", "minspace",  "maxglyphmemory"};
    std::string kept;
    ForEachResource(resources, [&](std::string_view line, std::string_view name, std::string_view) {
        // "Xft.dpi" gives "dpi"; a name with no '.' or '*' is compared whole.
        const std::size_t lastBinding = name.find_last_of(".*");
        const std::string_view last =
            lastBinding == std::string_view::npos ? name : name.substr(lastBinding + 1);
        for (const std::string_view option : kOptions) {
            if (last == option) {
                // Each kept line ends in a newline, even when the text's last line had none.
                kept.append(line).push_back('\n');
                break;
            }
        }
    });
    return kept;
}

std::optional<int> ReadXftDpi(std::string_view resources) {
    const std::optional<std::string_view> text = XftResourceValue(resources, "dpi");
    if (!text || text->empty()) {
        return std::nullopt;
    }
    // strtod wants a terminated string and reads the C locale's numbers;
    // a resolution is a short plain number.
    if (text->size() > 32) {
        return std::nullopt;
    }
    const std::string copy(*text);
    char* stop = nullptr;
    const double dpi = std::strtod(copy.c_str(), &stop);
    // NaN fails both comparisons, so the negated range test rejects it along with out-of-range
    // values.
    if (stop == copy.c_str() || !(dpi >= 24 && dpi <= 960)) {
        return std::nullopt;
    }
    // The value is at least 24 here, so adding 0.5 rounds to nearest: 95.5 gives 96 and 96.4 gives
    // 96.
    return static_cast<int>(dpi + 0.5);
}

}  // namespace teklo::ui::x11
