#pragma once

// The coverage workload of the plan editor, shared by kesta-bench and by the
// test that checks that every method below gives the same pixel counts.
//
// A 4000 x 3000-pixel plan whose valid region is a rectangle minus 40
// rectangular obstacles; N coverage circles of ray 187. For each circle the
// covered region is valid ∩ circle; the circles are then folded in list order
// into the union (pixels under at least one circle) and the overlap (pixels
// under two or more): shared = covered ∩ union, overlap ∪= shared,
// union ∪= covered. Finally the union and the overlap are measured.
//
// QRegion and pixman get exactly the same circle pixels as PixelRegion (its
// ellipse rows, handed over as rectangles), so all methods must agree.

#include "plan/PixelRegion.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cstdint>
#include <random>
#include <vector>

#if __has_include(<pixman.h>)
#include <pixman.h>
#define KESTA_COVERAGE_PIXMAN 1
#endif

namespace coverage {

constexpr int kPlanWidth = 4000;
constexpr int kPlanHeight = 3000;
constexpr int kRay = 187;
constexpr int kObstacles = 40;
constexpr std::uint32_t kSeed = 20261215;

struct Counts
{
    std::int64_t unionArea = 0;
    std::int64_t overlapArea = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

struct Workload
{
    QRect plan;
    PixelRegion valid;
    std::vector<QRect> circleBoxes; // the box of each circle, ray kRay
    // The same circles as y-x banded rectangles, for QRegion and pixman.
    std::vector<std::vector<QRect>> circleRects;
};

inline int uniform(std::mt19937& rng, int lo, int hi) // [lo, hi)
{
    return lo + static_cast<int>(rng() % static_cast<std::uint32_t>(hi - lo));
}

inline Workload makeWorkload(int circles, std::uint32_t seed = kSeed)
{
    std::mt19937 rng(seed);
    Workload w;
    w.plan = QRect(0, 0, kPlanWidth, kPlanHeight);
    w.valid = PixelRegion::fromRect(100, 80, kPlanWidth - 100, kPlanHeight - 80);
    for (int i = 0; i < kObstacles; ++i) {
        const int x = uniform(rng, 0, kPlanWidth - 200);
        const int y = uniform(rng, 0, kPlanHeight - 200);
        w.valid -=
            PixelRegion::fromRect(x, y, x + uniform(rng, 20, 400), y + uniform(rng, 20, 300));
    }
    for (int i = 0; i < circles; ++i) {
        const int cx = uniform(rng, 0, kPlanWidth);
        const int cy = uniform(rng, 0, kPlanHeight);
        const QRect box(cx - kRay, cy - kRay, 2 * kRay, 2 * kRay);
        w.circleBoxes.push_back(box);
        w.circleRects.push_back(PixelRegion::fromEllipse(box).rects());
    }
    return w;
}

inline Counts coveragePixelRegion(const Workload& w, PixelRegion& unionRegion,
                                  PixelRegion& overlapRegion)
{
    unionRegion.clear();
    overlapRegion.clear();
    PixelRegion covered;
    PixelRegion shared;
    for (const QRect& box : w.circleBoxes) {
        covered = PixelRegion::fromEllipse(box);
        covered &= w.valid;
        shared = covered;
        shared &= unionRegion;
        overlapRegion |= shared;
        unionRegion |= covered;
    }
    return {unionRegion.area(), overlapRegion.area()};
}

inline QRegion toQRegion(const std::vector<QRect>& bandedRects)
{
    QRegion r;
    if (!bandedRects.empty())
        r.setRects(bandedRects.data(), static_cast<int>(bandedRects.size()));
    return r;
}

inline std::int64_t areaOf(const QRegion& r)
{
    std::int64_t total = 0;
    for (const QRect& rect : r)
        total += std::int64_t(rect.width()) * rect.height();
    return total;
}

inline Counts coverageQRegion(const Workload& w, const QRegion& valid, QRegion& unionRegion,
                              QRegion& overlapRegion)
{
    unionRegion = QRegion();
    overlapRegion = QRegion();
    for (const std::vector<QRect>& circle : w.circleRects) {
        const QRegion covered = valid.intersected(toQRegion(circle));
        overlapRegion += covered.intersected(unionRegion);
        unionRegion += covered;
    }
    return {areaOf(unionRegion), areaOf(overlapRegion)};
}

#ifdef KESTA_COVERAGE_PIXMAN
inline std::vector<pixman_box32_t> toBoxes(const std::vector<QRect>& rects)
{
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const QRect& r : rects)
        boxes.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return boxes;
}

inline std::int64_t areaOf(pixman_region32_t* r)
{
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(r, &n);
    std::int64_t total = 0;
    for (int i = 0; i < n; ++i)
        total += std::int64_t(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
    return total;
}

// Owns a pixman region for the lifetime of a scope.
struct PixmanRegion
{
    pixman_region32_t r;
    PixmanRegion() { pixman_region32_init(&r); }
    explicit PixmanRegion(const std::vector<pixman_box32_t>& boxes)
    {
        pixman_region32_init_rects(&r, boxes.data(), static_cast<int>(boxes.size()));
    }
    ~PixmanRegion() { pixman_region32_fini(&r); }
    PixmanRegion(const PixmanRegion&) = delete;
    PixmanRegion& operator=(const PixmanRegion&) = delete;
};

// circleBoxes: w.circleRects converted once with toBoxes().
inline Counts coveragePixman(const std::vector<std::vector<pixman_box32_t>>& circleBoxes,
                             pixman_region32_t* valid, pixman_region32_t* unionRegion,
                             pixman_region32_t* overlapRegion)
{
    pixman_region32_clear(unionRegion);
    pixman_region32_clear(overlapRegion);
    PixmanRegion covered;
    PixmanRegion shared;
    for (const std::vector<pixman_box32_t>& boxes : circleBoxes) {
        PixmanRegion circle(boxes);
        pixman_region32_intersect(&covered.r, valid, &circle.r);
        pixman_region32_intersect(&shared.r, &covered.r, unionRegion);
        pixman_region32_union(overlapRegion, overlapRegion, &shared.r);
        pixman_region32_union(unionRegion, unionRegion, &covered.r);
    }
    return {areaOf(unionRegion), areaOf(overlapRegion)};
}
#endif

// The measuring-bitmap way: background value 2, the region painted with value
// 1, then a histogram of the whole bitmap; the measure is n1 (plus half of
// n0 in the editor, but only the values 1 and 2 are ever painted).
inline std::int64_t measureBitmap(QImage& bitmap, const PixelRegion& region)
{
    bitmap.fill(2);
    {
        QPainter painter(&bitmap);
        region.fill(painter, QBrush(QColor(1, 1, 1)));
    }
    std::int64_t histogram[256] = {};
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x)
            ++histogram[row[x]];
    }
    return histogram[1];
}

inline Counts measureBitmap(QImage& bitmap, const PixelRegion& unionRegion,
                            const PixelRegion& overlapRegion)
{
    return {measureBitmap(bitmap, unionRegion), measureBitmap(bitmap, overlapRegion)};
}

inline Counts measureSpans(const QRect& plan, const PixelRegion& unionRegion,
                           const PixelRegion& overlapRegion)
{
    return {unionRegion.areaWithin(plan), overlapRegion.areaWithin(plan)};
}

inline QImage makeMeasuringBitmap(const QRect& plan)
{
    return QImage(plan.size(), QImage::Format_Grayscale8);
}

} // namespace coverage
