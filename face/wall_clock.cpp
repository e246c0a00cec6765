#include "wall_clock.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdlib>

namespace teklo {

void LocalWallClock::RefreshTimeZone() const {
    const char* tz = std::getenv("TZ");
    bool changed = !m_zoneRead || (tz != nullptr) != m_hadTz || (tz != nullptr && m_tz != tz);
    if (tz == nullptr) {
        // Without TZ the zone is the zone file's, which an administrator
        // changes by replacing it or the link that names it.
        struct stat zone {};
        if (stat(m_zoneFile.c_str(), &zone) == 0) {
            changed = changed || zone.st_dev != m_zoneDevice || zone.st_ino != m_zoneInode ||
                      zone.st_mtim.tv_sec != m_zoneModified.tv_sec ||
                      zone.st_mtim.tv_nsec != m_zoneModified.tv_nsec;
            m_zoneDevice = zone.st_dev;
            m_zoneInode = zone.st_ino;
            m_zoneModified = zone.st_mtim;
        }
    }
    if (!changed) {
        return;
    }
    m_zoneRead = true;
    m_hadTz = tz != nullptr;
    m_tz = tz != nullptr ? tz : "";
    LoadZone(tz == nullptr);
}

void LocalWallClock::LoadZone(bool fromZoneFile) const {
    if (!fromZoneFile) {
        tzset();
        return;
    }
    // The C library reads a zone file again only when the zone named in
    // between was no file, or when the file's inode or whole-second
    // modification time changed: a file rewritten twice within a second
    // would keep the first zone. A zone without a file in between makes
    // it read the file whenever our own check saw a change. A zone file
    // of another path is named by TZ for that one reading, and TZ is unset
    // again at once, so the user's environment stays as it was.
    setenv("TZ", "UTC0", 1);
    tzset();
    if (m_zoneFile == kSystemZoneFile) {
        unsetenv("TZ");
        tzset();
        return;
    }
    const std::string name = ":" + m_zoneFile;
    setenv("TZ", name.c_str(), 1);
    tzset();
    unsetenv("TZ");
}

TimeOfDay LocalWallClock::Now() const {
    const time_t now = time(nullptr);
    RefreshTimeZone();
    struct tm local {};
    if (localtime_r(&now, &local) == nullptr) {
        return {};
    }
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace teklo
