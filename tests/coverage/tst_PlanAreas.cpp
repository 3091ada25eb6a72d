// Area measurement of the plan model. The figures count region spans clipped
// to the plan rectangle; the oracle here is the bitmap method they replace:
// an 8-bit bitmap of the plan size filled with 2, the regions painted with 1,
// a histogram of the 256 values and the measure n1 + round(n0 / 2) (n1 + n0
// for the inner area).

#include "PlanFixture.h"

#include "coverage/PlanModel.h"
#include "plan/Rounding.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <array>

using namespace planfixture;

namespace {

// Counts covered pixels one by one. The image starts at 2 and painting sets 1, so a pixel painted
// by several stations still counts once and the result is the area of their union.
class MeasureBitmap
{
public:
    explicit MeasureBitmap(QRect rect) : FImage(rect.size(), QImage::Format_Indexed8)
    {
        // An indexed image needs a colour table; 256 entries make every possible byte a valid
        // index. The fill value below is such an index, not a colour.
        FImage.setColorCount(256);
        FImage.fill(2);
    }

    void Paint(const PixelRegion& region)
    {
        // Only the size of the measured rectangle is kept, and region coordinates are used
        // directly as pixel positions counted from (0, 0).
        const QRect bounds(QPoint(0, 0), FImage.size());
        region.forEachRect([&](const QRect& r) {
            // Clipping keeps the raw writes below inside the image. An empty intersection has its
            // bottom above its top, so the loops don't run. QRect's bottom and right are
            // inclusive, hence the <= comparisons.
            const QRect c = r.intersected(bounds);
            for (int y = c.top(); y <= c.bottom(); ++y) {
                uchar* line = FImage.scanLine(y);
                for (int x = c.left(); x <= c.right(); ++x)
                    line[x] = 1;
            }
        });
    }

    std::array<qint64, 256> Histogram() const
    {
        std::array<qint64, 256> n{};
        for (int y = 0; y < FImage.height(); ++y) {
            const uchar* line = FImage.constScanLine(y);
            for (int x = 0; x < FImage.width(); ++x)
                ++n[line[x]];
        }
        return n;
    }

    qint64 Measure(bool inner) const
    {
        const auto n = Histogram();
        // Only 1 and 2 are ever written to the image, so n[0] is 0 and both branches give the
        // number of painted pixels.
        return inner ? n[1] + n[0] : n[1] + Round(n[0] / 2.0);
    }

private:
    QImage FImage;
};

// Areas in grid cells, not pixels. The zero defaults are the expected answer for a plan without a
// perimeter.
struct Oracle
{
    double plan = 0, inner = 0, outer = 0, overlap = 0;
};

// Recomputes the four areas from the model's current regions. The regions themselves are taken as
// they are, so this checks how they are measured, not how they are built; call it after the model
// has been refreshed.
Oracle BitmapAreas(TPlanModel& model)
{
    Oracle o;
    const TPlantGrid& grid = model.PlantGrid();
    if (!grid.Perimeter().Region())
        return o;
    const QRect rect = model.MeasureRect();
    // Pixels per cell: a side of 20 gives 400, so 40000 painted pixels are 100 cells.
    const double cell = double(model.GetPxSide()) * model.GetPxSide();

    PixelRegion plan = *grid.Perimeter().Region();
    // Obstacles are cut out whatever their reduce value. An entry without a region is skipped, as
    // there is nothing to subtract.
    for (int i = 0; i < grid.Bonds().GetCount(); ++i)
        if (grid.Bonds().GetItems(i)->Region())
            plan = plan.subtracted(*grid.Bonds().GetItems(i)->Region());
    MeasureBitmap planBitmap(rect);
    planBitmap.Paint(plan);
    o.plan = planBitmap.Measure(false) / cell;

    const TMyBaseStationList& list = model.BaseStations();
    MeasureBitmap inner(rect);
    MeasureBitmap outer(rect);
    PixelRegion seen;
    PixelRegion overlap;
    for (int i = 0; i < list.GetItemsCount(); ++i) {
        const TMyBaseStation& s = *list.GetItemAt(i);
        inner.Paint(s.InnerRegion());
        outer.Paint(s.OuterRegion());
        // Must come before the station joins the seen area, or each station would overlap itself.
        // Collecting the overlap as a region counts a spot covered by three stations once, not
        // twice.
        overlap = overlap.united(s.OuterRegion().intersected(seen));
        seen = seen.united(s.OuterRegion());
    }
    MeasureBitmap overlapBitmap(rect);
    overlapBitmap.Paint(overlap);
    o.inner = inner.Measure(true) / cell;
    o.outer = outer.Measure(false) / cell;
    o.overlap = overlapBitmap.Measure(false) / cell;
    return o;
}

} // namespace

