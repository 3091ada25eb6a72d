#pragma once

// Per-station load: how the project's devices spread over the base stations,
// and what each station's share does to its reaction time. Beyond the classic
// window, which evaluates the network as a whole (devices divided evenly over
// the stations).
//
// Devices are taken to be spread evenly over the covered area and shared
// equally where stations overlap, so station i serves the share
//   share(i) = sum over the pixels p of its outer region of 1 / k(p)
//              divided by the pixels of the whole outer union,
// k(p) being the number of stations covering p. The project's device count is
// apportioned over the shares by largest remainder (ties go to the station
// listed first), so the stations' devices add up to it. Each station is then
// evaluated by the performance model as a network of one base station with
// its own devices and the project's packet, mode and readings per hour.
//
// The figures of one plan (TCoverageLoad) are what the window's views, its
// tooltip, kesta-cli report and the survey report show.

#include "coverage/CoverageRedundancy.h"
#include "performance/PerformanceModel.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

class TMyBaseStationList;
class TPlanModel;

// The project's performance inputs that apply to every station.
struct TStationLoadInputs
{
    int PacketClass = 0;       // 0 small, 1 medium, 2 long
    int CommunicationMode = 0; // 0 one way, 1 two way
    int DeviceCount = 0;       // the project's devices, apportioned over the stations
    double ReadingsPerHour = 60;
};

struct TStationLoad
{
    int ID = -1; // -1 for the preview station
    std::int64_t ExclusivePixels = 0;
    double ExclusiveCells = 0; // lost if the station fails
    double Share = 0;          // 0 ... 1 of the covered area's devices
    int Devices = 0;
    // The performance model's figures for the station's devices; empty when
    // it serves no device, a range check fails or no table could be read.
    std::optional<double> ReactionTime; // seconds
    std::optional<bool> ThroughputOk;
};

struct TCoverageLoad
{
    std::int64_t SinglePixels = 0;      // within the measuring rectangle
    double SingleCells = 0;             // covered by exactly one station
    std::vector<TStationLoad> Stations; // list order; the preview last when shown
};

// `count` devices over the shares by largest remainder; ties go to the first
// listed; a share of 0 gets none. All 0 when no share is positive.
std::vector<int> ApportionDevices(int count, const std::vector<double>& shares);

// Fills ReactionTime and ThroughputOk of a station from its Devices. An empty
// lookup (no performance table) leaves both empty.
void EvaluateStationLoad(TStationLoad& station, const TStationLoadInputs& inputs,
                         const TPerformanceLookup& lookup);

// The figures of a combination (with depths). cellPixels is the pixel area
// of one grid cell; measureRect the plan's measuring rectangle.
TCoverageLoad CoverageLoadOf(const TRedundancyCombination& combination,
                             const TMyBaseStationList& list, const QRect& measureRect,
                             double cellPixels, const TStationLoadInputs& inputs,
                             const TPerformanceLookup& lookup);

// The worst reaction time of the plan, when at least two stations have one
// and they are not all equal (one station, or equal ones, have no worst).
std::optional<double> WorstReactionTime(const TCoverageLoad& load);

// Shown in red: its throughput is not OK or its reaction time is the worst.
bool StationLoadFlagged(const TStationLoad& station, std::optional<double> worst);

// A lookup that asks `lookup` once per argument and answers repeats from
// memory (a plan's stations mostly ask the same few table cells).
TPerformanceLookup RememberingLookup(TPerformanceLookup lookup);

// The figures of a plan's stations as they stand (their regions computed),
// combined from scratch.
TCoverageLoad MeasureCoverageLoad(const TPlanModel& plan, const TStationLoadInputs& inputs,
                                  const TPerformanceLookup& lookup);
