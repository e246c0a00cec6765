// The four timers wired to the face as the main window wires them, run in
// virtual time: the clock tick, and the hint's hide, show and arming timers
// as the blink's table has them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "face/clock_face.h"
#include "face/clock_ticks.h"
#include "face/hint_blink.h"
#include "ui/exceptions.h"
#include "ui/timer.h"
#include "ui/virtual_scheduler.h"

namespace teklo {
namespace {

using ui::TComponent;
using ui::TTimer;

// A wall clock that stands at 23:59:58 when the timers start and moves with
// virtual time.
class VirtualWallClock final : public WallClock {
  public:
    explicit VirtualWallClock(const ui::VirtualScheduler& scheduler) : m_scheduler(scheduler) {}
    TimeOfDay Now() const override {
        const auto s = static_cast<int>((86398 + m_scheduler.Now() / 1000) % 86400);
        return {s / 3600, s / 60 % 60, s % 60};
    }

  private:
    const ui::VirtualScheduler& m_scheduler;
};

class RecordingReporter final : public ui::ErrorReporter {
  public:
    void ReportError(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

struct Tick {
    std::uint64_t at;  // milliseconds
    std::string timer;
    friend bool operator==(const Tick&, const Tick&) = default;
};

// The face, its four timers built in layout order (each timer's switch and
// interval first, then its handler), and the binding of the face's switches
// to the timers that they switch.
class FaceTimers : public FaceObserver {
  public:
    explicit FaceTimers(bool refuseStarts = false) {
        scheduler.SetRefuseStarts(refuseStarts);
        Timer1.SetOnTimer(Handler([this] { ShowTime(face, clock, settings); }));
        for (const BlinkTimer& row : kHintBlink) {
            TTimer& timer = Timer(row.timer);
            timer.SetEnabled(row.runsAtStart);
            timer.SetInterval(row.interval);
            timer.SetOnTimer(Handler([this, &row] { row.tick(face); }));
        }
    }

    void FaceChanged() override {
        for (const BlinkTimer& row : kHintBlink) {
            if (row.switchedBy != nullptr) {
                Timer(row.timer).SetEnabled((face.*row.switchedBy)());
            }
        }
    }

    TTimer& Timer(int n) {
        TTimer* timers[] = {&Timer1, &Timer2, &Timer3, &Timer4};
        return *timers[n - 1];
    }

    // The hint's visibility at each `stepMs` from now up to `untilMs`.
    std::vector<bool> HintVisibility(std::uint64_t untilMs, std::uint64_t stepMs = 50) {
        std::vector<bool> seen;
        for (std::uint64_t t = scheduler.Now(); t <= untilMs; t += stepMs) {
            scheduler.AdvanceTo(t);
            seen.push_back(face.HintVisible());
        }
        return seen;
    }

    RecordingReporter reporter;
    ui::VirtualScheduler scheduler{&reporter};
    VirtualWallClock clock{scheduler};
    TTimeFormatSettings settings{"hh:mm:ss", ":", "", ""};
    TClockFace face{this};
    std::vector<Tick> ticks;
    TTimer Timer1{scheduler, "Timer1"};
    TTimer Timer2{scheduler, "Timer2"};
    TTimer Timer3{scheduler, "Timer3"};
    TTimer Timer4{scheduler, "Timer4"};

  private:
    ui::TNotifyEvent Handler(std::function<void()> body) {
        return [this, body = std::move(body)](TComponent& sender) {
            ticks.push_back({scheduler.Now(), sender.Name()});
            body();
        };
    }
};

// Visible for the whole first second, then hidden in the first half of
// every later second and visible in the second half.
bool BlinkingVisible(std::uint64_t t) {
    return t < 1000 || t % 1000 >= 500;
}

std::vector<bool> Expected(std::uint64_t from, std::uint64_t until,
                           const std::function<bool(std::uint64_t)>& visible,
                           std::uint64_t stepMs = 50) {
    std::vector<bool> out;
    for (std::uint64_t t = from; t <= until; t += stepMs) {
        out.push_back(visible(t));
    }
    return out;
}

// A fresh face holds each switch as its timer runs at the start, so the
// window's first binding changes no timer.
TEST(BlinkSchedule, EachSwitchStartsAsItsTimerRuns) {
    const TClockFace face;
    for (const BlinkTimer& row : kHintBlink) {
        if (row.switchedBy != nullptr) {
            EXPECT_EQ((face.*row.switchedBy)(), row.runsAtStart) << "Timer" << row.timer;
        }
    }
}

TEST(BlinkSchedule, TicksOfTheFirstTwoSeconds) {
    FaceTimers rig;
    rig.scheduler.AdvanceTo(2000);
    const std::vector<Tick> expected{
        {500, "Timer4"},  {1000, "Timer1"}, {1000, "Timer2"}, {1000, "Timer4"}, {1500, "Timer4"},
        {1500, "Timer3"}, {2000, "Timer1"}, {2000, "Timer2"}, {2000, "Timer4"},
    };
    EXPECT_EQ(rig.ticks, expected);
}

TEST(BlinkSchedule, HintBlinksWithAOneSecondPeriod) {
    FaceTimers rig;
    EXPECT_EQ(rig.HintVisibility(10000), Expected(0, 10000, BlinkingVisible));
    EXPECT_TRUE(rig.face.HintShowOn());
    EXPECT_TRUE(rig.face.HintArmOn());
    EXPECT_TRUE(rig.reporter.messages.empty());
}

TEST(BlinkSchedule, ClockShowsTheCaptionForTheFirstSecondThenTheTime) {
    FaceTimers rig;
    rig.scheduler.AdvanceTo(999);
    EXPECT_EQ(rig.face.TimeText(), "Ломбіс");
    rig.scheduler.AdvanceTo(1000);
    EXPECT_EQ(rig.face.TimeText(), "23:59:59");
    rig.scheduler.AdvanceTo(1999);
    EXPECT_EQ(rig.face.TimeText(), "23:59:59");
    rig.scheduler.AdvanceTo(2000);
    EXPECT_EQ(rig.face.TimeText(), "00:00:00");
}

// Each row applies skins at given moments and gives the hint's visibility
// from then on.
struct SkinCase {
    const char* name;
    std::vector<std::pair<std::uint64_t, SkinIndex>> picks;  // moment, skin
    std::function<bool(std::uint64_t)> visible;
    bool showTimerEverRan;
};

// A failing case is printed by its name.
void PrintTo(const SkinCase& c, std::ostream* out) {
    *out << c.name;
}

class SkinDuringBlinkTest : public ::testing::TestWithParam<SkinCase> {};

TEST_P(SkinDuringBlinkTest, StopsTheBlinkingForGood) {
    const SkinCase& c = GetParam();
    FaceTimers rig;
    std::vector<bool> seen;
    for (const auto& [at, skin] : c.picks) {
        const auto part = rig.HintVisibility(at - 1, 1);
        seen.insert(seen.end(), part.begin(), part.end());
        rig.scheduler.AdvanceTo(at);
        rig.face.ApplySkin(skin);
    }
    const auto rest = rig.HintVisibility(8000, 1);
    seen.insert(seen.end(), rest.begin(), rest.end());
    ASSERT_EQ(seen.size(), 8001u);
    for (std::uint64_t at = 0; at <= 8000; ++at) {
        ASSERT_EQ(seen[at], c.visible(at)) << c.name << ", at " << at << " ms";
    }
    EXPECT_FALSE(rig.Timer3.Running());
    EXPECT_FALSE(rig.Timer4.Running());
    EXPECT_TRUE(rig.Timer1.Running());
    EXPECT_TRUE(rig.Timer2.Running());
    const bool showRan = std::any_of(rig.ticks.begin(), rig.ticks.end(),
                                     [](const Tick& k) { return k.timer == "Timer3"; });
    EXPECT_EQ(showRan, c.showTimerEverRan);
    EXPECT_EQ(rig.face.VisibleSkin(), c.picks.back().second);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, SkinDuringBlinkTest,
    ::testing::Values(
        SkinCase{"BeforeTheFirstArmingTick",
                 {{300, 3}},
                 [](std::uint64_t t) { return t < 1000; },
                 false},
        SkinCase{"HintClickAtStart", {{1, 1}}, [](std::uint64_t t) { return t < 1000; }, false},
        SkinCase{"InAVisibleHalf",
                 {{1700, 5}},
                 [](std::uint64_t t) { return t < 1000 || (t >= 1500 && t < 2000); },
                 true},
        SkinCase{"InAHiddenHalf",
                 {{2200, 8}},
                 [](std::uint64_t t) { return BlinkingVisible(t) && t < 2200; },
                 true},
        SkinCase{"ASecondPickChangesNothing",
                 {{1700, 5}, {1800, 9}},
                 [](std::uint64_t t) { return t < 1000 || (t >= 1500 && t < 2000); },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlinkSchedule, RefusedShowTimerAtTheFirstArmingTick) {
    FaceTimers rig;
    rig.scheduler.AdvanceTo(499);
    rig.scheduler.SetRefuseStarts(true);
    rig.scheduler.AdvanceTo(500);
    rig.scheduler.SetRefuseStarts(false);

    EXPECT_EQ(rig.reporter.messages, (std::vector<std::string>{"Not enough timers available"}));
    EXPECT_TRUE(rig.face.HintShowOn());
    EXPECT_TRUE(rig.Timer3.Enabled());
    EXPECT_FALSE(rig.Timer3.Running());

    EXPECT_EQ(rig.HintVisibility(6000),
              Expected(500, 6000, [](std::uint64_t t) { return t < 1000; }));
    EXPECT_EQ(rig.reporter.messages.size(), 1u) << "the start is never tried again";
    EXPECT_TRUE(rig.Timer4.Running());
    EXPECT_EQ(rig.face.TimeText(), "00:00:04") << "the clock goes on";
}

TEST(BlinkSchedule, RefusedTimerWhileBuildingEndsTheBuilding) {
    EXPECT_THROW(FaceTimers rig(true), ui::EOutOfResources);
}

}  // namespace
}  // namespace teklo