class tst_PlanAreas : public QObject
{
    Q_OBJECT

private slots:
    void squarePerimeter_data();
    void squarePerimeter();
    void noPerimeter();
    void oneAndTwoStations();
    void stationBeyondPerimeter();
    void stationInsideObstacle();
    void getArea_data();
    void getArea();
    void randomPlansMatchBitmap();
};

void tst_PlanAreas::squarePerimeter_data()
{
    // The square has 10 x 10 cells and the obstacle removes 2 x 2, leaving 96 with either reduce
    // value: reduce does not affect the plan area.
    QTest::addColumn<bool>("obstacle");
    QTest::addColumn<int>("reduce");
    QTest::addColumn<double>("cells");
    QTest::newRow("10 x 10 square") << false << 100 << 100.0;
    QTest::newRow("with 2 x 2 obstacle, reduce 100") << true << 100 << 96.0;
    QTest::newRow("with 2 x 2 obstacle, reduce 0") << true << 0 << 96.0;
}

void tst_PlanAreas::squarePerimeter()
{
    QFETCH(bool, obstacle);
    QFETCH(int, reduce);
    QFETCH(double, cells);
    TPlanModel model;
    SetUp(model);
    Perimeter(model, 2, 2, 12, 12);
    QCOMPARE(model.PlantGrid().Perimeter().Region()->area(), qint64(200 * 200));
    if (obstacle) {
        Obstacle(model, 5, 5, 7, 7);
        model.PlantGrid().Bonds().GetItems(0)->SetReduce(reduce);
        // The valid regions are rebuilt here because the reduce value was changed after the
        // obstacle was drawn.
        model.UpdateValidRegion();
    }
    QCOMPARE(model.GetPixelArea(), cells);
    QCOMPARE(model.GetPerimetersCount(), 1);
    // The obstacle always leaves the valid region; only a non-zero reduce
    // leaves the centre region.
    if (obstacle) {
        // Cell corner (6, 6) is pixel (120, 120), the middle of the obstacle, which spans pixels
        // 100 to 140.
        QVERIFY(!model.ValidRegion().contains(6 * 20, 6 * 20));
        QCOMPARE(model.ValidCentreRegion().contains(6 * 20, 6 * 20), reduce == 0);
    }
}

void tst_PlanAreas::noPerimeter()
{
    TPlanModel model;
    SetUp(model);
    // Two points left open do not form a perimeter, so the plan area and the three coverage
    // figures must be 0. The -1 starting values show that they are really written.
    Outline(model, dmGrid, {{2, 2}, {12, 2}}, false);
    QCOMPARE(model.GetPixelArea(), 0.0);
    double inner = -1, outer = -1, overlap = -1;
    QVERIFY(model.CoveredPixelArea(inner, outer, overlap));
    QCOMPARE(inner, 0.0);
    QCOMPARE(outer, 0.0);
    QCOMPARE(overlap, 0.0);
}

