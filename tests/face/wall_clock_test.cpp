#include "face/wall_clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/support/env_guard.h"

namespace teklo {
namespace {

using teklo::testing::TzGuard;

int SecondsOfDay(const TimeOfDay& t) {
    return t.Hour * 3600 + t.Minute * 60 + t.Second;
}

TEST(LocalWallClock, ReadsTheLocalTimeOfDay) {
    const TzGuard zone("Europe/Kyiv");
    const LocalWallClock clock;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const time_t now = time(nullptr);
        struct tm expected {};
        localtime_r(&now, &expected);
        const TimeOfDay read = clock.Now();
        if (time(nullptr) != now) {
            continue;  // the second changed in between; read again
        }
        EXPECT_EQ(read.Hour, expected.tm_hour);
        EXPECT_EQ(read.Minute, expected.tm_min);
        EXPECT_EQ(read.Second, expected.tm_sec);
        return;
    }
    FAIL() << "the clock never held still for one reading";
}

// The zone is changed between two readings of the same clock, as a user or
// administrator would while the program runs.
TEST(LocalWallClock, AZoneChangeShowsAtTheNextReading) {
    TzGuard zone("UTC0");
    const LocalWallClock clock;
    for (int attempt = 0; attempt < 3; ++attempt) {
        zone.Set("UTC0");
        const TimeOfDay utc = clock.Now();
        zone.Set("<+0330>-3:30");
        const TimeOfDay ahead = clock.Now();
        zone.Set("UTC0");
        const TimeOfDay back = clock.Now();
        const int shift = (SecondsOfDay(ahead) - SecondsOfDay(utc) + 86400) % 86400;
        if (shift > 3 * 3600 + 30 * 60 + 1 || SecondsOfDay(back) - SecondsOfDay(utc) > 1) {
            continue;  // a second boundary fell between the readings
        }
        EXPECT_GE(shift, 3 * 3600 + 30 * 60);
        EXPECT_LE(SecondsOfDay(back) - SecondsOfDay(utc), 1);
        return;
    }
    FAIL() << "readings never settled";
}

}  // namespace
}  // namespace teklo
