#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace teklo {

struct TimeOfDay {
    int Hour = 0;    // 0 to 23
    int Minute = 0;  // 0 to 59
    int Second = 0;  // 0 to 60 (a leap second shows as 60)
};

// Where the clock tick reads the time of day; injected so the face never
// reads the system clock by itself.
class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual TimeOfDay Now() const = 0;
};

// The system's zone file, which the C library reads when TZ is unset.
inline constexpr const char* kSystemZoneFile = "/etc/localtime";

// The local wall-clock time. The time zone is looked at anew at every
// reading, so a change of TZ or of the zone file shows at the next tick. A
// zone file that cannot be read without waiting (a FIFO, a device, a folder)
// counts as none: the time is UTC.
// tzset runs only when one of them changed, or when another clock has since
// loaded a zone from elsewhere (the C library keeps one zone for the
// process, and a clock may have a zone file of its own): glibc's tzset
// copies the zone name on the heap at every call, which a tick must not do.
class LocalWallClock final : public WallClock {
  public:
    // `zoneFile` is the zone used while TZ is unset; tests hand in a file of
    // their own to replace it.
    explicit LocalWallClock(std::string zoneFile = kSystemZoneFile)
        : m_zoneFile(std::move(zoneFile)) {}

    TimeOfDay Now() const override;

  private:
    void RefreshTimeZone() const;
    void LoadZone(bool fromZoneFile) const;
    // Whether the zone comes from a file that cannot be read without
    // waiting; said on standard error once for each such file in a row.
    bool ZoneFileUnreadable(const std::optional<std::string>& file) const;

    std::string m_zoneFile;

    mutable bool m_zoneRead = false;
    mutable bool m_hadTz = false;
    mutable std::string m_tz;  // the TZ value last read
    mutable dev_t m_zoneDevice = 0;
    mutable ino_t m_zoneInode = 0;
    mutable struct timespec m_zoneModified {};
    mutable std::string m_reported;  // the unreadable zone file last said
};

}  // namespace teklo
