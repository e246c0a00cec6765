#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/rendering/one_shot.h"
#include "tests/support/env_guard.h"
#include "tests/support/x_session.h"
// After GoogleTest: Xlib defines None and Bool as macros.
#include "ui/x11/x_display.h"
#include "ui/x11/x_event_loop.h"

namespace teklo::testing {
namespace {

// A pipe the test writes to, read by the loop's handler.
class Pipe {
  public:
    Pipe() {
        if (pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            m_fds[0] = m_fds[1] = -1;
        }
    }
    ~Pipe() {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadEnd() const { return m_fds[0]; }
    void Poke() const {
        const char c = 1;
        EXPECT_EQ(write(m_fds[1], &c, 1), 1);
    }
    void Drain() const {
        char buffer[16];
        while (read(m_fds[0], buffer, sizeof buffer) > 0) {
        }
    }

  private:
    int m_fds[2];
};

// The loop on a virtual X server, run until a condition holds or thirty
// seconds have passed.
class EventLoopTest : public ::testing::Test {
  protected:
    EventLoopTest() : m_displayName("DISPLAY", m_session.Display().c_str()) {}

    bool RunUntil(const std::function<bool()>& done) {
        bool late = false;
        OneShot deadline(m_loop, 30000, [&] { late = true; });
        m_loop.RunUntil([&] { return late || done(); });
        return done();
    }

    XSession m_session;
    EnvGuard m_displayName;
    ui::x11::XDisplay m_display;
    ui::x11::XEventLoop m_loop{m_display};
};

// More descriptors than a fixed table would hold are watched; a watch
// that goes takes its descriptor out of the loop, while the others still
// watched are handled in the same wakeup.
TEST_F(EventLoopTest, WatchesAnyNumberOfDescriptorsUntilTheirWatchesGo) {
    constexpr std::size_t kCount = 9;
    std::vector<std::unique_ptr<Pipe>> pipes;
    std::vector<int> runs(kCount, 0);
    std::vector<ui::x11::FdWatch> watches;
    for (std::size_t i = 0; i < kCount; ++i) {
        pipes.push_back(std::make_unique<Pipe>());
        ASSERT_GE(pipes[i]->ReadEnd(), 0);
        watches.push_back(m_loop.WatchFd(pipes[i]->ReadEnd(), [&, i] {
            pipes[i]->Drain();
            ++runs[i];
        }));
    }
    for (const auto& p : pipes) {
        p->Poke();
    }
    EXPECT_TRUE(RunUntil([&] { return std::count(runs.begin(), runs.end(), 1) == kCount; }));

    for (std::size_t i = 1; i < kCount; i += 2) {
        watches[i].Reset();
    }
    for (const auto& p : pipes) {
        p->Poke();
    }
    EXPECT_TRUE(RunUntil([&] {
        for (std::size_t i = 0; i < kCount; i += 2) {
            if (runs[i] < 2) {
                return false;
            }
        }
        return true;
    }));
    for (std::size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(runs[i], i % 2 == 0 ? 2 : 1) << "descriptor " << i;
    }
}

// A handler may end its own watch and start another; the first descriptor
// is then no longer handled and the second is.
TEST_F(EventLoopTest, AHandlerCanEndItsOwnWatchAndStartAnother) {
    Pipe first;
    Pipe second;
    int firstRuns = 0;
    int secondRuns = 0;
    ui::x11::FdWatch firstWatch;
    ui::x11::FdWatch secondWatch;
    firstWatch = m_loop.WatchFd(first.ReadEnd(), [&] {
        first.Drain();
        ++firstRuns;
        firstWatch.Reset();
        secondWatch = m_loop.WatchFd(second.ReadEnd(), [&] {
            second.Drain();
            ++secondRuns;
        });
    });
    first.Poke();
    EXPECT_TRUE(RunUntil([&] { return firstRuns == 1; }));
    first.Poke();
    second.Poke();
    EXPECT_TRUE(RunUntil([&] { return secondRuns == 1; }));
    EXPECT_EQ(firstRuns, 1);
    EXPECT_FALSE(firstWatch);
    EXPECT_TRUE(secondWatch);
}

}  // namespace
}  // namespace teklo::testing
