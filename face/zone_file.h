#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace teklo {

// Where the C library looks for zone files named by a relative TZ.
inline constexpr const char* kZoneDirectory = "/usr/share/zoneinfo";

// A zone file is at most this long; the longest the system has are about
// 4 KiB.
inline constexpr std::size_t kZoneFileCap = 64 * 1024;  // bytes

// The folder of zone files: TZDIR when it is set and not empty, else
// kZoneDirectory.
std::string ZoneDirectory();

// The file the C library reads a zone from for a TZ of `tz`: an empty TZ
// names "Universal"; one leading ':' is dropped; the name is then taken as
// it is when it begins with '/', else under `zoneDirectory`. The library
// tries every TZ as a file this way, POSIX TZ strings such as "EST5EDT" too,
// and reads the string itself only when no such file opens. None for ":",
// which names no file.
std::optional<std::string> ZoneFileNamedBy(std::string_view tz, std::string_view zoneDirectory);

// What stands at the path of a zone file.
enum class ZoneFileState {
    kMissing,     // nothing to open: the library goes on without a file
    kReadable,    // a regular file of at most kZoneFileCap bytes
    kUnreadable,  // anything else (a FIFO, a device, a folder, a file too long
                  // or not readable), whose reading may wait for good
};

// Looks at the file without ever waiting.
ZoneFileState CheckZoneFile(const std::string& path);

}  // namespace teklo
