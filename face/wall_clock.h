#pragma once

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

// The local wall-clock time. The time zone is read again at every reading,
// so a change of TZ or of /etc/localtime shows at the next tick.
class LocalWallClock final : public WallClock {
public:
    TimeOfDay Now() const override;
};

}  // namespace teklo
