#include "wall_clock.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdlib>

namespace teklo {

void LocalWallClock::RefreshTimeZone() const {
    const char* tz = std::getenv("TZ");
    bool changed = !m_zoneRead || (tz != nullptr) != m_hadTz || (tz != nullptr && m_tz != tz);
    if (tz == nullptr) {
        // Without TZ the zone is the system's, which an administrator
        // changes by replacing /etc/localtime.
        struct stat zone {};
        if (stat("/etc/localtime", &zone) == 0) {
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
    tzset();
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
