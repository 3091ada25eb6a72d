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

    int previous = 0;
    for (int i = 0; i < pointCount; ++i) {
        const int devices =
            1 +
            static_cast<int>(std::lround(double(i) * (sweep.MaxDevices - 1) / (pointCount - 1)));
        if (devices == previous)
            continue;
        const TSweepPoint point = pointAt(inputs, remembered, devices);
        if (point.OutOfRange && sweep.SaturationDevices == 0) {
            // The first out-of-range point lies somewhere after the last served
            // one: look at every count in between for the exact threshold.
            sweep.SaturationDevices = devices;
            for (int d = previous + 1; d < devices; ++d) {
                if (pointAt(inputs, remembered, d).OutOfRange) {
                    sweep.SaturationDevices = d;
                    break;
                }
            }
        }
        sweep.Points.push_back(point);
        previous = devices;
    }
    return sweep;
}
