#include "face/wall_clock.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/env_guard.h"

namespace teklo {
namespace {

using teklo::testing::EnvGuard;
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

// With TZ unset the zone is the zone file's. An administrator changes it by
// writing the file over or by putting another file in its place; either
// shows at the next reading.
TEST(LocalWallClock, AReplacedZoneFileShowsAtTheNextReading) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("teklo-zone-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path zoneFile = folder / "localtime";
    const std::filesystem::path utc = "/usr/share/zoneinfo/Etc/UTC";
    const std::filesystem::path india = "/usr/share/zoneinfo/Asia/Kolkata";  // UTC+5:30
    ASSERT_TRUE(std::filesystem::exists(utc) && std::filesystem::exists(india));

    struct Replacement {
        const char* name;
        void (*replace)(const std::filesystem::path& from, const std::filesystem::path& to);
    };
    const Replacement replacements[] = {
        {"written over in place",
         [](const std::filesystem::path& from, const std::filesystem::path& to) {
             std::ifstream in(from, std::ios::binary);
             std::ofstream out(to, std::ios::binary | std::ios::trunc);
             out << in.rdbuf();
         }},
        {"another file renamed into its place",
         [](const std::filesystem::path& from, const std::filesystem::path& to) {
             const auto fresh = to.parent_path() / "fresh";
             std::filesystem::copy_file(from, fresh,
                                        std::filesystem::copy_options::overwrite_existing);
             std::filesystem::rename(fresh, to);
         }},
        {"a link to another zone",
         [](const std::filesystem::path& from, const std::filesystem::path& to) {
             std::filesystem::remove(to);
             std::filesystem::create_symlink(from, to);
         }},
    };
    const EnvGuard noTz("TZ", nullptr);
    for (const Replacement& r : replacements) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove(zoneFile);
        std::filesystem::copy_file(utc, zoneFile);
        const LocalWallClock clock(zoneFile.string());
        bool settled = false;
        for (int attempt = 0; attempt < 3 && !settled; ++attempt) {
            r.replace(utc, zoneFile);
            const TimeOfDay before = clock.Now();
            r.replace(india, zoneFile);
            const TimeOfDay after = clock.Now();
            r.replace(utc, zoneFile);
            const TimeOfDay back = clock.Now();
            const int shift = (SecondsOfDay(after) - SecondsOfDay(before) + 86400) % 86400;
            const int drift = (SecondsOfDay(back) - SecondsOfDay(before) + 86400) % 86400;
            if (drift > 1) {
                continue;  // a second boundary fell between the readings
            }
            EXPECT_GE(shift, 5 * 3600 + 30 * 60);
            EXPECT_LE(shift, 5 * 3600 + 30 * 60 + 1);
            settled = true;
        }
        EXPECT_TRUE(settled) << "readings never settled";
    }
    std::filesystem::remove_all(folder);
}

// The time of day `clock` reads, in seconds after the UTC time of day; none
// when a second boundary fell between the two readings. UTC is reckoned
// from the seconds since the epoch, not with gmtime_r: the C library's
// first conversion of a process loads the zone TZ names, which here is one
// that would never load.
std::optional<int> OffsetFromUtc(const LocalWallClock& clock) {
    const time_t now = time(nullptr);
    const TimeOfDay read = clock.Now();
    if (time(nullptr) != now) {
        return std::nullopt;
    }
    const int utcSeconds = static_cast<int>(now % 86400);
    return (SecondsOfDay(read) - utcSeconds + 86400) % 86400;
}

// A TZ that names a file the C library would wait on for good, or read
// without end, is no zone: the reading returns at once with UTC, and TZ
// stays as the user set it. TZ strings and zone files that can be read
// keep working, also after such a file.
TEST(LocalWallClock, ATzNamingAFileThatCannotBeReadGivesUtc) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("teklo-tz-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Europe");
    ASSERT_EQ(mkfifo((folder / "Europe" / "Kyiv").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "Folder");
    std::filesystem::create_symlink("/dev/zero", folder / "Zero");
    std::filesystem::copy_file("/usr/share/zoneinfo/Asia/Kolkata", folder / "India");
    const EnvGuard zoneDirectory("TZDIR", folder.c_str());
    EnvGuard tz("TZ", nullptr);
    struct Case {
        std::string tz;
        int offset;  // seconds ahead of UTC
    };
    const int india = 5 * 3600 + 30 * 60;
    const Case cases[] = {
        {":" + (folder / "Europe" / "Kyiv").string(), 0},
        {":Europe/Kyiv", 0},
        {"Europe/Kyiv", 0},
        {"India", india},
        {"Folder", 0},
        {":" + (folder / "Zero").string(), 0},
        {"<+0330>-3:30", 3 * 3600 + 30 * 60},
        {":" + (folder / "India").string(), india},
        {"UTC0", 0},
    };
    const LocalWallClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        tz.Set(c.tz.c_str());
        std::optional<int> offset;
        for (int attempt = 0; attempt < 3 && !offset; ++attempt) {
            offset = OffsetFromUtc(clock);
        }
        ASSERT_TRUE(offset.has_value()) << "readings never settled";
        EXPECT_EQ(*offset, c.offset);
        EXPECT_STREQ(std::getenv("TZ"), c.tz.c_str());
    }
    std::filesystem::remove_all(folder);
}

