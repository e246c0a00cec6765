#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_waits.h"
#include "tests/e2e/running_clock.h"

namespace teklo::testing {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of the test's own that stands for the user's configuration.
class HostileStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("teklo-hostile-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
};

// Whatever stands at the user's locale.conf, the clock comes up and goes
// on ticking: the file is read without waiting and only when it is a small
// regular file.
TEST_F(HostileStartTest, TheClockStartsWhateverStandsAtTheUsersLocaleFile) {
    const std::string conf = (m_folder / "locale.conf").string();
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(conf.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", conf); }},
        {"a folder", [&] { std::filesystem::create_directory(conf); }},
        {"a file of mode 000",
         [&] {
             std::ofstream(conf) << "LANG=uk_UA.UTF-8\n";
             std::filesystem::permissions(conf, std::filesystem::perms::none);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(conf);
        c.make();
        RunningClock clock({"XDG_CONFIG_HOME=" + m_folder.string(), "LC_ALL=", "LC_TIME="});
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        clock.Process().Signal(SIGTERM);
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
    }
}

// The same files put in place while the clock runs: the change is noticed,
// the file turned away, and the clock goes on and ends as asked.
TEST_F(HostileStartTest, TheClockGoesOnWhenTheUsersLocaleFileTurnsHostile) {
    const std::string conf = (m_folder / "locale.conf").string();
    std::ofstream(conf) << "LC_TIME=uk_UA.UTF-8\n";
    RunningClock clock({"XDG_CONFIG_HOME=" + m_folder.string(), "LC_ALL=", "LC_TIME="});
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    const std::function<void()> replacements[] = {
        [&] { ASSERT_EQ(mkfifo(conf.c_str(), 0600), 0); },
        [&] { std::filesystem::create_symlink("/dev/zero", conf); },
        [&] { std::filesystem::create_directory(conf); },
    };
    for (const auto& replace : replacements) {
        std::filesystem::remove_all(conf);
        replace();
        // The change is noticed before two pings after it are answered.
        EXPECT_TRUE(clock.Handled()) << clock.Output();
        EXPECT_TRUE(clock.Process().Running()) << clock.Output();
    }
    // Rewritten a thousand times in a row, as an editor or a script might.
    std::filesystem::remove_all(conf);
    for (int i = 0; i < 1000; ++i) {
        std::ofstream(conf) << "LC_TIME=" << (i % 2 == 0 ? "en_US.UTF-8" : "uk_UA.UTF-8") << "\n";
    }
    EXPECT_TRUE(clock.Handled()) << clock.Output();
    EXPECT_TRUE(clock.Process().Running()) << clock.Output();
    // The clock still ticks: the time text changes.
    const std::vector<Pixel> before = clock.Capture(14, 32, 110, 29);
    EXPECT_TRUE(WaitUntil([&] { return !Same(before, clock.Capture(14, 32, 110, 29)); }))
        << "the time text did not change";
    clock.Process().Signal(SIGTERM);
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
}

// A TZ that names a FIFO, as a path or as a zone under TZDIR, would stop
// the clock for good in the C library's reading of the zone: the clock
// shows UTC instead, says so once, ticks, and ends on SIGTERM with 0.
TEST_F(HostileStartTest, TheClockTicksWhenTzNamesAFifo) {
    std::filesystem::create_directories(m_folder / "Europe");
    const std::string fifo = (m_folder / "Europe" / "Kyiv").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> environments[] = {
        {"TZ=:" + fifo},
        {"TZ=Europe/Kyiv", "TZDIR=" + m_folder.string()},
    };
    for (const auto& env : environments) {
        SCOPED_TRACE(env.front());
        RunningClock clock(env);
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        // The first tick reads the zone and says so; the ticks after it
        // change the time shown.
        const std::string said = "teklo: the zone file " + fifo + " cannot be read";
        EXPECT_TRUE(WaitUntil([&] { return clock.Output().find(said) != std::string::npos; }))
            << clock.Output();
        const std::vector<Pixel> before = clock.Capture(14, 32, 110, 29);
        EXPECT_TRUE(WaitUntil([&] { return !Same(before, clock.Capture(14, 32, 110, 29)); }))
            << "the time text did not change";
        clock.Process().Signal(SIGTERM);
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
        const std::string output = clock.Output();
        const std::size_t first = output.find(said);
        EXPECT_NE(first, std::string::npos) << output;
        EXPECT_EQ(output.find(said, first + 1), std::string::npos) << "said more than once";
    }
}

// X resources of ten megabytes in 400,000 distinct lines, as a broken
// session script may leave them: the window comes up within the usual
// wait for it (building a resource database of such a text took over a
// minute, twice that wait), at the resolution their Xft.dpi gives.
TEST(HostileResources, ALargeResourceTextDoesNotDelayTheStart) {
    std::string resources;
    resources.reserve(10'500'000);
    for (int i = 0; i < 400000; ++i) {
        resources += "program" + std::to_string(i) + ".widget" + std::to_string(i % 97) +
                     ".resource: some value of line " + std::to_string(i) + "\n";
    }
    resources += "Xft.dpi:\t120\n";
    ASSERT_GT(resources.size(), 10'000'000u);
    RunningClock clock({}, true, resources);
    ASSERT_NE(clock.Client(), 0u) << "no window within the wait; " << clock.Output();
    const auto client = clock.RootGeometry(clock.Client());
    EXPECT_EQ(client.width, 161);
    EXPECT_EQ(client.height, 158);
}

// With no font to be had the start fails as any start failure does: exit
// code 1 and the message on standard error, and no abort.
TEST_F(HostileStartTest, NoUsableFontEndsWithOneAndItsMessage) {
    const std::string config = (m_folder / "fonts.conf").string();
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                          << "<fontconfig><cachedir>" << (m_folder / "cache").string()
                          << "</cachedir></fontconfig>\n";
    XSession session(24, {"openbox"});
    const std::string log = (m_folder / "out.log").string();
    ChildProcess process({TEKLO_BINARY}, {session.DisplayEnv(), "FONTCONFIG_FILE=" + config}, log);
    EXPECT_EQ(process.Wait(kDeadlineMs), 1);
    const std::string output = ReadAll(log);
    EXPECT_NE(output.find("teklo: No font available"), std::string::npos) << output;
    EXPECT_EQ(output.find("terminate called"), std::string::npos) << output;
}

}  // namespace
}  // namespace teklo::testing
