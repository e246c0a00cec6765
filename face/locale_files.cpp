/*
 * Finds the locale that governs the time format: first the environment, then locale.conf-style
 * files read through a size-capped reader, then LANG. DefaultLocaleFiles builds the list of files,
 * and ResolveTimeLocaleName walks it, asking LocaleConfValue for LC_TIME and then LANG in each
 * file before moving to the next.
 */
#include "locale_files.h"

#include <cstdlib>

#include "small_file.h"

namespace teklo {

namespace {

// A variable that is unset and one set to the empty string both count as absent, so an empty
// LC_ALL never hides LC_TIME.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

// Strips spaces, tabs and carriage returns from both ends, so files with CRLF line ends still
// parse; a line made only of these becomes empty.
std::string_view Trim(std::string_view s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

}  // namespace

std::optional<std::string> ReadLocaleFile(const std::string& path) {
    return ReadSmallFile(path, kLocaleFileCap);
}

LocaleFiles DefaultLocaleFiles() {
    LocaleFiles files;
    if (const auto config = Environment("XDG_CONFIG_HOME")) {
        files.user = *config + "/locale.conf";
    } else if (const auto home = Environment("HOME")) {
        files.user = *home + "/.config/locale.conf";
    }
    files.system = {"/etc/locale.conf", "/etc/default/locale"};
    return files;
}

std::optional<std::string> LocaleConfValue(std::string_view text, std::string_view key) {
    std::optional<std::string> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The text moves past the current line before any continue, so a skipped line never stalls
        // the loop, and a last line without a newline is still read.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || Trim(line.substr(0, equals)) != key) {
            continue;
        }
        std::string_view value = Trim(line.substr(equals + 1));
        // Quotes are stripped only when both ends carry the same mark; a value such as "x' stays
        // as written.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        // A later empty assignment clears an earlier one: LANG=de followed by LANG="" yields
        // nothing.
        found = value.empty() ? std::nullopt : std::optional<std::string>(value);
    }
    return found;
}

std::string ResolveTimeLocaleName(const LocaleFiles& files) {
    for (const char* variable : {"LC_ALL", "LC_TIME"}) {
        if (auto value = Environment(variable)) {
            return *value;
        }
    }
    std::vector<std::string> paths;
    if (!files.user.empty()) {
        paths.push_back(files.user);
    }
    paths.insert(paths.end(), files.system.begin(), files.system.end());
    for (const std::string& path : paths) {
        // A missing or refused file is parsed as empty text, which holds no key, so the next path
        // is tried.
        const std::string text = ReadLocaleFile(path).value_or("");
        for (const char* key : {"LC_TIME", "LANG"}) {
            if (auto value = LocaleConfValue(text, key)) {
                return *value;
            }
        }
    }
    return Environment("LANG").value_or("C");
}

}  // namespace teklo
