#include "coverage/CoverageRedundancy.h"

#include "coverage/BaseStationList.h"

#include <algorithm>

namespace {

// levels[k]: the pixels of `region` covered by exactly k of `others`.
std::vector<PixelRegion> DepthLevels(const PixelRegion& region,
                                     const std::vector<const PixelRegion*>& others)
{
    std::vector<PixelRegion> levels(1, region);
    PixelRegion common;
    PixelRegion moved;
    for (const PixelRegion* other : others) {
        common = region;
        common &= *other;
        if (common.isEmpty())
            continue;
        // From the deepest level up, so that a pixel moves one level only.
        for (std::size_t k = levels.size(); k-- > 0;) {
            if (levels[k].isEmpty())
                continue;
            moved = levels[k];
            moved &= common;
            if (moved.isEmpty())
                continue;
            levels[k] -= moved;
            if (k + 1 == levels.size())
                levels.emplace_back();
            levels[k + 1] |= moved;
        }
    }
    return levels;
}

} // namespace

double TRedundancyCombination::ShareWeight(std::size_t slot) const
{
    if (!HasDepth || slot >= Depth.size())
        return 0;
    double weight = 0;
    const std::vector<std::int64_t>& depth = Depth[slot];
    for (std::size_t k = 0; k < depth.size(); ++k)
        weight += double(depth[k]) / double(k + 1);
    return weight;
}

TCoverageRedundancy::TCoverageRedundancy(const TMyBaseStationList& list) : FList(list) {}

void TCoverageRedundancy::SetIncremental(bool incremental)
{
    FIncremental = incremental;
}

const PixelRegion& TCoverageRedundancy::Region(std::size_t slot) const
{
    const auto count = static_cast<std::size_t>(FList.GetItemsCount());
    if (slot < count)
        return FList.GetItemAt(static_cast<int>(slot))->OuterRegion();
    return FList.PreviewStation()->OuterRegion();
}

void TCoverageRedundancy::RefreshKeyAndBoxes()
{
    const auto count = static_cast<std::size_t>(FList.GetItemsCount());
    FKey.resize(count + 1);
    for (std::size_t i = 0; i < count; ++i)
        FKey[i] = FList.GetItemAt(static_cast<int>(i))->RegionRevision();
    const TMyBaseStation* preview = FList.PreviewStation();
    FKey[count] = preview ? preview->RegionRevision() : 0;

    // Revisions are unique over all stations, so a box whose revision is
    // unchanged is that of the same region.
    FBoxKey.resize(count + 1, 0);
    FBoxes.resize(count + 1);
    for (std::size_t i = 0; i <= count; ++i) {
        if (FBoxKey[i] != FKey[i] || FKey[i] == 0) {
            FBoxes[i] = (i < count || preview) ? Region(i).boundingRect() : QRect();
            FBoxKey[i] = FKey[i];
        }
    }
}

void TCoverageRedundancy::Fold(TRedundancyCombination& out, int skip, bool withDepth) const
{
    const auto count = static_cast<std::size_t>(FList.GetItemsCount());
    out.Union.clear();
    out.Covered = 0;
    out.Single.clear();
    out.Member.assign(count + 1, 0);
    out.Exclusive.assign(count + 1, 0);
    out.HasDepth = withDepth;
    out.Depth.assign(withDepth ? count + 1 : 0, {});
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<int>(i) == skip)
            continue;
        out.Single ^= StackFigures(out, i, out);
        out.Union |= Region(i);
    }
}

