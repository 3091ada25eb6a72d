// Coverage redundancy and station load on small plans drawn with the mouse,
// against a per-pixel count written here: for every pixel of the plan, the
// number k of stations whose outer region holds it.

#include "PlanFixture.h"

#include "coverage/CoverageRedundancy.h"
#include "coverage/PlanModel.h"
#include "coverage/StationLoad.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <numeric>

using namespace planfixture;

namespace {

// What the pixel walk finds.
struct BruteForce
{
    // Pixels held by exactly one station.
    std::int64_t single = 0;
    // Pixels held by at least one station; each counts once, however many hold it.
    std::int64_t covered = 0;
    // For each station, the pixels that it alone holds. Together they add up to the single count.
    std::vector<std::int64_t> exclusive;
    std::vector<double> weight; // sum of 1 / k over the station's pixels
};

// Visits each pixel of the measuring rectangle and asks every region about it. This is slow but
// shares no region arithmetic with the code under test. Results are indexed like the regions
// passed in, so entry i belongs to station i.
BruteForce CountPixels(const TPlanModel& model, const std::vector<const PixelRegion*>& regions)
{
    BruteForce b;
    b.exclusive.assign(regions.size(), 0);
    b.weight.assign(regions.size(), 0);
    const QRect rect = model.MeasureRect();
    std::vector<std::size_t> holders;
    // QRect's bottom and right are the last row and column inside, so both loops include them.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            holders.clear();
            for (std::size_t i = 0; i < regions.size(); ++i)
                if (regions[i]->contains(x, y))
                    holders.push_back(i);
            // Skipping pixels nobody holds keeps them out of the covered count.
            if (holders.empty())
                continue;
            ++b.covered;
            if (holders.size() == 1) {
                ++b.single;
                ++b.exclusive[holders.front()];
            }
            // A pixel shared by three stations gives each of them 1/3, so every covered pixel adds
            // 1 in total and the weights together equal the covered count, apart from rounding.
            for (const std::size_t i : holders)
                b.weight[i] += 1.0 / double(holders.size());
        }
    }
    return b;
}

// Collects the regions in list order. The addresses point into the model's stations, so use them
// before a station is deleted, and compute the model first.
std::vector<const PixelRegion*> OuterRegions(const TPlanModel& model)
{
    std::vector<const PixelRegion*> regions;
    const TMyBaseStationList& list = model.BaseStations();
    for (int i = 0; i < list.GetItemsCount(); ++i)
        regions.push_back(&list.GetItemAt(i)->OuterRegion());
    return regions;
}

// A 30 x 20-cell hall (600 x 400 pixels) with rays 60 / 100.
void Hall(TPlanModel& model)
{
    // The rays are set here because they are the defaults for stations placed afterwards; each
    // plan therefore calls this before it places any.
    SetUp(model);
    Perimeter(model, 0, 0, 30, 20);
    model.SetDefaultRays(60, 100);
}

// A station at a plan pixel even where one stands already (a click there
// would select that one): placed beside it, then moved.
void PlaceOnTop(TPlanModel& model, QPoint plan)
{
    // The first click lands 60 pixels to the right and below, clear of the station already
    // standing at the target.
    PlaceStation(model, plan + QPoint(60, 60));
    TMyBaseStationList& list = model.BaseStations();
    // The new station is the last in the list. MoveTo expects a position without the scroll, so
    // the scroll offsets are taken off the plan point.
    list.GetItemAt(list.GetItemsCount() - 1)
        ->MoveTo(plan.x() - model.hpos(), plan.y() - model.vpos());
    // The move happened behind the model's back, so coverage has to be computed again.
    model.ComputeAndInvalidate(false);
}

// A named plan and the function that draws it into a new model. The name also labels the data row.
struct PlanCase
{
    const char* name;
    std::function<void(TPlanModel&)> build;
};

