// Coverage combination and area measurement: PixelRegion against QRegion and
// pixman on the same workload, and span counting against the measuring
// bitmap. See CoverageWorkload.h for the workload.

#include "CoverageWorkload.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

const coverage::Workload& workload(int circles)
{
    static std::map<int, coverage::Workload> cache;
    auto it = cache.find(circles);
    if (it == cache.end())
        it = cache.emplace(circles, coverage::makeWorkload(circles)).first;
    return it->second;
}

void report(benchmark::State& state, const coverage::Counts& c)
{
    state.counters["union_px"] = double(c.unionArea);
    state.counters["overlap_px"] = double(c.overlapArea);
}

void Coverage_PixelRegion(benchmark::State& state)
{
    const coverage::Workload& w = workload(int(state.range(0)));
    PixelRegion unionRegion;
    PixelRegion overlapRegion;
    coverage::Counts c;
    for (auto _ : state) {
        c = coverage::coveragePixelRegion(w, unionRegion, overlapRegion);
        benchmark::DoNotOptimize(c);
    }
    report(state, c);
}

void Coverage_QRegion(benchmark::State& state)
{
    const coverage::Workload& w = workload(int(state.range(0)));
    const QRegion valid = w.valid.toQRegion();
    QRegion unionRegion;
    QRegion overlapRegion;
    coverage::Counts c;
    for (auto _ : state) {
        c = coverage::coverageQRegion(w, valid, unionRegion, overlapRegion);
        benchmark::DoNotOptimize(c);
    }
    report(state, c);
}

void Coverage_Pixman(benchmark::State& state)
{
    const coverage::Workload& w = workload(int(state.range(0)));
    std::vector<std::vector<pixman_box32_t>> circles;
    for (const auto& rects : w.circleRects)
        circles.push_back(coverage::toBoxes(rects));
    coverage::PixmanRegion valid(coverage::toBoxes(w.valid.rects()));
    coverage::PixmanRegion unionRegion;
    coverage::PixmanRegion overlapRegion;
    coverage::Counts c;
    for (auto _ : state) {
        c = coverage::coveragePixman(circles, &valid.r, &unionRegion.r, &overlapRegion.r);
        benchmark::DoNotOptimize(c);
    }
    report(state, c);
}

struct Measured
{
    PixelRegion unionRegion;
    PixelRegion overlapRegion;
};

const Measured& measured(int circles)
{
    static std::map<int, Measured> cache;
    auto it = cache.find(circles);
    if (it == cache.end()) {
        Measured m;
        coverage::coveragePixelRegion(workload(circles), m.unionRegion, m.overlapRegion);
        it = cache.emplace(circles, std::move(m)).first;
    }
    return it->second;
}

void Measure_Bitmap(benchmark::State& state)
{
    const coverage::Workload& w = workload(int(state.range(0)));
    const Measured& m = measured(int(state.range(0)));
    QImage bitmap = coverage::makeMeasuringBitmap(w.plan);
    coverage::Counts c;
    for (auto _ : state) {
        c = coverage::measureBitmap(bitmap, m.unionRegion, m.overlapRegion);
        benchmark::DoNotOptimize(c);
    }
    report(state, c);
}

void Measure_Spans(benchmark::State& state)
{
    const coverage::Workload& w = workload(int(state.range(0)));
    const Measured& m = measured(int(state.range(0)));
    coverage::Counts c;
    for (auto _ : state) {
        c = coverage::measureSpans(w.plan, m.unionRegion, m.overlapRegion);
        benchmark::DoNotOptimize(c);
    }
    report(state, c);
}

} // namespace

BENCHMARK(Coverage_PixelRegion)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(Coverage_QRegion)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(Coverage_Pixman)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(Measure_Bitmap)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(Measure_Spans)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