PixelRegion TCoverageRedundancy::StackFigures(const TRedundancyCombination& base, std::size_t slot,
                                              TRedundancyCombination& out) const
{
    if (&out != &base) {
        out.Member = base.Member;
        out.Exclusive = base.Exclusive;
        out.Depth = base.Depth;
        out.HasDepth = base.HasDepth;
        out.Covered = base.Covered;
    }
    const PixelRegion& region = Region(slot);
    out.Member[slot] = 1;
    out.Exclusive[slot] = 0;
    if (out.HasDepth)
        out.Depth[slot].clear();
    if (region.isEmpty())
        return {};

    // The stations already in the combination whose regions may meet this one.
    std::vector<std::size_t> neighbours;
    const QRect box = FBoxes[slot];
    for (std::size_t m = 0; m < out.Member.size(); ++m)
        if (out.Member[m] && m != slot && FBoxes[m].intersects(box))
            neighbours.push_back(m);

    // Pixels of the region covered by nobody so far (they become single) and
    // by exactly one station so far (they stop being single).
    PixelRegion nobody;
    PixelRegion once;
    if (out.HasDepth) {
        std::vector<const PixelRegion*> others;
        others.reserve(neighbours.size());
        for (const std::size_t m : neighbours)
            others.push_back(&Region(m));
        std::vector<PixelRegion> levels = DepthLevels(region, others);
        std::vector<std::int64_t>& depth = out.Depth[slot];
        depth.resize(levels.size());
        for (std::size_t k = 0; k < levels.size(); ++k)
            depth[k] = levels[k].area();
        // A pixel the new station shares with k others was at depth k for
        // each of them and is now at depth k + 1.
        for (const std::size_t m : neighbours) {
            std::vector<std::int64_t>& theirs = out.Depth[m];
            for (std::size_t k = 1; k < levels.size(); ++k) {
                if (levels[k].isEmpty())
                    continue;
                const std::int64_t shared = Region(m).intersectedArea(levels[k]);
                if (shared == 0)
                    continue;
                if (theirs.size() <= k)
                    theirs.resize(k + 1, 0);
                theirs[k - 1] -= shared;
                theirs[k] += shared;
                if (k == 1)
                    out.Exclusive[m] -= shared;
            }
        }
        nobody.swap(levels[0]);
        if (levels.size() > 1)
            once.swap(levels[1]);
        out.Exclusive[slot] = depth[0];
    } else {
        nobody = region - base.Union;
        once = region & base.Single;
        out.Exclusive[slot] = nobody.area();
        if (!once.isEmpty())
            for (const std::size_t m : neighbours)
                out.Exclusive[m] -= Region(m).intersectedArea(once);
    }
    out.Covered += out.Exclusive[slot];
    // `once` lies in single coverage and `nobody` outside it: both flip.
    return nobody | once;
}

const TRedundancyCombination& TCoverageRedundancy::Shown() const
{
    if (!FShowPreview)
        return FPlaced;
    if (!FShownSingleBuilt) {
        FShown.Single = FPlaced.Single ^ FShownFlip;
        FShownSingleBuilt = true;
    }
    return FShown;
}

PixelRegion TCoverageRedundancy::ShownSingleWithin(const QRect& rect) const
{
    const PixelRegion window(rect);
    if (FPlacedWithinStamp != FPlacedStamp || FPlacedWithinRect != rect) {
        FPlacedWithin = FPlaced.Single & window;
        FPlacedWithinRect = rect;
        FPlacedWithinStamp = FPlacedStamp;
    }
    if (!FShowPreview)
        return FPlacedWithin;
    return FPlacedWithin ^ (FShownFlip & window);
}

void TCoverageRedundancy::Update(bool includePreview, bool withShares)
{
    RefreshKeyAndBoxes();
    const auto count = static_cast<std::size_t>(FList.GetItemsCount());
    const std::vector<std::uint64_t> placedKey(FKey.begin(),
                                               FKey.begin() + static_cast<std::ptrdiff_t>(count));
    const auto sameExcept = [&placedKey](const std::vector<std::uint64_t>& other, int skip) {
        if (other.size() != placedKey.size())
            return false;
        for (std::size_t i = 0; i < placedKey.size(); ++i)
            if (static_cast<int>(i) != skip && other[i] != placedKey[i])
                return false;
        return true;
    };

    if (!FIncremental || !FPlacedValid || FPlacedKey != placedKey ||
        (withShares && !FPlaced.HasDepth)) {
        int changed = -1;
        if (FIncremental && FOthersIndex >= 0 && sameExcept(FOthersKey, FOthersIndex) &&
            (FOthers.HasDepth || !withShares)) {
            changed = FOthersIndex;
        } else if (FIncremental && FPlacedValid && FPlacedKey.size() == placedKey.size()) {
            int differences = 0;
            for (std::size_t i = 0; i < placedKey.size(); ++i)
                if (FPlacedKey[i] != placedKey[i]) {
                    changed = static_cast<int>(i);
                    ++differences;
                }
            if (differences == 1) {
                Fold(FOthers, changed, withShares);
                FOthersKey = placedKey;
                FOthersIndex = changed;
            } else {
                changed = -1;
            }
        }
        if (changed >= 0) {
            const auto slot = static_cast<std::size_t>(changed);
            FPlaced.Single = FOthers.Single ^ StackFigures(FOthers, slot, FPlaced);
            FPlaced.Union = FOthers.Union | Region(slot);
        } else {
            Fold(FPlaced, -1, withShares);
            FOthersIndex = -1;
        }
        FPlacedKey = placedKey;
        FPlacedValid = true;
        ++FPlacedStamp;
        FShownValid = false;
    }

    FShowPreview = includePreview && FList.PreviewStation() != nullptr;
    if (FShowPreview &&
        (!FIncremental || !FShownValid || FShownKey != FKey || (withShares && !FShown.HasDepth))) {
        FShownFlip = StackFigures(FPlaced, count, FShown);
        FShown.Single.clear();
        FShown.Union.clear();
        FShownSingleBuilt = false;
        FShownKey = FKey;
        FShownValid = true;
    }
}
