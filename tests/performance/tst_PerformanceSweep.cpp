// The device sweep behind the performance chart: its points agree with single
// evaluations and its saturation threshold is exact.

#include "performance/PerformanceSweep.h"

#include <QtTest>

#include <set>
#include <tuple>

namespace {

TPerformanceLookup constantTable(double mu)
{
    return [mu](int, int, int) { return mu; };
}

} // namespace

class TestPerformanceSweep : public QObject
{
    Q_OBJECT

private slots:
    void saturationIsExact_data();
    void saturationIsExact();
    void pointsAgreeWithEvaluations();
    void tableAskedOncePerArgument();
    void networkNeverSaturated();
    void missingTable();
};

void TestPerformanceSweep::saturationIsExact_data()
{
    QTest::addColumn<double>("mu");
    QTest::addColumn<double>("readingsPerHour");
    QTest::addColumn<double>("baseStations");
    QTest::addColumn<int>("saturation");
    // One reading a minute against 50 a minute decaying beyond 13 devices:
    // 47 > 50 exp(-47/600) = 46.23 while 46 < 46.31.
    QTest::newRow("one base station") << 50.0 << 60.0 << 1.0 << 47;
    // 93 devices on 2 stations are 46.5 each: 46.5 > 46.27; 92 give 46.
    QTest::newRow("two base stations") << 50.0 << 60.0 << 2.0 << 93;
    // Two readings a minute: 25 > 25 exp(-25/600) = 23.98 while 24 < 24.02.
    QTest::newRow("two readings a minute") << 50.0 << 120.0 << 1.0 << 25;
    // Below 13 devices the table value is used as it is: 4 x 2 > 7.5.
    QTest::newRow("small capacity") << 7.5 << 120.0 << 1.0 << 4;
    // Far out, between two widely spaced points: 1249 > 10000 exp(-1249/600).
    QTest::newRow("large capacity") << 10000.0 << 60.0 << 1.0 << 1249;
}

void TestPerformanceSweep::saturationIsExact()
{
    QFETCH(double, mu);
    QFETCH(double, readingsPerHour);
    QFETCH(double, baseStations);
    QFETCH(int, saturation);

    TPerformanceInputs inputs;
    inputs.ReadingsPerHour = readingsPerHour;
    inputs.BaseStationCount = baseStations;
    const TPerformanceSweep sweep = SweepDevices(inputs, constantTable(mu));
    QCOMPARE(sweep.SaturationDevices, saturation);

    // The same threshold as single evaluations give.
    inputs.DeviceCount = saturation - 1;
    QVERIFY(!EvaluatePerformance(inputs, constantTable(mu)).ThroughputOutOfRange);
    inputs.DeviceCount = saturation;
    QVERIFY(EvaluatePerformance(inputs, constantTable(mu)).ThroughputOutOfRange);
}

void TestPerformanceSweep::pointsAgreeWithEvaluations()
{
    TPerformanceInputs inputs;
    inputs.PacketClass = 2;
    inputs.CommunicationMode = 1;
    inputs.ReadingsPerHour = 30;
    inputs.BaseStationCount = 3;
    const auto table = [](int blocks, int column, int ways) {
        return 400.0 / (1 + blocks) / ways - column;
    };
    const TPerformanceSweep sweep = SweepDevices(inputs, table);

    QCOMPARE(sweep.MaxDevices, 2000);
    QVERIFY(sweep.Points.size() >= 100 && sweep.Points.size() <= 150);
    // Every count at the low end, where the table's columns are.
    for (int d = 1; d <= 13; ++d)
        QCOMPARE(sweep.Points[std::size_t(d - 1)].Devices, d);
    QCOMPARE(sweep.Points.front().Devices, 1);
    QCOMPARE(sweep.Points.back().Devices, 2000);
    for (std::size_t i = 1; i < sweep.Points.size(); ++i)
        QVERIFY(sweep.Points[i].Devices > sweep.Points[i - 1].Devices);

    for (const TSweepPoint& point : sweep.Points) {
        inputs.DeviceCount = point.Devices;
        const TPerformanceResult r = EvaluatePerformance(inputs, table);
        QCOMPARE(point.Load, r.Load);
        QCOMPARE(point.OutOfRange, r.ThroughputOutOfRange);
        QCOMPARE(point.HasReaction, r.HasReaction && !r.ReactionFailed);
        if (point.HasReaction)
            QCOMPARE(point.ReactionTime, r.ReactionTime);
    }
}

void TestPerformanceSweep::tableAskedOncePerArgument()
{
    std::set<std::tuple<int, int, int>> distinct;
    int calls = 0;
    const auto table = [&](int blocks, int column, int ways) {
        ++calls;
        distinct.insert({blocks, column, ways});
        return 1e6;
    };
    TPerformanceInputs inputs;
    inputs.CommunicationMode = 1;
    SweepDevices(inputs, table);
    // Hundreds of evaluations, but each column of the small-packet two-way row
    // is asked once.
    QCOMPARE(calls, int(distinct.size()));
    QVERIFY(calls >= 2 && calls <= 13);
    for (const auto& [blocks, column, ways] : distinct) {
        QCOMPARE(blocks, 0);
        QVERIFY(column >= 1 && column <= 13);
        QCOMPARE(ways, 2);
    }
}

void TestPerformanceSweep::networkNeverSaturated()
{
    const TPerformanceSweep sweep = SweepDevices(TPerformanceInputs(), constantTable(1e6));
    QCOMPARE(sweep.SaturationDevices, 0);
    for (const TSweepPoint& point : sweep.Points) {
        QVERIFY(!point.OutOfRange);
        QVERIFY(point.HasReaction);
        QVERIFY(point.ReactionTime > 0);
    }
    // More devices on one station never answer faster.
    QVERIFY(sweep.Points.back().ReactionTime >= sweep.Points.front().ReactionTime);
}

void TestPerformanceSweep::missingTable()
{
    const TPerformanceSweep sweep = SweepDevices(TPerformanceInputs(), constantTable(-1));
    QCOMPARE(sweep.SaturationDevices, 1);
    for (const TSweepPoint& point : sweep.Points) {
        QVERIFY(point.OutOfRange);
        QVERIFY(!point.HasReaction);
    }
    const TPerformanceSweep noLookup = SweepDevices(TPerformanceInputs(), nullptr);
    QCOMPARE(noLookup.SaturationDevices, 1);
}

QTEST_GUILESS_MAIN(TestPerformanceSweep)
#include "tst_PerformanceSweep.moc"
