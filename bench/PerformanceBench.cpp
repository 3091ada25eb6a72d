// The performance model runs on every keystroke of its dialog. Measured here:
// one evaluation with an in-memory table (N = 2 and N = 2000, where the queue
// sums run in log space over 2000 terms), and the performance-table lookup
// through SQLite, which opens, reads and closes the table on every call.
// Compare Performance_Evaluate/2000 and Performance_TableLookup against
// Performance_Evaluate/2 in the same run.

#include "partlist/DataUnit.h"
#include "performance/PerformanceModel.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

double memoryTable(int blocks, int column, int ways)
{
    return (5000.0 - column) * (1.0 - 0.1 * blocks) / ways; // every case stays in range
}

void Performance_Evaluate(benchmark::State& state)
{
    const double devices = double(state.range(0));
    TPerformanceInputs in{0, 0, devices, 1, 1};
    for (auto _ : state) {
        TPerformanceResult r = EvaluatePerformance(in, memoryTable);
        benchmark::DoNotOptimize(r.ReactionTime);
    }
}
BENCHMARK(Performance_Evaluate)->Arg(2)->Arg(2000);

void Performance_TableLookup(benchmark::State& state)
{
    QTemporaryDir dir;
    TDataModule1 data;
    data.SetDataFolder(dir.path());
    QByteArray prt = "13\n12\n";
    for (int i = 0; i < 156; ++i)
        prt += QByteArray::number(60 - i % 13) + '\n';
    QBuffer buffer(&prt);
    buffer.open(QIODevice::ReadOnly);
    if (!data.ImportPerformanceTable(buffer)) {
        state.SkipWithError("import failed");
        return;
    }
    for (auto _ : state) {
        const double value = data.GetPerformanceValue(1, 5, 2);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(Performance_TableLookup);

} // namespace
