/*
 * Times JPEG header reading, full JPEG decoding (plain and with paletteDisplay), menu BMP reading,
 * halving of the menu picture and icon reading, and reports heap allocations per iteration for
 * most of them. The picture benchmarks run once for each argument 1 to 11, chosen by
 * state.range(0), and are labelled with the picture's name. Every benchmark repeats nine times and
 * reports only the aggregates.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "art/bmp_reader.h"
#include "art/icon_reader.h"
#include "art/jpeg_decoder.h"
#include "art/menu_glyph.h"
#include "art/picture_streams.h"
#include "bench/allocation_counter.h"

namespace teklo::art {
namespace {

// Pictures 1 to 10 are the skin pictures, 11 the close picture.
std::span<const std::uint8_t> Picture(int k) {
    return k == 11 ? ClosePictureStream() : SkinPictureStream(k);
}

std::string Name(int k) {
    return k == 11 ? "close" : "picture" + std::to_string(k);
}

// The count difference covers the whole loop, and kAvgIterations divides it by the iterations, so
// 3000 allocations over 1000 iterations shows 3.
void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_ReadJpegHeader(benchmark::State& state) {
    const auto stream = Picture(static_cast<int>(state.range(0)));
    JpegLibrary library;
    // Taken after the stream and library are set up, so their allocations stay out of the count.
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        auto header = ReadJpegHeader(stream, library);
        benchmark::DoNotOptimize(header);
    }
    ReportAllocations(state, before);
    state.SetLabel(Name(static_cast<int>(state.range(0))));
}

void Decode(benchmark::State& state, bool paletteDisplay) {
    const auto stream = Picture(static_cast<int>(state.range(0)));
    const DecodeSettings settings{.paletteDisplay = paletteDisplay};
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        auto result = DecodeJpeg(stream, settings);
        // A failed decode marks the run skipped with its message and stops the loop.
        if (result.error) {
            state.SkipWithError(result.error->c_str());
            break;
        }
        benchmark::DoNotOptimize(result.image.pixels.data());
    }
    ReportAllocations(state, before);
    state.SetLabel(Name(static_cast<int>(state.range(0))));
}

void BM_DecodeJpeg(benchmark::State& state) {
    Decode(state, false);
}
void BM_DecodeJpegQuantised(benchmark::State& state) {
    Decode(state, true);
}

void BM_ReadMenuBmp(benchmark::State& state) {
    for (auto _ : state) {
        auto image = ReadBmp(MenuPictureStream());
        benchmark::DoNotOptimize(image);
    }
}

void BM_HalveMenuPicture(benchmark::State& state) {
    // Decoded once outside the loop so only the halving is timed; std::get throws if ReadBmp
    // returned another alternative.
    const auto picture = std::get<RgbImage>(ReadBmp(MenuPictureStream()));
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        MenuGlyph glyph = HalveMenuPicture(picture);
        benchmark::DoNotOptimize(glyph);
    }
    ReportAllocations(state, before);
}

void BM_ReadIconImages(benchmark::State& state) {
    for (auto _ : state) {
        auto images = ReadIconImages(IconStream());
        benchmark::DoNotOptimize(images);
    }
}

void EachPicture(benchmark::internal::Benchmark* b) {
    // DenseRange(1, 11) makes one run for each picture number.
    b->DenseRange(1, 11)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ReadJpegHeader)->Apply(EachPicture);
BENCHMARK(BM_DecodeJpeg)->Apply(EachPicture);
BENCHMARK(BM_DecodeJpegQuantised)->Apply(EachPicture);
BENCHMARK(BM_ReadMenuBmp)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HalveMenuPicture)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadIconImages)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace teklo::art