// The same with TZ unset, for the zone file the clock reads then.
TEST(LocalWallClock, AZoneFileThatCannotBeReadGivesUtc) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("teklo-zone-fifo-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path zoneFile = folder / "localtime";
    ASSERT_EQ(mkfifo(zoneFile.c_str(), 0600), 0);
    const EnvGuard noTz("TZ", nullptr);
    const LocalWallClock clock(zoneFile.string());
    std::optional<int> offset;
    for (int attempt = 0; attempt < 3 && !offset; ++attempt) {
        offset = OffsetFromUtc(clock);
    }
    ASSERT_TRUE(offset.has_value()) << "readings never settled";
    EXPECT_EQ(*offset, 0);
    EXPECT_EQ(std::getenv("TZ"), nullptr);
    std::filesystem::remove_all(folder);
}

// Two clocks with zone files of their own, read in turn: each reads the
// time in its own zone, though the C library keeps the zone of whichever
// loaded one last.
TEST(LocalWallClock, TwoClocksWithZoneFilesOfTheirOwnEachReadInTheirOwnZone) {
    const std::filesystem::path utc = "/usr/share/zoneinfo/Etc/UTC";
    const std::filesystem::path india = "/usr/share/zoneinfo/Asia/Kolkata";  // UTC+5:30
    ASSERT_TRUE(std::filesystem::exists(utc) && std::filesystem::exists(india));
    const EnvGuard noTz("TZ", nullptr);
    const LocalWallClock inUtc(utc.string());
    const LocalWallClock inIndia(india.string());
    for (int attempt = 0; attempt < 3; ++attempt) {
        const time_t start = time(nullptr);
        const TimeOfDay first = inUtc.Now();
        const TimeOfDay ahead = inIndia.Now();
        const TimeOfDay again = inUtc.Now();
        const TimeOfDay aheadAgain = inIndia.Now();
        if (time(nullptr) != start) {
            continue;  // the readings fell on both sides of a second
        }
        EXPECT_EQ((SecondsOfDay(ahead) - SecondsOfDay(first) + 86400) % 86400, 5 * 3600 + 30 * 60);
        EXPECT_EQ(SecondsOfDay(again), SecondsOfDay(first))
            << "the first clock read in the second one's zone";
        EXPECT_EQ(SecondsOfDay(aheadAgain), SecondsOfDay(ahead));
        return;
    }
    FAIL() << "readings never settled";
}

// The system's own zone file written over twice within one second, with a
// reading in between: the second zone shows. The C library alone would keep
// the first, as the file's inode and whole-second time stay the same. The
// test runs in a child with a mount namespace of its own, where a file of
// the test's stands at /etc/localtime.
TEST(LocalWallClock, TheSystemZoneFileRewrittenWithinASecondShowsAtTheNextReading) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("teklo-syszone-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path zoneFile = folder / "localtime";
    // The zones are read before the mount: /etc/localtime may be a link
    // into the zone folder, and the mount then stands over that file.
    auto contents = [](const char* zone) {
        std::ifstream in(std::string("/usr/share/zoneinfo/") + zone, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string utc = contents("Etc/UTC");
    const std::string india = contents("Asia/Kolkata");  // UTC+5:30
    ASSERT_FALSE(utc.empty() || india.empty());
    auto rewrite = [&](const std::string& zone) {
        std::ofstream out(zoneFile, std::ios::binary | std::ios::trunc);
        out << zone;
    };
    rewrite(utc);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 2: no namespace to be had here; 1: the zone did not change; 0: it did.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(zoneFile.c_str(), kSystemZoneFile, nullptr, MS_BIND, nullptr) != 0) {
            _exit(2);
        }
        unsetenv("TZ");
        const LocalWallClock clock;
        for (int attempt = 0; attempt < 5; ++attempt) {
            rewrite(utc);
            clock.Now();
            const time_t start = time(nullptr);
            const TimeOfDay before = clock.Now();
            rewrite(india);
            const TimeOfDay after = clock.Now();
            if (time(nullptr) != start) {
                continue;  // the rewrites fell on both sides of a second
            }
            const int shift = (SecondsOfDay(after) - SecondsOfDay(before) + 86400) % 86400;
            _exit(shift >= 5 * 3600 + 30 * 60 && shift <= 5 * 3600 + 30 * 60 + 1 ? 0 : 1);
        }
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "no mount namespace of its own for the test here";
    }
    EXPECT_NE(WEXITSTATUS(status), 3) << "readings never settled within a second";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first zone stayed";
}

}  // namespace
}  // namespace teklo
