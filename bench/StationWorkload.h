#pragma once

// Base stations on the coverage workload plan (CoverageWorkload.h): one
// station at the centre of each workload circle, outer ray kRay, and a
// preview station that visits a fixed path of positions, as the plan editor
// does while the planner looks for a place for a new station. Shared by
// kesta-bench and by the test that checks the incremental combination against
// the full one.

#include "CoverageWorkload.h"

#include "coverage/BaseStationList.h"

#include <QPoint>

#include <memory>
#include <random>
#include <vector>

namespace coverage {

constexpr int kInnerRay = 144;

struct StationWorkload
{
    Workload plan;
    std::unique_ptr<TMyBaseStationList> list;
    std::unique_ptr<TMyBaseStation> preview;
    std::vector<QPoint> previewPath; // client = plan pixels (no scrolling)
};

inline std::unique_ptr<StationWorkload> makeStationWorkload(int stations, int previewMoves,
                                                            bool incremental)
{
    auto w = std::make_unique<StationWorkload>();
    w->plan = makeWorkload(stations);
    w->list = std::make_unique<TMyBaseStationList>();
    w->list->SetIncremental(incremental);
    for (const QRect& box : w->plan.circleBoxes) {
        const QPoint centre = box.topLeft() + QPoint(kRay, kRay);
        TMyBaseStation* s = w->list->add(centre.x(), centre.y(), kInnerRay, kRay, nullptr);
        s->SetValidRegions(&w->plan.valid, &w->plan.valid);
    }
    w->list->InvalidateAllIntersecRegions();
    w->preview = std::make_unique<TMyBaseStation>(-1, -2000, -2000, kInnerRay, kRay, nullptr);
    w->preview->SetValidRegions(&w->plan.valid, &w->plan.valid);
    w->list->SetPreviewStation(w->preview.get());
    std::mt19937 rng(kSeed + 1);
    for (int i = 0; i < previewMoves; ++i)
        w->previewPath.emplace_back(uniform(rng, 0, kPlanWidth), uniform(rng, 0, kPlanHeight));
    w->list->ComputeAllCoveredAreas(true);
    return w;
}

// One mouse move of the preview station: move it, recompute the combination.
inline void movePreview(StationWorkload& w, const QPoint& to)
{
    w.preview->MoveTo(to.x(), to.y());
    w.list->ComputeAllCoveredAreas(true);
}

} // namespace coverage