// The list is built on the first call and then kept. Rows refer to plans by index, and two tests
// pick plans 1 and 2 directly, so a new plan belongs at the end.
const std::vector<PlanCase>& Plans()
{
    static const std::vector<PlanCase> plans = {
        {"two overlapping",
         [](TPlanModel& m) {
             Hall(m);
             // The centres are about 130 pixels apart with outer rays of 100, so the plan has both
             // shared and exclusive pixels.
             PlaceStation(m, {200, 200});
             PlaceStation(m, {330, 210});
         }},
        {"three with an obstacle",
         [](TPlanModel& m) {
             Hall(m);
             // Given in cells of 20 pixels: 12 to 16 across and 6 to 14 down, which is 240 to 320
             // by 120 to 280 in pixels.
             Obstacle(m, 12, 6, 16, 14);
             PlaceStation(m, {180, 200});
             PlaceStation(m, {380, 180});
             PlaceStation(m, {290, 300});
         }},
        {"one in an obstacle",
         [](TPlanModel& m) {
             Hall(m);
             Obstacle(m, 12, 6, 16, 14);
             PlaceStation(m, {290, 200}); // inside the obstacle: covers nothing
             PlaceStation(m, {180, 200});
             PlaceStation(m, {420, 220});
         }},
        {"identical stations",
         [](TPlanModel& m) {
             Hall(m);
             PlaceStation(m, {250, 200});
             // Two stations with the same circle have no exclusive pixels. The third, 170 pixels
             // away, overlaps both, so some pixels are held three times.
             PlaceOnTop(m, {250, 200});
             PlaceStation(m, {420, 200});
         }},
        {"deformed ellipses",
         [](TPlanModel& m) {
             Hall(m);
             PlaceStation(m, {200, 200});
             PlaceStation(m, {300, 180});
             PlaceStation(m, {330, 260});
             TMyBaseStationList& list = m.BaseStations();
             list.GetItemAt(0)->SetDeformationFactors(40, 100, 100, 70);
             list.GetItemAt(1)->SetDeformationFactors(100, 30, 90, 100);
             list.GetItemAt(2)->SetDeformationFactors(100, 100, 35, 50);
             // The factors are changed on stations that were already computed, so their regions
             // must be marked stale before the model computes again.
             list.InvalidateAllIntersecRegions();
             m.ComputeAndInvalidate(false);
         }},
        {"beyond the perimeter",
         [](TPlanModel& m) {
             Hall(m);
             PlaceStation(m, {40, 40});   // cut by the perimeter's corner
             PlaceStation(m, {700, 200}); // outside: covers nothing
             PlaceStation(m, {100, 90});
         }},
        {"no station", [](TPlanModel& m) { Hall(m); }},
    };
    return plans;
}

void AddPlanRows()
{
    QTest::addColumn<int>("plan");
    for (std::size_t i = 0; i < Plans().size(); ++i)
        QTest::newRow(Plans()[i].name) << int(i);
}

// A constant table lookup: every capacity is `mu` readings per minute.
TPerformanceLookup ConstantTable(double mu)
{
    // With the same capacity for all arguments, results depend on the devices and readings alone.
    // The value is captured by copy, so the table may outlive the call that made it.
    return [mu](int, int, int) { return mu; };
}

} // namespace

class TestCoverageRedundancy : public QObject
{
    Q_OBJECT

private slots:
    void figuresEqualThePixelCount_data() { AddPlanRows(); }
    void figuresEqualThePixelCount()
    {
        QFETCH(int, plan);
        TPlanModel model;
        Plans()[std::size_t(plan)].build(model);
        const BruteForce expected = CountPixels(model, OuterRegions(model));

        TCoverageRedundancy redundancy(model.BaseStations());
        // The first argument includes the preview and the second asks for the share weights as
        // well.
        redundancy.Update(false, true);
        const TRedundancyCombination& c = redundancy.Placed();
        QCOMPARE(c.Single.areaWithin(model.MeasureRect()), expected.single);
        QCOMPARE(c.Union.area(), expected.covered);
        QCOMPARE(c.Covered, expected.covered);
        const int count = model.BaseStations().GetItemsCount();
        for (int i = 0; i < count; ++i) {
            QCOMPARE(c.Exclusive[std::size_t(i)], expected.exclusive[std::size_t(i)]);
            // The pixel walk adds up fractions such as 1/3 in floating point, so the weights are
            // compared with a small tolerance while the pixel counts above must match exactly.
            QVERIFY2(qAbs(c.ShareWeight(std::size_t(i)) - expected.weight[std::size_t(i)]) < 1e-6,
                     qPrintable(QString::number(i)));
        }

        // Without depths the exclusive areas and single coverage are the same.
        TCoverageRedundancy quick(model.BaseStations());
        quick.Update(false, false);
        QCOMPARE(quick.Placed().Single, c.Single);
        QCOMPARE(quick.Placed().Exclusive, c.Exclusive);

        // Single coverage is the outer area less the overlap, which the
        // classic measurement finds on its own.
        double inner = 0, outer = 0, overlap = 0;
        QVERIFY(model.CoveredPixelArea(inner, outer, overlap));
        // CoveredPixelArea measures in cells and the redundancy in pixels. With cells of 20
        // pixels, one cell is 400 pixels, so 2.5 cells would be 1000.
        const double cell = double(model.GetPxSide()) * model.GetPxSide();
        // Empty inputs and an empty table are enough here, because only the coverage figures are
        // checked.
        const TCoverageLoad load = MeasureCoverageLoad(model, {}, {});
        QCOMPARE(load.SingleCells, outer - overlap);
        QCOMPARE(load.SinglePixels, qRound64((outer - overlap) * cell));
    }

