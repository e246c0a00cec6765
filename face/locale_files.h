#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teklo {

// Where the user's regional format is configured besides the environment:
// the user's locale.conf, then the system's files, in the order they are
// asked.
struct LocaleFiles {
    std::string user;                 // $XDG_CONFIG_HOME/locale.conf, or ~/.config/locale.conf
    std::vector<std::string> system;  // /etc/locale.conf, /etc/default/locale
};

// The files for this user, from XDG_CONFIG_HOME and HOME.
LocaleFiles DefaultLocaleFiles();

// The value of `key` in a locale.conf-style text: lines KEY=value, the
// value optionally in single or double quotes, '#' starting a comment line.
// The last assignment wins; nothing when the key is missing or empty.
std::optional<std::string> LocaleConfValue(std::string_view text, std::string_view key);

// A locale file's text is at most this long; a longer one is no locale
// file.
inline constexpr std::size_t kLocaleFileCap = 4096;  // bytes

// The text of a locale file: a regular file of at most kLocaleFileCap
// bytes, read without ever waiting (see ReadSmallFile). Anything else
// (missing, unreadable, a FIFO, a device, a folder, too long) counts as
// absent.
std::optional<std::string> ReadLocaleFile(const std::string& path);

// The locale that governs the time format: LC_ALL, then LC_TIME, set in the
// environment win; otherwise LC_TIME, then LANG, of the user's file, then
// of each system file in turn, then the environment's LANG; "C" when none
// names one. A file that ReadLocaleFile does not take counts as empty.
std::string ResolveTimeLocaleName(const LocaleFiles& files);

}  // namespace teklo
