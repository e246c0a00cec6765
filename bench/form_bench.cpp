#include <benchmark/benchmark.h>

#include "app/form1.h"
#include "bench/allocation_counter.h"
#include "tests/ui/menu_fakes.h"
#include "tests/ui/ui_fakes.h"
#include "ui/application.h"
#include "ui/virtual_scheduler.h"

namespace teklo::app {
namespace {

// A wall clock that moves with the scheduler's virtual time, one second of
// the day per virtual second, so every clock tick renews the text.
class VirtualWallClock final : public WallClock {
  public:
    explicit VirtualWallClock(const ui::VirtualScheduler& scheduler) : m_scheduler(scheduler) {}
    TimeOfDay Now() const override {
        const auto s = static_cast<int>((m_scheduler.Now() / 1000) % 86400);
        return {s / 3600, s / 60 % 60, s % 60};
    }

  private:
    const ui::VirtualScheduler& m_scheduler;
};

// The main window without a display, its timers in virtual time, after its
// first minute: every digit has been laid out once.
struct IdleForm {
    explicit IdleForm(bool picked) {
        if (picked) {
            form.Face().ApplySkin(1);
        }
        scheduler.AdvanceTo(60'000);
        form.TakeInvalidRect();
    }

    ui::TApplication application;
    ui::VirtualScheduler scheduler{&application};
    ui::testing::FakeMetrics metrics;
    StandardSystemColors colors;
    VirtualWallClock clock{scheduler};
    TTimeFormatSettings settings{"hh:mm:ss", ":", "", ""};
    ui::testing::HeldPresenter menus;
    TForm1 form{application,
                menus,
                metrics,
                colors,
                scheduler,
                clock,
                [this] { return settings; },
                art::DecodeSettings{},
                96,
                13};
};

// One second of the idle clock as the event loop delivers it: the ticks of
// that second, then the marks taken for painting. Kept out of line so that
// callgrind can count it alone (--toggle-collect=*IdleSecond*).
[[gnu::noinline]] void IdleSecond(IdleForm& idle) {
    idle.scheduler.AdvanceBy(1000);
    benchmark::DoNotOptimize(idle.form.TakeInvalidRect());
}

// Argument 0: the hint still blinks (nothing picked); 1: after the pick,
// where a second holds the clock tick and a hide tick that changes nothing.
void BM_IdleSecond(benchmark::State& state) {
    IdleForm idle(state.range(0) != 0);
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        IdleSecond(idle);
    }
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleSecond)->Arg(0)->Arg(1);

}  // namespace
}  // namespace teklo::app
