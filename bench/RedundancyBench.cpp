// Coverage redundancy kept up to date while the preview station follows the
// mouse: the preview move of PreviewMove_Incremental (StationBench.cpp), then
// single coverage and every station's exclusive area with the preview on top,
// and the single coverage within a 1280 x 800 view (what the editor paints).
// The figures go beyond the classic window, which must stay as smooth with
// them as without: the ratio to PreviewMove_Incremental is the measure
// (docs/coverage-redundancy.md). With the shares the per-station depths are
// kept as well (the Station Load view).

#include "StationWorkload.h"

#include "coverage/CoverageRedundancy.h"

#include <benchmark/benchmark.h>

namespace {

void RunRedundancyMoves(benchmark::State& state, bool withShares)
{
    const int stations = int(state.range(0));
    constexpr int kMoves = 100;
    auto w = coverage::makeStationWorkload(stations, kMoves, true);
    TCoverageRedundancy redundancy(*w->list);
    redundancy.Update(true, withShares);
    const QRect view(1400, 1100, 1280, 800);
    for (auto _ : state) {
        for (const QPoint& p : w->previewPath) {
            coverage::movePreview(*w, p);
            redundancy.Update(true, withShares);
            benchmark::DoNotOptimize(redundancy.ShownSingleWithin(view));
        }
    }
    state.counters["single_px"] = double(redundancy.Shown().Single.area());
    state.counters["moves"] =
        benchmark::Counter(double(state.iterations()) * kMoves, benchmark::Counter::kIsRate);
}

void PreviewMoveRedundancy_Incremental(benchmark::State& state)
{
    RunRedundancyMoves(state, false);
}

void PreviewMoveShares_Incremental(benchmark::State& state)
{
    RunRedundancyMoves(state, true);
}

} // namespace

BENCHMARK(PreviewMoveRedundancy_Incremental)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewMoveShares_Incremental)->Arg(200)->Unit(benchmark::kMillisecond);
