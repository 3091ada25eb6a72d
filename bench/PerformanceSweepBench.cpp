// The performance dialog's chart sweeps the device count (at most 150 full
// evaluations) whenever an input other than the devices changes. Measured
// here against one evaluation at 2000 devices in the same run
// (Performance_Evaluate/2000): the worst sweep, one base station that is never
// saturated, so that every point runs the queue sums; and a sweep that
// saturates early, where most points stop before them.

#include "performance/PerformanceSweep.h"

#include <benchmark/benchmark.h>

namespace {

void Performance_Sweep(benchmark::State& state)
{
    const double capacity = double(state.range(0));
    const TPerformanceLookup table = [capacity](int, int column, int) { return capacity - column; };
    TPerformanceInputs in{0, 0, 2, 1, 1};
    for (auto _ : state) {
        TPerformanceSweep sweep = SweepDevices(in, table);
        benchmark::DoNotOptimize(sweep.SaturationDevices);
    }
}
// 1e6 a minute is never reached; 50 a minute saturates at 47 devices.
BENCHMARK(Performance_Sweep)->Arg(1000000)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
