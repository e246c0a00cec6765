/*
 * Tests two zone-file helpers: ZoneFileNamedBy, which turns a TZ value and a zone folder into the
 * path of the file that value names, and CheckZoneFile, which sorts whatever stands at a path into
 * readable, missing or unreadable. Each test walks a table of cases and compares every result with
 * the expected one.
 */
#include "face/zone_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace teklo {
namespace {

TEST(ZoneFileNamedBy, FollowsTheCLibrarysRules) {
    struct Case {
        const char* tz;
        std::optional<std::string> expected;
    };
    // A single leading colon is dropped, so "::x" keeps one; an absolute value stands as it is;
    // any other value is joined to the folder, even a TZ string such as "UTC0"; empty names
    // Universal, and ":" alone names no file.
    const Case cases[] = {
        {":/srv/zones/Kyiv", "/srv/zones/Kyiv"},
        {"/srv/zones/Kyiv", "/srv/zones/Kyiv"},
        {":Europe/Kyiv", "/zones/Europe/Kyiv"},
        {"Europe/Kyiv", "/zones/Europe/Kyiv"},
        {"EST5EDT", "/zones/EST5EDT"},
        {"UTC0", "/zones/UTC0"},
        {"<+0330>-3:30", "/zones/<+0330>-3:30"},
        {"", "/zones/Universal"},
        {":", std::nullopt},
        {"::x", "/zones/:x"},
    };
    for (const Case& c : cases) {
        // The TZ value is printed with a failure, so the failing row can be told from the rest.
        EXPECT_EQ(ZoneFileNamedBy(c.tz, "/zones"), c.expected) << c.tz;
    }
}

// Whatever stands at the path, the check returns at once; only a small
// regular file is a zone file, and only a path where nothing stands is
// missing.
TEST(CheckZoneFile, OnlyASmallRegularFileIsReadableAndNothingWaits) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("teklo-zone-file-" + std::to_string(getpid()));
    // Starts from an empty folder, so leftovers from an earlier run with the same process id
    // cannot change a case.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "zone").string();
    // The default mode truncates, so the file holds exactly `bytes` bytes; the bytes are no zone
    // data, which shows that the check goes by kind and size alone.
    const auto write = [&](std::size_t bytes) {
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'T');
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        ZoneFileState expected;
    };
    // The cap is inclusive: kZoneFileCap bytes is readable and one byte more is not. Links are
    // followed, so what counts is whatever the link names.
    const Case cases[] = {
        {"a regular file", [&] { write(2000); }, ZoneFileState::kReadable},
        {"a file as long as the cap", [&] { write(kZoneFileCap); }, ZoneFileState::kReadable},
        {"a link to a zone of the system",
         [&] { std::filesystem::create_symlink("/usr/share/zoneinfo/Asia/Kolkata", path); },
         ZoneFileState::kReadable},
        {"nothing", [] {}, ZoneFileState::kMissing},
        {"a dangling link", [&] { std::filesystem::create_symlink(path + ".gone", path); },
         ZoneFileState::kMissing},
        {"a FIFO without a writer", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         ZoneFileState::kUnreadable},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(mkfifo((path + ".fifo").c_str(), 0600), 0);
             std::filesystem::create_symlink(path + ".fifo", path);
         },
         ZoneFileState::kUnreadable},
        {"an endless device", [&] { std::filesystem::create_symlink("/dev/zero", path); },
         ZoneFileState::kUnreadable},
        {"a folder", [&] { std::filesystem::create_directory(path); }, ZoneFileState::kUnreadable},
        {"a file one byte longer than the cap", [&] { write(kZoneFileCap + 1); },
         ZoneFileState::kUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left at the path, which would also make the link and FIFO
        // creation fail; the FIFO behind a link has its own name and is removed on its own.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".fifo");
        c.make();
        EXPECT_EQ(CheckZoneFile(path), c.expected);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace teklo
