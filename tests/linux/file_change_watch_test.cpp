/*
 * Tests FileChangeWatch: given a list of paths it offers a descriptor that becomes readable when a
 * watched file changes, and ReadChanges drains that descriptor and says whether any change
 * concerned those paths. The fixture makes a temporary folder holding the watched path, a
 * neighbour and a zone file for links to name. Each parameterised case sets up the watched path,
 * starts the watch, performs one act and checks both the wake and ReadChanges. It then checks that
 * the watch follows whatever the path names afterwards while still ignoring the neighbour.
 */
#include "ui/linux/file_change_watch.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace teklo::ui::sys {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed by the end of the statement and the
// change has happened before the next line runs.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
}

// Whether the watch's descriptor is readable now: what would wake the loop.
bool Wakes(const FileChangeWatch& watch) {
    // A timeout of zero makes poll return at once, so this tells what is pending now and never
    // waits.
    pollfd p{watch.Fd(), POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

class FileChangeWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the Xs in place, which is why the pattern is a writable array; if it
        // fails, the ASSERT ends SetUp.
        char pattern[] = "/tmp/teklo-watch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_watched = m_dir / "locale.conf";
        m_other = m_dir / "other.conf";
        m_zone = m_dir / "zone";
        // The watched file is left uncreated here; each case's start decides whether it is a file,
        // a link or absent.
        Write(m_other, "a");
        Write(m_zone, "zone 1");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    fs::path m_watched;  // the file the watch is about
    fs::path m_other;    // a file beside it that is nobody's business
    fs::path m_zone;     // a file outside the watch, for links to name
};

struct WatchCase {
    const char* name;
    // Whether the watched file exists before the watch starts: as a file,
    // as a link to the zone file, or not at all.
    enum class Start { File, Link, Absent } start;
    std::function<void(const fs::path& watched, const fs::path& other, const fs::path& zone)> act;
    // Whether the act must wake the watch and make ReadChanges return true.
    bool concerned;
};

class FileChangeWatchCases : public FileChangeWatchTest,
                             public ::testing::WithParamInterface<WatchCase> {};

TEST_P(FileChangeWatchCases, WakesExactlyForTheWatchedFile) {
    const WatchCase& c = GetParam();
    if (c.start == WatchCase::Start::File) {
        Write(m_watched, "LANG=uk_UA.UTF-8\n");
    } else if (c.start == WatchCase::Start::Link) {
        fs::create_symlink(m_zone, m_watched);
    }
    FileChangeWatch watch({m_watched.string()});
    ASSERT_GE(watch.Fd(), 0);
    // The setup writes come before the watch starts, so nothing may be pending yet.
    ASSERT_FALSE(Wakes(watch));

    c.act(m_watched, m_other, m_zone);

    EXPECT_EQ(Wakes(watch), c.concerned);
    EXPECT_EQ(watch.ReadChanges(), c.concerned);
    // After ReadChanges has drained the descriptor, the loop must not be woken again for the same
    // change.
    EXPECT_FALSE(Wakes(watch)) << "everything was read";

    // Whatever the path names now is watched in turn: a write to it is
    // seen, and only that write.
    if (fs::exists(m_watched)) {
        // Skipped when nothing stands at the path, as after a removal or a rename away; for a
        // link, the write goes to the file it names now.
        Write(m_watched, "LANG=en_US.UTF-8\n");
        EXPECT_TRUE(watch.ReadChanges()) << "a write after the change";
    }
    // The neighbour must still be ignored once the watch has been set up again after the change.
    Write(m_other, "b");
    EXPECT_FALSE(watch.ReadChanges()) << "the neighbour's write afterwards";
}

const WatchCase kCases[] = {
    {"NeighbourWritten", WatchCase::Start::File,
     [](auto&, auto& other, auto&) {
         // Many neighbour events in a row must all be filtered out, not only the first one.
         for (int i = 0; i < 100; ++i) {
             Write(other, std::to_string(i));
         }
     },
     false},
    {"NeighbourModeChanged", WatchCase::Start::File,
     [](auto&, auto& other, auto&) { fs::permissions(other, fs::perms::owner_read); }, false},
    {"NeighbourRemoved", WatchCase::Start::File, [](auto&, auto& other, auto&) { fs::remove(other); },
     false},
    {"Written", WatchCase::Start::File, [](auto& watched, auto&, auto&) { Write(watched, "x"); },
     true},
    {"ModeChanged", WatchCase::Start::File,
     [](auto& watched, auto&, auto&) { fs::permissions(watched, fs::perms::none); }, true},
    {"Removed", WatchCase::Start::File, [](auto& watched, auto&, auto&) { fs::remove(watched); },
     true},
    {"RenamedAway", WatchCase::Start::File,
     [](auto& watched, auto&, auto&) { fs::rename(watched, watched.string() + ".old"); }, true},
    {"ReplacedByARename", WatchCase::Start::File,
     [](auto& watched, auto& other, auto&) { fs::rename(other, watched); }, true},
    {"Created", WatchCase::Start::Absent, [](auto& watched, auto&, auto&) { Write(watched, "x"); },
     true},
    {"LinkCreated", WatchCase::Start::Absent,
     [](auto& watched, auto&, auto& zone) { fs::create_symlink(zone, watched); }, true},
    {"LinkedFileWritten", WatchCase::Start::Link,
     [](auto&, auto&, auto& zone) { Write(zone, "zone 2"); }, true},
    {"LinkRemoved", WatchCase::Start::Link, [](auto& watched, auto&, auto&) { fs::remove(watched); },
     true},
    {"LinkReplacedByARename", WatchCase::Start::Link,
     [](auto& watched, auto&, auto& zone) {
         // The new link is made under a second name and renamed over the watched one, so the path
         // comes to name another file in a single step; the later write then goes to the new zone
         // file.
         const fs::path next = watched.string() + ".new";
         const fs::path nextZone = zone.string() + ".2";
         Write(nextZone, "zone 2");
         fs::create_symlink(nextZone, next);
         fs::rename(next, watched);
     },
     true},
};

// Each instance is named after its case, so a failure shows which act it was.
INSTANTIATE_TEST_SUITE_P(Changes, FileChangeWatchCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileChangeWatchTest, TwoPathsOfOneFileKeepTheirWatchesAfterAChange) {
    // The second path is a link to the first, so both paths name one file; the rounds show that
    // each change leaves the watch set up for the next one.
    Write(m_watched, "x");
    const fs::path second = m_dir / "locale.link";
    fs::create_symlink(m_watched, second);
    FileChangeWatch watch({m_watched.string(), second.string()});
    Write(m_watched, "y");
    EXPECT_TRUE(watch.ReadChanges());
    for (int round = 0; round < 3; ++round) {
        Write(m_watched, "z");
        EXPECT_TRUE(watch.ReadChanges()) << "round " << round;
    }
}

TEST_F(FileChangeWatchTest, AFolderThatDoesNotExistIsLeftOut) {
    // A path whose folder does not exist must not stop the watch on the other path.
    FileChangeWatch watch({(m_dir / "none" / "locale.conf").string(), m_watched.string()});
    Write(m_watched, "x");
    EXPECT_TRUE(watch.ReadChanges());
}

}  // namespace
}  // namespace teklo::ui::sys