    void sharesAddUpAndDevicesToTheCount_data() { AddPlanRows(); }
    void sharesAddUpAndDevicesToTheCount()
    {
        QFETCH(int, plan);
        TPlanModel model;
        Plans()[std::size_t(plan)].build(model);
        // The counts include none, fewer than some plans have stations, the model's limit of 2000
        // and a value above it.
        for (const int devices : {0, 1, 7, 100, 2000, 2500}) {
            TStationLoadInputs inputs;
            inputs.DeviceCount = devices;
            const TCoverageLoad load = MeasureCoverageLoad(model, inputs, ConstantTable(50));
            double shares = 0;
            int apportioned = 0;
            bool covered = false;
            for (const TStationLoad& s : load.Stations) {
                QVERIFY(s.Share >= 0 && s.Share <= 1);
                shares += s.Share;
                apportioned += s.Devices;
                // Notes whether any station covers something, which decides between the two
                // outcomes checked after the loop.
                covered = covered || s.ExclusivePixels > 0 || s.Share > 0;
                if (s.Share == 0)
                    QCOMPARE(s.Devices, 0);
                // One base station serving its devices: no reaction without
                // devices, and none beyond the model's 2000 devices.
                QCOMPARE(s.ThroughputOk.has_value(), s.Devices > 0 && s.Devices <= 2000);
            }
            if (covered) {
                // Shares are fractions and may miss 1 by rounding, but the devices must add up
                // exactly. This also holds for 2500: the limit applies to each station, so two
                // stations with 1250 each would both get a verdict.
                QVERIFY(qAbs(shares - 1.0) < 1e-12);
                QCOMPARE(apportioned, devices);
            } else {
                // With nothing covered there is no basis for dividing the devices, so they all
                // stay unassigned.
                QCOMPARE(shares, 0.0);
                QCOMPARE(apportioned, 0);
            }
        }
    }

    void stationInAnObstacleHasNothing()
    {
        TPlanModel model;
        Plans()[2].build(model);
        TStationLoadInputs inputs;
        inputs.DeviceCount = 40;
        const TCoverageLoad load = MeasureCoverageLoad(model, inputs, ConstantTable(50));
        QCOMPARE(load.Stations.size(), std::size_t(3));
        // The station in the obstacle was placed first in this plan, so it is entry 0.
        const TStationLoad& inside = load.Stations[0];
        QCOMPARE(inside.ID, model.BaseStations().GetItemAt(0)->ID);
        QCOMPARE(inside.ExclusivePixels, std::int64_t(0));
        QCOMPARE(inside.Share, 0.0);
        QCOMPARE(inside.Devices, 0);
        // The results are absent rather than zero, since a station without devices has nothing to
        // evaluate.
        QVERIFY(!inside.ReactionTime);
        QVERIFY(!inside.ThroughputOk);
        // The station without coverage takes no devices away: all 40 go to the other two.
        QCOMPARE(load.Stations[1].Devices + load.Stations[2].Devices, 40);
    }

    void identicalStationsShareAlikeAndTiesGoFirst()
    {
        TPlanModel model;
        Hall(model);
        PlaceStation(model, {250, 200});
        PlaceOnTop(model, {250, 200});
        TStationLoadInputs inputs;
        inputs.DeviceCount = 7;
        const TCoverageLoad load = MeasureCoverageLoad(model, inputs, ConstantTable(50));
        // Every covered pixel is held by both stations, so none counts as single.
        QCOMPARE(load.SinglePixels, std::int64_t(0));
        QCOMPARE(load.Stations[0].Share, 0.5);
        QCOMPARE(load.Stations[1].Share, 0.5);
        QCOMPARE(load.Stations[0].ExclusivePixels, std::int64_t(0));
        // Each station is due 3.5 of the 7 devices. Both get 3, and the one left over goes to the
        // first because the remainders are equal.
        QCOMPARE(load.Stations[0].Devices, 4);
        QCOMPARE(load.Stations[1].Devices, 3);
    }

