#pragma once

// The performance figures of one network as the number of devices grows from 1
// to the most the model accepts, for a plot that shows where a network
// saturates. Each point is a full evaluation of the model with only the device
// count changed; no point reports a message.

#include "performance/PerformanceModel.h"

#include <vector>

struct TSweepPoint
{
    int Devices = 0;
    std::int64_t Load = 0;    // base-station load in percent (may pass 100)
    bool OutOfRange = false;  // the base station cannot serve this traffic
    bool HasReaction = false; // reaction time computed (in range, no failure)
    double ReactionTime = 0;  // seconds
};

struct TPerformanceSweep
{
    std::vector<TSweepPoint> Points; // by growing device count, 1 and the maximum included
    // The smallest device count whose throughput is out of range, found exactly
    // (not only among the points); 0 when even the maximum is served.
    int SaturationDevices = 0;
    int MaxDevices = 0;
};

inline constexpr int SweepMaxDevices = 2000;
inline constexpr int SweepPointCount = 150;

// Sweeps `inputs` over 1 ... maxDevices devices in at most `pointCount`
// points spread evenly on a logarithmic scale (every count at the low end).
// Table lookups are asked once per distinct argument.
TPerformanceSweep SweepDevices(const TPerformanceInputs& inputs, const TPerformanceLookup& lookup,
                               int maxDevices = SweepMaxDevices, int pointCount = SweepPointCount);