void tst_PlanAreas::oneAndTwoStations()
{
    TPlanModel model;
    SetUp(model);
    // Spans pixels 20 to 760 by 20 to 560, so the circle around (300, 300), 200 to 400 both ways,
    // is not clipped.
    Perimeter(model, 1, 1, 38, 28);
    model.SetDefaultRays(60, 100);
    PlaceStation(model, QPoint(300, 300));
    const double cell = 400.0;
    // The expected size is the pixel count of the same kind of ellipse region, not pi times the
    // squared radius, which would differ at the stepped edge.
    const double circle = double(PixelRegion::fromEllipse(200, 200, 400, 400).area()) / cell;
    const double disc = double(PixelRegion::fromEllipse(240, 240, 360, 360).area()) / cell;
    double inner = 0, outer = 0, overlap = 0;
    QVERIFY(model.CoveredPixelArea(inner, outer, overlap));
    QCOMPARE(outer, circle);
    QCOMPARE(inner, disc);
    QCOMPARE(overlap, 0.0);

    // A second station with the same circle at the same point: the overlap
    // is the whole outer area. (Placed through the list: the mouse would
    // select the first station's icon instead.)
    TMyBaseStation* twin = model.BaseStations().add(300, 300, 60, 100, &model);
    // A station added straight to the list has to be set up with this call, which is made before
    // its coverage is measured.
    model.InitBaseStationEventsAndNeighborhood(*twin);
    QVERIFY(model.CoveredPixelArea(inner, outer, overlap));
    QCOMPARE(outer, circle);
    QCOMPARE(overlap, circle);
}

void tst_PlanAreas::stationBeyondPerimeter()
{
    TPlanModel model;
    SetUp(model);
    Perimeter(model, 10, 10, 20, 20);
    model.SetDefaultRays(60, 100);
    PlaceStation(model, QPoint(210, 300)); // 10 pixels inside the left edge
    double inner = 0, outer = 0, overlap = 0;
    QVERIFY(model.CoveredPixelArea(inner, outer, overlap));
    // The circle spans 110 to 310 across, but the perimeter starts at pixel 200, so its left part
    // is cut off.
    const PixelRegion expected = PixelRegion::fromEllipse(110, 200, 310, 400)
                                     .intersected(PixelRegion::fromRect(200, 200, 400, 400));
    QCOMPARE(outer, double(expected.area()) / 400.0);

    PlaceStation(model, QPoint(100, 100)); // centre outside: covers nothing
    double outer2 = 0;
    QVERIFY(model.CoveredPixelArea(inner, outer2, overlap));
    // The second circle has its centre outside the perimeter, so the total stays as it was and the
    // station's own region is empty.
    QCOMPARE(outer2, outer);
    QVERIFY(model.BaseStations().GetItemAt(1)->OuterRegion().isEmpty());
}

void tst_PlanAreas::stationInsideObstacle()
{
    TPlanModel model;
    SetUp(model);
    Perimeter(model, 1, 1, 30, 25);
    Obstacle(model, 10, 10, 14, 14);
    model.SetDefaultRays(60, 100);
    PlaceStation(model, QPoint(240, 240));
    // This reference is read again after the refresh below, so the station has to be updated in
    // place, not replaced.
    const TMyBaseStation& s = *model.BaseStations().GetItemAt(0);
    // The obstacle spans pixels 200 to 280 and the station stands in its middle. With the reduce
    // value it was drawn with, such a station covers nothing.
    QVERIFY(s.OuterRegion().isEmpty());

    model.PlantGrid().Bonds().GetItems(0)->SetReduce(0);
    model.UpdateValidRegion();
    model.Refresh();
    QVERIFY(!s.OuterRegion().isEmpty());
    // With reduce 0 the station covers again, but the obstacle itself stays uncovered. The point
    // (240, 290) is 10 pixels below the obstacle and 50 from the centre, within the ray of 100.
    QVERIFY(!s.OuterRegion().contains(240, 240));
    QVERIFY(s.OuterRegion().contains(240, 290));
}

