#include "performance/PerformanceSweep.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

TSweepPoint pointAt(TPerformanceInputs inputs, const TPerformanceLookup& lookup, int devices)
{
    inputs.DeviceCount = devices;
    const TPerformanceResult r = EvaluatePerformance(inputs, lookup);
    TSweepPoint point;
    point.Devices = devices;
    point.Load = r.Failed ? 0 : r.Load;
    point.OutOfRange = r.Failed || r.ThroughputOutOfRange;
    point.HasReaction = r.HasReaction && !r.ReactionFailed;
    point.ReactionTime = point.HasReaction ? r.ReactionTime : 0;
    return point;
}

// The first count in (served, saturated] whose throughput is out of range,
// `saturated` itself being known out of range. Within the table's columns the
// capacity may go up and down with the count, so short gaps are read count by
// count; long gaps lie beyond the table, where the load only grows and the
// capacity only decays, and are halved.
int firstOutOfRange(const TPerformanceInputs& inputs, const TPerformanceLookup& lookup, int served,
                    int saturated)
{
    constexpr int ScanLimit = 32;
    if (saturated - served <= ScanLimit) {
        for (int d = served + 1; d < saturated; ++d) {
            if (pointAt(inputs, lookup, d).OutOfRange)
                return d;
        }
        return saturated;
    }
    while (saturated - served > 1) {
        const int middle = served + (saturated - served) / 2;
        if (pointAt(inputs, lookup, middle).OutOfRange)
            saturated = middle;
        else
            served = middle;
    }
    return saturated;
}

} // namespace

TPerformanceSweep SweepDevices(const TPerformanceInputs& inputs, const TPerformanceLookup& lookup,
                               int maxDevices, int pointCount)
{
    TPerformanceSweep sweep;
    sweep.MaxDevices = std::max(maxDevices, 1);
    pointCount = std::clamp(pointCount, 2, sweep.MaxDevices + 1);

    // The table holds a few hundred values at most: ask each once.
    std::map<std::tuple<int, int, int>, double> asked;
    const TPerformanceLookup remembered = [&asked, &lookup](int blocks, int column, int ways) {
        const auto key = std::make_tuple(blocks, column, ways);
        const auto found = asked.find(key);
        if (found != asked.end())
            return found->second;
        const double value = lookup ? lookup(blocks, column, ways) : -1;
        asked.emplace(key, value);
        return value;
    };

    // Spread evenly on a logarithmic scale, as the chart shows them: every
    // count at the low end, where a few devices change the figures most, and
    // fewer of the costly large counts.
    const double logMax = std::log(double(sweep.MaxDevices));
    int previous = 0;
    for (int i = 0; i < pointCount; ++i) {
        const int devices = std::max(
            previous + 1, static_cast<int>(std::lround(std::exp(logMax * i / (pointCount - 1)))));
        if (devices > sweep.MaxDevices)
            break;
        const TSweepPoint point = pointAt(inputs, remembered, devices);
        if (point.OutOfRange && sweep.SaturationDevices == 0)
            sweep.SaturationDevices = firstOutOfRange(inputs, remembered, previous, devices);
        sweep.Points.push_back(point);
        previous = devices;
    }
    return sweep;
}
