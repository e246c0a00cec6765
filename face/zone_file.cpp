/*
 * Works out which zone file the C library would read for a given TZ. It then checks that file
 * without waiting: first with stat, then by reading it through ReadSmallFile with kZoneFileCap as
 * the cap.
 */
#include "zone_file.h"

#include <sys/stat.h>

#include <cstdlib>

#include "small_file.h"

namespace teklo {

std::string ZoneDirectory() {
    const char* dir = std::getenv("TZDIR");
    return dir != nullptr && *dir != '\0' ? dir : kZoneDirectory;
}

std::optional<std::string> ZoneFileNamedBy(std::string_view tz, std::string_view zoneDirectory) {
    if (tz.empty()) {
        tz = "Universal";
    } else if (tz.front() == ':') {
        tz.remove_prefix(1);
        if (tz.empty()) {
            return std::nullopt;
        }
    }
    if (tz.front() == '/') {
        return std::string(tz);
    }
    std::string path(zoneDirectory);
    path += '/';
    path += tz;
    return path;
}

ZoneFileState CheckZoneFile(const std::string& path) {
    // stat never waits, whatever the file is.
    struct stat info {};
    // Any stat failure counts as kMissing, not only a missing file.
    if (stat(path.c_str(), &info) != 0) {
        return ZoneFileState::kMissing;
    }
    return ReadSmallFile(path, kZoneFileCap) ? ZoneFileState::kReadable
                                             : ZoneFileState::kUnreadable;
}

}  // namespace teklo
