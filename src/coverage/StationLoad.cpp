#include "coverage/StationLoad.h"

#include "coverage/BaseStationList.h"
#include "coverage/PlanModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <tuple>

std::vector<int> ApportionDevices(int count, const std::vector<double>& shares)
{
    std::vector<int> devices(shares.size(), 0);
    double total = 0;
    for (const double share : shares)
        if (share > 0)
            total += share;
    if (count <= 0 || !(total > 0))
        return devices;

    // Quotas of the shares taken as they add up (a sum a rounding step off 1
    // must not lose or invent a device); remainders are compared rounded, so
    // that quotas equal but for rounding are a tie.
    std::vector<double> remainders(shares.size(), -1);
    long long given = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (!(shares[i] > 0))
            continue;
        const double quota = double(count) * (shares[i] / total);
        const double whole = std::floor(quota);
        devices[i] = static_cast<int>(whole);
        given += devices[i];
        remainders[i] = std::round((quota - whole) * 1e9) / 1e9;
    }
    std::vector<std::size_t> order(shares.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&remainders](std::size_t a, std::size_t b) {
        return remainders[a] > remainders[b];
    });
    for (std::size_t k = 0; given < count && k < order.size(); ++k) {
        if (remainders[order[k]] < 0)
            break;
        ++devices[order[k]];
        ++given;
    }
    return devices;
}

void EvaluateStationLoad(TStationLoad& station, const TStationLoadInputs& inputs,
                         const TPerformanceLookup& lookup)
{
    station.ReactionTime.reset();
    station.ThroughputOk.reset();
    if (station.Devices <= 0 || !lookup)
        return;
    TPerformanceInputs perf;
    perf.PacketClass = inputs.PacketClass;
    perf.CommunicationMode = inputs.CommunicationMode;
    perf.DeviceCount = station.Devices;
    perf.ReadingsPerHour = inputs.ReadingsPerHour;
    perf.BaseStationCount = 1;
    const TPerformanceResult result = EvaluatePerformance(perf, lookup);
    if (result.Failed || result.RangeCheck != rcNone)
        return;
    station.ThroughputOk = !result.ThroughputOutOfRange;
    if (result.HasReaction && !result.ReactionFailed)
        station.ReactionTime = result.ReactionTime;
}

TCoverageLoad CoverageLoadOf(const TRedundancyCombination& combination,
                             const TMyBaseStationList& list, const QRect& measureRect,
                             double cellPixels, const TStationLoadInputs& inputs,
                             const TPerformanceLookup& lookup)
{
    TCoverageLoad load;
    const double cell = cellPixels > 0 ? cellPixels : 1.0;
    load.SinglePixels = combination.Single.areaWithin(measureRect);
    load.SingleCells = double(load.SinglePixels) / cell;

    const auto count = static_cast<std::size_t>(list.GetItemsCount());
    const bool withPreview = combination.Member.size() > count && combination.Member[count];
    const std::size_t entries = withPreview ? count + 1 : count;
    const double covered = double(combination.Covered);
    std::vector<double> shares(entries, 0);
    load.Stations.resize(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        TStationLoad& s = load.Stations[i];
        s.ID = i < count ? list.GetItemAt(static_cast<int>(i))->ID : -1;
        s.ExclusivePixels = i < combination.Exclusive.size() ? combination.Exclusive[i] : 0;
        s.ExclusiveCells = double(s.ExclusivePixels) / cell;
        s.Share = covered > 0 ? combination.ShareWeight(i) / covered : 0;
        shares[i] = s.Share;
    }
    const std::vector<int> devices = ApportionDevices(inputs.DeviceCount, shares);
    for (std::size_t i = 0; i < entries; ++i) {
        load.Stations[i].Devices = devices[i];
        EvaluateStationLoad(load.Stations[i], inputs, lookup);
    }
    return load;
}

std::optional<double> WorstReactionTime(const TCoverageLoad& load)
{
    int timed = 0;
    double worst = 0;
    double best = 0;
    for (const TStationLoad& s : load.Stations) {
        if (!s.ReactionTime)
            continue;
        worst = timed == 0 ? *s.ReactionTime : std::max(worst, *s.ReactionTime);
        best = timed == 0 ? *s.ReactionTime : std::min(best, *s.ReactionTime);
        ++timed;
    }
    if (timed < 2 || worst == best)
        return std::nullopt;
    return worst;
}

bool StationLoadFlagged(const TStationLoad& station, std::optional<double> worst)
{
    if (station.ThroughputOk == false)
        return true;
    return worst && station.ReactionTime && *station.ReactionTime == *worst;
}

TPerformanceLookup RememberingLookup(TPerformanceLookup lookup)
{
    if (!lookup)
        return {};
    auto known = std::make_shared<std::map<std::tuple<int, int, int>, double>>();
    return [lookup = std::move(lookup), known](int blocks, int column, int ways) {
        const auto key = std::make_tuple(blocks, column, ways);
        const auto found = known->find(key);
        if (found != known->end())
            return found->second;
        const double value = lookup(blocks, column, ways);
        known->emplace(key, value);
        return value;
    };
}

TCoverageLoad MeasureCoverageLoad(const TPlanModel& plan, const TStationLoadInputs& inputs,
                                  const TPerformanceLookup& lookup)
{
    TCoverageRedundancy redundancy(plan.BaseStations());
    redundancy.Update(false, true);
    const double cell = double(plan.GetPxSide()) * plan.GetPxSide();
    return CoverageLoadOf(redundancy.Placed(), plan.BaseStations(), plan.MeasureRect(), cell,
                          inputs, lookup);
}
