// Coverage recomputation while the preview station follows the mouse: the
// list's incremental combination (its own stations combined once, the preview
// added on top) against recombining every station from scratch on each move.
// Both run the same classes on the same plan, stations and preview path.

#include "StationWorkload.h"

#include <benchmark/benchmark.h>

namespace {

void RunPreviewMoves(benchmark::State& state, bool incremental)
{
    const int stations = int(state.range(0));
    constexpr int kMoves = 100;
    auto w = coverage::makeStationWorkload(stations, kMoves, incremental);
    for (auto _ : state) {
        for (const QPoint& p : w->previewPath)
            coverage::movePreview(*w, p);
        benchmark::DoNotOptimize(w->list->hRgnUnion());
    }
    state.counters["union_px"] = double(w->list->hRgnUnion().area());
    state.counters["overlap_px"] = double(w->list->hRgnOverlap().area());
    state.counters["moves"] =
        benchmark::Counter(double(state.iterations()) * kMoves, benchmark::Counter::kIsRate);
}

void PreviewMove_Incremental(benchmark::State& state)
{
    RunPreviewMoves(state, true);
}

void PreviewMove_FullRecompute(benchmark::State& state)
{
    RunPreviewMoves(state, false);
}

} // namespace

BENCHMARK(PreviewMove_Incremental)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewMove_FullRecompute)->Arg(200)->Unit(benchmark::kMillisecond);
