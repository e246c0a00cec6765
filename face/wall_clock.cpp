#include "wall_clock.h"

#include <time.h>

namespace teklo {

TimeOfDay LocalWallClock::Now() const {
    const time_t now = time(nullptr);
    tzset();
    struct tm local {};
    if (localtime_r(&now, &local) == nullptr) {
        return {};
    }
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace teklo