void tst_PlanAreas::getArea_data()
{
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<double>("area");
    // The triangle has legs of 4 and 3, so its area is 4 * 3 / 2 = 6. The sign gives the direction
    // of drawing: positive for clockwise on a screen whose y axis points down.
    QTest::newRow("(0,0) (4,0) (4,3)") << true << 6.0;
    QTest::newRow("(0,0) (4,3) (4,0)") << false << -6.0;
}

void tst_PlanAreas::getArea()
{
    QFETCH(bool, clockwise);
    QFETCH(double, area);
    TPlanModel model;
    SetUp(model);
    double result = 99;
    // Before anything is drawn the call may either fail or succeed with 0; both are accepted.
    QVERIFY(!model.GetArea(result) || result == 0);
    if (clockwise)
        Outline(model, dmGrid, {{0, 0}, {4, 0}, {4, 3}}, true);
    else
        Outline(model, dmGrid, {{0, 0}, {4, 3}, {4, 0}}, true);
    QVERIFY(model.GetArea(result));
    QCOMPARE(result, area);
}

void tst_PlanAreas::randomPlansMatchBitmap()
{
    // The fixed seed makes every run test the same plans, so a failure can be repeated.
    QRandomGenerator random(20261215);
    int covered = 0;
    for (int plan = 0; plan < 12; ++plan) {
        TPlanModel model;
        SetUp(model, QSize(900, 700));
        // A random star-shaped perimeter around the centre of the grid.
        std::vector<QPoint> cells;
        const int n = 3 + int(random.bounded(6));
        for (int i = 0; i < n; ++i) {
            // With at most 8 vertices the step is at least 2 * pi / 8, about 0.785, which is more
            // than the random shift of up to 0.5. The angles therefore keep rising, and the
            // outline runs round the centre in order.
            const double angle = 2 * M_PI * i / n + random.bounded(0.5);
            const double r = 6 + random.bounded(12.0);
            cells.emplace_back(22 + RoundToInt(r * std::cos(angle)),
                               17 + RoundToInt(r * std::sin(angle)));
        }
        Outline(model, dmGrid, cells, true);
        if (model.GetPerimetersCount() == 0)
            continue;
        for (int b = 0, count = int(random.bounded(4)); b < count; ++b) {
            const int c = 10 + int(random.bounded(24));
            const int r = 8 + int(random.bounded(18));
            Obstacle(model, c, r, c + 1 + int(random.bounded(4)), r + 1 + int(random.bounded(3)));
            // About half of the obstacles get reduce 0. The one just drawn is reached as count -
            // 2, one before the last index.
            if (random.bounded(2))
                model.PlantGrid().Bonds().GetItems(model.GetBondsCount() - 2)->SetReduce(0);
        }
        model.UpdateValidRegion();
        // The two rays are drawn independently, 20 to 139 and 40 to 239, so the inner one may be
        // passed in larger than the outer.
        model.SetDefaultRays(20 + int(random.bounded(120)), 40 + int(random.bounded(200)));
        for (int s = 0, count = 1 + int(random.bounded(6)); s < count; ++s)
            PlaceStation(model,
                         QPoint(60 + int(random.bounded(780)), 60 + int(random.bounded(580))));
        // A small client area: the plan rectangle is the scroll extent.
        model.SetClientSize(QSize(200, 150));
        model.Refresh();

        const Oracle oracle = BitmapAreas(model);
        QCOMPARE(model.GetPixelArea(), oracle.plan);
        double inner = 0, outer = 0, overlap = 0;
        QVERIFY(model.CoveredPixelArea(inner, outer, overlap));
        QCOMPARE(inner, oracle.inner);
        QCOMPARE(outer, oracle.outer);
        QCOMPARE(overlap, oracle.overlap);
        // Adds 1 for a plan with some outer coverage, otherwise 0.
        covered += outer > 0;
    }
    // At least half of the 12 plans must have coverage, so the test can't pass by comparing zeros
    // or by skipping outlines that gave no perimeter.
    QVERIFY(covered >= 6);
}

QTEST_GUILESS_MAIN(tst_PlanAreas)
#include "tst_PlanAreas.moc"
