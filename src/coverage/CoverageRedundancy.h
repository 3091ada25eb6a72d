#pragma once

// TCoverageRedundancy: which pixels of the plan depend on a single base
// station, and how the covered area is shared among the stations. This goes
// beyond the classic window: the classic areas (outer, inner, overlap) say how
// much is covered; these figures say what each station's failure would cost
// and how much of the plant each station serves.
//
// Figures, all on the stations' outer regions (each station's outer coverage
// cut to the plan and around the obstacles):
//   single coverage   the pixels covered by exactly one station;
//   exclusive(i)      the pixels only station i covers: lost if i fails;
//   depth(i)          for every k, the pixels of station i covered by exactly
//                     k stations; the share of station i is the sum over its
//                     pixels of 1 / k, divided by the pixels of the union.
//
// Speed. The editor repaints on every mouse move while the preview station
// follows the pointer or a station is dragged. Like the list's own covered-
// area cache (TMyBaseStationList), this keeps the combination of the placed
// stations keyed by their region revisions; while only the preview moves it
// adds the preview on top, and while one station is dragged it keeps the
// combination of all the others and adds that one on top. Adding a station S
// on top of a combination needs only the pixels of S that were covered by
// nobody (they become single) and those that were covered once (they stop
// being single, and their owner loses them from its exclusive area); every
// station whose outer region misses S keeps its figures. The per-station
// depths (for the shares) cost more, so they are kept only when asked for.
//
// The object observes the list (never changes it) and must not outlive it.

#include "plan/PixelRegion.h"

#include <QRect>

#include <cstdint>
#include <vector>

class TMyBaseStationList;

// The figures of one combination of stations. Slots are the list positions
// 0 .. n - 1 and, in the shown combination, slot n for the preview station.
struct TRedundancyCombination
{
    // Covered by at least one station; not kept in the shown combination
    // (nothing is added on top of the preview).
    PixelRegion Union;
    std::int64_t Covered = 0; // pixels of the union
    PixelRegion Single;       // covered by exactly one station
    std::vector<char> Member;
    std::vector<std::int64_t> Exclusive;
    // Depth[slot][k - 1]: pixels of the slot's region covered by exactly k
    // stations; empty vectors unless HasDepth.
    std::vector<std::vector<std::int64_t>> Depth;
    bool HasDepth = false;

    // Sum over the slot's pixels of 1 / k(p); 0 without depths.
    double ShareWeight(std::size_t slot) const;
};

class TCoverageRedundancy
{
public:
    explicit TCoverageRedundancy(const TMyBaseStationList& list);
    TCoverageRedundancy(const TCoverageRedundancy&) = delete;
    TCoverageRedundancy& operator=(const TCoverageRedundancy&) = delete;

    // Brings the figures up to date with the stations' current regions (the
    // list computes them; this only combines). With includePreview the shown
    // combination also holds the list's preview station; withShares keeps the
    // per-station depths as well.
    void Update(bool includePreview, bool withShares);

    // The list's stations only (what the area figures measure).
    const TRedundancyCombination& Placed() const { return FPlaced; }
    // As painted: the placed stations and, when the last Update included it,
    // the preview in the last slot (its single coverage is built on the
    // first call after the preview moved).
    const TRedundancyCombination& Shown() const;
    bool ShownHasPreview() const { return FShowPreview; }
    // The shown single coverage within a rectangle (the view), without
    // building the whole region while only the preview moves.
    PixelRegion ShownSingleWithin(const QRect& rect) const;

    // With incremental off every Update combines all stations from scratch
    // (the reference the incremental figures are checked against).
    void SetIncremental(bool incremental);
    bool Incremental() const { return FIncremental; }

private:
    const PixelRegion& Region(std::size_t slot) const;
    void RefreshKeyAndBoxes();
    void Fold(TRedundancyCombination& out, int skip, bool withDepth) const;
    // The figures of base with the station in `slot` on top go to out (which
    // may be base itself), all but the two regions: the result is the set
    // of pixels that enter or leave single coverage.
    PixelRegion StackFigures(const TRedundancyCombination& base, std::size_t slot,
                             TRedundancyCombination& out) const;

    const TMyBaseStationList& FList;
    bool FIncremental = true;

    // Region revisions of the list's stations (then the preview's) and the
    // bounding box of each region, refreshed on every Update.
    std::vector<std::uint64_t> FKey;
    std::vector<std::uint64_t> FBoxKey;
    std::vector<QRect> FBoxes;

    TRedundancyCombination FPlaced;
    std::vector<std::uint64_t> FPlacedKey;
    bool FPlacedValid = false;
    // All placed stations but the one at FOthersIndex, valid for FOthersKey
    // (whose entry at that index is not compared).
    TRedundancyCombination FOthers;
    std::vector<std::uint64_t> FOthersKey;
    int FOthersIndex = -1;
    // FPlaced with the preview on top, valid for FShownKey (FPlacedKey and the
    // preview's revision); its single coverage is FPlaced's with FShownFlip
    // flipped, built into FShown.Single when first asked for.
    mutable TRedundancyCombination FShown;
    PixelRegion FShownFlip;
    mutable bool FShownSingleBuilt = false;
    // FPlaced's single coverage within the last rectangle asked for, valid
    // while FPlaced is the combination numbered FPlacedStamp.
    std::uint64_t FPlacedStamp = 0;
    mutable PixelRegion FPlacedWithin;
    mutable QRect FPlacedWithinRect;
    mutable std::uint64_t FPlacedWithinStamp = 0;
    std::vector<std::uint64_t> FShownKey;
    bool FShownValid = false;
    bool FShowPreview = false;
};
