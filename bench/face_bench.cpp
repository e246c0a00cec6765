#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "face/clock_face.h"
#include "face/clock_ticks.h"
#include "face/time_format.h"
#include "face/wall_clock.h"

namespace teklo {
namespace {

// A clock that moves one second per reading, so every tick renews the text.
class SteppingClock final : public WallClock {
  public:
    TimeOfDay Now() const override {
        const int s = m_seconds++ % 86400;
        return {s / 3600, s / 60 % 60, s % 60};
    }

  private:
    mutable int m_seconds = 0;
};

// Counts the changes a window would repaint.
class ChangeCounter final : public FaceObserver {
  public:
    void FaceChanged() override { ++changes; }
    long changes = 0;
};

const TTimeFormatSettings kTwelveHour{"h:mm:ss AMPM", ":", "AM", "PM"};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_FormatLongTime(benchmark::State& state) {
    int s = 0;
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        s = (s + 1) % 86400;
        auto text = FormatLongTime(s / 3600, s / 60 % 60, s % 60, kTwelveHour);
        benchmark::DoNotOptimize(text);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FormatLongTime);

// One clock tick: read the time, render it, store it in the face and report
// the change. The face has run once, as after the first second.
void BM_Tick(benchmark::State& state) {
    ChangeCounter observer;
    TClockFace face(&observer);
    SteppingClock clock;
    ShowTime(face, clock, kTwelveHour);
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        ShowTime(face, clock, kTwelveHour);
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(observer.changes);
}
BENCHMARK(BM_Tick);

// The same tick with the real local clock, which reads the time zone anew.
void BM_TickLocalClock(benchmark::State& state) {
    ChangeCounter observer;
    TClockFace face(&observer);
    LocalWallClock clock;
    ShowTime(face, clock, kTwelveHour);
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        ShowTime(face, clock, kTwelveHour);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TickLocalClock);

void BM_ApplySkin(benchmark::State& state) {
    ChangeCounter observer;
    TClockFace face(&observer);
    SkinIndex k = 1;
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        k = k % kSkinCount + 1;
        face.ApplySkin(k);
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(observer.changes);
}
BENCHMARK(BM_ApplySkin);

}  // namespace
}  // namespace teklo