    void apportionByLargestRemainder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<std::vector<double>>("shares");
        QTest::addColumn<std::vector<int>>("devices");
        QTest::newRow("exact") << 10 << std::vector<double>{0.5, 0.3, 0.2}
                               << std::vector<int>{5, 3, 2};
        // The stations are due 4.6, 3.4 and 2 devices. Whole parts give 4, 3 and 2, and the device
        // left over goes to the largest remainder, 0.6.
        QTest::newRow("largest remainder")
            << 10 << std::vector<double>{0.46, 0.34, 0.2} << std::vector<int>{5, 3, 2};
        // 1.35, 1.05 and 0.6 give 1, 1 and 0 at first; the remainder of 0.6 then wins the last
        // device for the smallest share.
        QTest::newRow("remainders decide")
            << 3 << std::vector<double>{0.45, 0.35, 0.2} << std::vector<int>{1, 1, 1};
        // The amounts due are 0.25, 0.5 and 0.25, so the single device goes to the middle station,
        // which has the largest remainder.
        QTest::newRow("tie to the first")
            << 1 << std::vector<double>{0.25, 0.5, 0.25} << std::vector<int>{0, 1, 0};
        // Each is due 2/3 of a device. The two devices go to the first two stations in list order.
        QTest::newRow("tie among equals")
            << 2 << std::vector<double>{1. / 3, 1. / 3, 1. / 3} << std::vector<int>{1, 1, 0};
        // 1.5, 0 and 1.5 leave one device over, and the tie goes to the first station. The station
        // with no share stays at 0.
        QTest::newRow("zero share gets none")
            << 3 << std::vector<double>{0.5, 0, 0.5} << std::vector<int>{2, 0, 1};
        QTest::newRow("no devices") << 0 << std::vector<double>{0.5, 0.5} << std::vector<int>{0, 0};
        QTest::newRow("nothing covered")
            << 5 << std::vector<double>{0, 0} << std::vector<int>{0, 0};
        // The shares add up to slightly more than 1. The amounts due are 0.6, 1.2 and just over
        // 4.2; whole parts give 0, 1 and 4, and the last device goes to the 0.6.
        QTest::newRow("shares a step off one")
            << 6 << std::vector<double>{0.1, 0.2, 0.7000000001} << std::vector<int>{1, 1, 4};
    }
    void apportionByLargestRemainder()
    {
        QFETCH(int, count);
        QFETCH(std::vector<double>, shares);
        QFETCH(std::vector<int>, devices);
        QCOMPARE(ApportionDevices(count, shares), devices);
    }

    void stationLoadFollowsThePerformanceModel()
    {
        TStationLoad station;
        TStationLoadInputs inputs;
        // Readings are counted per device: two devices with 60 an hour make 2 a minute, far below
        // the capacity of 50.
        inputs.ReadingsPerHour = 60;
        // The model's own example: two devices on one base station, Mu 50.
        station.Devices = 2;
        EvaluateStationLoad(station, inputs, ConstantTable(50));
        QVERIFY(station.ReactionTime);
        QVERIFY(qAbs(*station.ReactionTime - 1.368008) < 1e-5);
        QCOMPARE(station.ThroughputOk, std::optional<bool>(true));
        // More readings than the station serves: throughput not OK, no time.
        inputs.ReadingsPerHour = 1000;
        // Ten devices with 1000 readings an hour make about 167 a minute against a capacity of 50,
        // so the station cannot keep up.
        station.Devices = 10;
        EvaluateStationLoad(station, inputs, ConstantTable(50));
        QCOMPARE(station.ThroughputOk, std::optional<bool>(false));
        QVERIFY(!station.ReactionTime);
        // No devices, too many devices, no table: nothing.
        for (const int devices : {0, 2001}) {
            // The same station is evaluated again and still holds the verdict from the call
            // before, so the evaluation must clear old results. The checks below test whether the
            // optionals are empty, not whether the verdict is false.
            station.Devices = devices;
            EvaluateStationLoad(station, inputs, ConstantTable(50));
            QVERIFY(!station.ThroughputOk && !station.ReactionTime);
        }
        station.Devices = 5;
        // An empty function stands for having no table.
        EvaluateStationLoad(station, inputs, {});
        QVERIFY(!station.ThroughputOk && !station.ReactionTime);
    }

    void worstReactionAndFlags()
    {
        TCoverageLoad load;
        load.Stations.resize(3);
        // Stations without a reaction time give no worst one.
        QVERIFY(!WorstReactionTime(load));
        load.Stations[0].ReactionTime = 1.2;
        QVERIFY(!WorstReactionTime(load)); // one station has no worst
        load.Stations[1].ReactionTime = 1.2;
        QVERIFY(!WorstReactionTime(load)); // nor have equal ones
        // Now one time stands out from the others, so there is a worst. Its station is flagged
        // below for that alone, as its throughput is fine.
        load.Stations[2].ReactionTime = 1.5;
        load.Stations[2].ThroughputOk = true;
        const std::optional<double> worst = WorstReactionTime(load);
        QCOMPARE(worst, std::optional<double>(1.5));
        QVERIFY(!StationLoadFlagged(load.Stations[0], worst));
        QVERIFY(StationLoadFlagged(load.Stations[2], worst));
        // This station has no reaction time and is flagged for its throughput alone.
        TStationLoad saturated;
        saturated.ThroughputOk = false;
        QVERIFY(StationLoadFlagged(saturated, worst));
    }

    // The incremental figures of the placed stations (and of the preview on
    // top) equal a combination from scratch after every step of random drags.
    void incrementalFiguresEqualARebuild()
    {
        TPlanModel model;
        Plans()[1].build(model); // three with an obstacle
        PlaceStation(model, {120, 120});
        PlaceStation(model, {480, 320});
        TMyBaseStationList& list = model.BaseStations();
        TCoverageRedundancy fast(list);
        // Both objects watch the same list, but the reference is told to combine from scratch each
        // time, so any difference comes from the incremental updating.
        TCoverageRedundancy reference(list);
        reference.SetIncremental(false);
        // Updates both objects and compares the placed stations as well as the figures shown,
        // which include the preview when it is asked for.
        const auto compare = [&](bool preview, bool shares) {
            fast.Update(preview, shares);
            reference.Update(preview, shares);
            for (const auto& [a, b] : {std::pair{&fast.Placed(), &reference.Placed()},
                                       std::pair{&fast.Shown(), &reference.Shown()}}) {
                QCOMPARE(a->Single, b->Single);
                QCOMPARE(a->Covered, b->Covered);
                QCOMPARE(a->Exclusive, b->Exclusive);
                // Share weights are compared only when the update was asked to provide them.
                if (shares) {
                    for (std::size_t i = 0; i < a->Member.size(); ++i)
                        QCOMPARE(a->ShareWeight(i), b->ShareWeight(i));
                }
            }
            QCOMPARE(fast.ShownHasPreview(), preview);
            QCOMPARE(fast.Placed().Union, reference.Placed().Union);
        };

        QRandomGenerator random(22);
        model.SetDrawingMode(dmMoveBaseStation);
        for (int drag = 0; drag < 12; ++drag) {
            const int index = int(random.bounded(list.GetItemsCount()));
            // Drags 0, 3, 6 and 9 go without shares, so the incremental object has to switch
            // between updates with and without them.
            const bool shares = drag % 3 != 0;
            TMyBaseStation* station = list.GetItemAt(index);
            // The press lands 4 pixels off the centre, so the station is grabbed beside its
            // middle.
            QPoint at(station->CentreX() + 4, station->CentreY() + 4);
            Press(model, at);
            for (int step = 0; step < 4; ++step) {
                // Positions stay at least 20 pixels inside the hall, from 20 to 579 across and 20
                // to 379 down.
                at = QPoint(20 + int(random.bounded(560)), 20 + int(random.bounded(360)));
                MoveTo(model, at, Qt::LeftButton);
                compare(false, shares);
            }
            Release(model, at);
            // Releasing at the last position leaves the station where it was, which checks an
            // update after a step without movement.
            compare(false, shares);
        }
        // The preview station on top of the placed ones.
        model.SetDrawingMode(dmAddBaseStation);
        for (int step = 0; step < 6; ++step) {
            // No button is held here: in this mode, moving the mouse carries the preview. Shares
            // are asked for on every second step.
            MoveTo(model, QPoint(20 + int(random.bounded(560)), 20 + int(random.bounded(360))));
            compare(true, step % 2 == 0);
        }
        // A station added, one deleted: the list changed in more than one place.
        PlaceStation(model, {300, 100});
        compare(true, true);
        model.DeleteBaseStation(list.GetItemAt(1)->ID);
        model.ComputeAndInvalidate(false);
        compare(false, true);
        // The figures with the preview are those of a plan holding it.
        const BruteForce placed = CountPixels(model, OuterRegions(model));
        // The last check goes against the pixel count instead of the reference object, so an error
        // common to both ways of combining would show up too.
        QCOMPARE(fast.Placed().Single.areaWithin(model.MeasureRect()), placed.single);
    }
};

// There is no GUI application object here, so the mouse helpers have to drive the model without a
// window.
QTEST_GUILESS_MAIN(TestCoverageRedundancy)
#include "tst_CoverageRedundancy.moc"
