#include "wall_clock.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "zone_file.h"

namespace teklo {
namespace {

// Where the zone the C library holds was loaded from, by whichever clock of
// the process loaded one last: the library keeps one zone for the whole
// process. A clock whose zone comes from elsewhere loads its own again
// before it reads the time; clocks that share the zone's source (TZ, or the
// same zone file) do not, and each of them sees a change of that source by
// itself.
class ProcessZone {
  public:
    static ProcessZone& Get() {
        static ProcessZone zone;
        return zone;
    }

    // `zoneFile` is the file read while TZ is unset; null when TZ is set.
    bool LoadedFrom(const std::string* zoneFile) {
        const std::lock_guard lock(m_mutex);
        return m_loaded && (zoneFile == nullptr ? m_fromTz : !m_fromTz && m_zoneFile == *zoneFile);
    }
    void NoteLoad(const std::string* zoneFile) {
        const std::lock_guard lock(m_mutex);
        m_loaded = true;
        m_fromTz = zoneFile == nullptr;
        m_zoneFile = zoneFile != nullptr ? *zoneFile : std::string();
    }

  private:
    std::mutex m_mutex;
    bool m_loaded = false;
    bool m_fromTz = false;
    std::string m_zoneFile;
};

}  // namespace

void LocalWallClock::RefreshTimeZone() const {
    const char* tz = std::getenv("TZ");
    bool changed = !m_zoneRead || (tz != nullptr) != m_hadTz || (tz != nullptr && m_tz != tz) ||
                   !ProcessZone::Get().LoadedFrom(tz != nullptr ? nullptr : &m_zoneFile);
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

// The C library opens a zone file with a plain open, which waits for a
// FIFO's writer, and reads it to its end: a FIFO or a device there would
// stop the clock for good. A file that cannot be read without waiting is
// taken as no zone, and the time is UTC, as for a missing file.
bool LocalWallClock::ZoneFileUnreadable(const std::optional<std::string>& file) const {
    if (!file || CheckZoneFile(*file) != ZoneFileState::kUnreadable) {
        m_reported.clear();
        return false;
    }
    if (m_reported != *file) {
        m_reported = *file;
        std::fprintf(stderr, "teklo: the zone file %s cannot be read; the time shows in UTC\n",
                     file->c_str());
    }
    return true;
}

void LocalWallClock::LoadZone(bool fromZoneFile) const {
    ProcessZone::Get().NoteLoad(fromZoneFile ? &m_zoneFile : nullptr);
    if (!fromZoneFile) {
        if (ZoneFileUnreadable(ZoneFileNamedBy(m_tz, ZoneDirectory()))) {
            // UTC is loaded under a TZ of its own; the user's TZ is put
            // back at once, and the library reads it only at the next
            // tzset, which runs only when it changes.
            setenv("TZ", "UTC0", 1);
            tzset();
            setenv("TZ", m_tz.c_str(), 1);
        } else {
            tzset();
        }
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
    if (ZoneFileUnreadable(m_zoneFile)) {
        unsetenv("TZ");
        return;
    }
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
