/*
 * Checks the queueing model behind the performance figures, first its helper functions and then
 * whole evaluations. An evaluation takes a packet class, a mode and the device, reading and base
 * station counts, and asks a lookup function for the capacity; here a recording fake answers with
 * one settable value. From the capacity follow Mu, Rho and Load, then the queue figures and the
 * reaction time, unless a range check or an overload ends the calculation earlier. The evaluation
 * tests share no state, since each builds its own fake, and only the last passes a carry from one
 * evaluation to the next.
 */
#include "performance/PerformanceModel.h"

#include <QTest>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Fake capacity table that answers every query with the same value and records the arguments, so a
// test can check both the figures and what was asked.
struct Lookup
{
    // Read when the lookup runs, not when fn() is called, so a test may change it between two
    // evaluations.
    double value = 50;
    // Entries are {blocks, column, ways} in call order. Mutable because fn() is const, so its
    // lambda holds a const this, through which push_back would not compile.
    mutable std::vector<std::array<int, 3>> calls;
    TPerformanceLookup fn() const
    {
        // The lambda keeps a pointer to this object, so the Lookup must outlive the returned
        // function and stay at the same address.
        return [this](int blocks, int column, int ways) {
            calls.push_back({blocks, column, ways});
            return value;
        };
    }
};

// The packet argument is a class index, not a length: class 0 gives 8 bytes and class 2 gives 100.
// Counts are doubles because the model has to cope with entries such as 5.9 devices.
TPerformanceInputs inputs(int packet, int mode, double devices, double readings, double stations)
{
    TPerformanceInputs in;
    in.PacketClass = packet;
    in.CommunicationMode = mode;
    in.DeviceCount = devices;
    in.ReadingsPerHour = readings;
    in.BaseStationCount = stations;
    return in;
}

// The queue figures by direct summation in long double, for moderate N.
long double directP0(int N, long double rho)
{
    long double sum = 1, term = 1;
    for (int i = 1; i <= N; ++i) {
        // Term i is N! / (N - i)! * rho^i, built from the term before it so that no factorial is
        // formed. For N = 2 and rho = 0.02 the sum is 1 + 0.04 + 0.0008 = 1.0408, which makes P0
        // 0.960799.
        term *= (N - i + 1) * rho;
        sum += term;
    }
    return 1 / sum;
}

// The tolerance is absolute; callers that need a relative one divide by the expected value and
// compare with 1. A NaN compares false and so fails the check.
bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

class TestPerformanceModel : public QObject
{
    Q_OBJECT

private slots:
    // A frame is the packet plus 39 bytes per block: 100 bytes in 2 blocks make 2 * 39 + 100 =
    // 178. The rows sit on both sides of 8, 52, 106, 160 and 214, where one more byte adds a
    // block.
    void blocksAndFrames_data()
    {
        QTest::addColumn<int>("packet");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("frame");
        QTest::newRow("8") << 8 << 0 << 47;
        QTest::newRow("9") << 9 << 1 << 48;
        QTest::newRow("50") << 50 << 1 << 89;
        QTest::newRow("52") << 52 << 1 << 91;
        QTest::newRow("53") << 53 << 2 << 131;
        QTest::newRow("100") << 100 << 2 << 178;
        QTest::newRow("106") << 106 << 2 << 184;
        QTest::newRow("107") << 107 << 3 << 224;
        QTest::newRow("160") << 160 << 3 << 277;
        QTest::newRow("161") << 161 << 4 << 317;
        QTest::newRow("214") << 214 << 4 << 370;
        QTest::newRow("215") << 215 << 5 << 410;
        // With 0 blocks the 39 bytes are still counted once, as in the 8-byte row.
        QTest::newRow("0") << 0 << 0 << 39;
    }

    void blocksAndFrames()
    {
        QFETCH(int, packet);
        QFETCH(int, blocks);
        QFETCH(int, frame);
        QCOMPARE(BlocksFromPacketLength(packet), blocks);
        QCOMPARE(FrameBytes(blocks, packet), frame);
    }

    void factorialAndTerms()
    {
        QCOMPARE(Fact(0), 1.0);
        QCOMPARE(Fact(-3), 1.0);
        QCOMPARE(Fact(5), 120.0);
        // 170! is the largest factorial a double can hold. It is compared as a ratio, since an
        // absolute tolerance has no use near 7e306.
        QVERIFY(near(Fact(170) / 7.257415615307994e306, 1, 1e-12));
        TPerfErrors errors;
        // Passing an error list must neither change a valid result nor add an entry.
        QCOMPARE(Fact(170, &errors), Fact(170));
        QVERIFY(errors.isEmpty());
        QCOMPARE(Fact(171, &errors), 1.0);
        QCOMPARE(errors, QStringList{FactErrorText});

        // A0(n, N, rho) is N! / (N - n)! * rho^n, so n = 1 and N = 2 give 2 * 0.02 = 0.04, and n =
        // 2 gives 2 * 0.0004 = 0.0008.
        QVERIFY(near(A0(1, 2, 0.02), 0.04, 1e-15));
        QVERIFY(near(A0(2, 2, 0.02), 0.0008, 1e-17));
        QVERIFY(near(A0(3, 2, 0.5), 2 * 0.125, 1e-15)); // Fact(-1) is 1
        QCOMPARE(A0(2, 2, 0.0), 0.0);
        // Terms of N = 2000 do not depend on Fact(2000).
        QVERIFY(near(A0(2, 2000, 1e-3) / (2000.0 * 1999.0 * 1e-6), 1, 1e-12));
        // The list accumulates, so without this the error of Fact(171) would still be in the next
        // comparison.
        errors.clear();
        QCOMPARE(A0(2000, 2000, 1.0, &errors), 1.0); // 2000! is beyond the double range
        QCOMPARE(errors, QStringList{A0ErrorText});
    }

    void queueFunctionsMatchDirectSums_data()
    {
        QTest::addColumn<int>("N");
        QTest::addColumn<double>("rho");
        QTest::newRow("1, 0.5") << 1 << 0.5;
        QTest::newRow("2, 0.02") << 2 << 0.02;
        QTest::newRow("13, 0.1") << 13 << 0.1;
        QTest::newRow("50, 0.01") << 50 << 0.01;
        QTest::newRow("100, 1") << 100 << 1.0;
        QTest::newRow("170, 0.001") << 170 << 0.001;
    }

    void queueFunctionsMatchDirectSums()
    {
        QFETCH(int, N);
        QFETCH(double, rho);
        const long double p0 = directP0(N, rho);
        // (1 - p0) / rho is the mean number of devices outside the queue, and the rest of N is in
        // it. For N = 2 and rho = 0.02 this is 2 - 0.0392006 / 0.02 = 0.03997.
        const long double ls = N - (1 - p0) / rho;
        QVERIFY(near(P0(N, rho) / double(p0), 1, 1e-12));
        // The tolerance is wider than for P0 because Ls can be a small difference of two close
        // numbers, such as 2 - 1.96, and the subtraction loses digits.
        QVERIFY(near(Ls(N, rho) / double(ls), 1, 1e-9));
        const double lambda = 0.7;
        // Little's law: the number in the queue over the arrival rate. Lambda is per minute, so
        // dividing it by 60 gives a time in seconds.
        const double ws = double(ls / ((N - ls) * lambda / 60));
        QVERIFY(near(Ws(N, rho, lambda) / ws, 1, 1e-9));
    }

    void largePopulationsGiveFiniteFigures_data()
    {
        QTest::addColumn<double>("rho");
        QTest::newRow("small") << 1e-5;
        QTest::newRow("medium") << 1e-3;
        QTest::newRow("full") << 1.0;
    }

    void largePopulationsGiveFiniteFigures()
    {
        QFETCH(double, rho);
        TPerfErrors errors;
        const double p0 = P0(2000, rho, &errors);
        const double ls = Ls(2000, rho, &errors);
        const double ws = Ws(2000, rho, 1.0, &errors);
        QVERIFY(errors.isEmpty());
        // P0 may be exactly 0: at rho = 1 the sum contains 2000!, far beyond the double range, and
        // its reciprocal rounds to 0.
        QVERIFY(std::isfinite(p0) && p0 >= 0 && p0 <= 1);
        QVERIFY(std::isfinite(ls) && ls >= 0 && ls <= 2000);
        QVERIFY(std::isfinite(ws) && ws > 0);
        // Little's law in the machine-repair queue: throughput (N - Ls) * lambda
        // equals the server's busy share times its rate.
        QVERIFY(near((2000 - ls) * rho, 1 - p0, 1e-9));
    }

    // A result of -1 cannot be taken for a valid one, as P0 lies between 0 and 1 and neither Ls
    // nor Ws is negative. Each failing call must leave exactly one error text, its own.
    void failuresGiveMinusOne()
    {
        TPerfErrors errors;
        QCOMPARE(P0(3, -0.5, &errors), -1.0);
        QCOMPARE(errors, QStringList{P0ErrorText});
        errors.clear();
        QCOMPARE(Ls(3, 0.0, &errors), -1.0);
        QCOMPARE(errors, QStringList{LsErrorText});
        errors.clear();
        QCOMPARE(Ws(3, 0.5, 0.0, &errors), -1.0);
        QCOMPARE(errors, QStringList{WsErrorText});
    }

    // One reading a minute from each of 2 devices, against a capacity of 50 a minute, gives Rho =
    // 1 / 50 = 0.02 and Load = 2 / 50, or 4 percent.
    void smallOneWayTwoDevices()
    {
        Lookup table;
        const TPerformanceResult r = EvaluatePerformance(inputs(0, 0, 2, 60, 1), table.fn());
        QVERIFY(!r.Failed);
        QCOMPARE(table.calls.size(), size_t(1));
        QCOMPARE(table.calls[0], (std::array<int, 3>{0, 2, 1}));
        QCOMPARE(r.FrameBytes, 47);
        QVERIFY(near(r.AirTime, 47 * 10.0 / 19200, 1e-15));
        QCOMPARE(r.Lambda, 1.0);
        // Two readings of 0.0244792 s each fill 0.0489583 s of a minute. The duty cycle is that
        // over 60 s, in percent: 0.0816.
        QVERIFY(near(r.BusySeconds, 0.048958333, 1e-9));
        QVERIFY(near(r.DutyCycle, 0.0816, 1e-4));
        QVERIFY(!r.DutyCycleOutOfLimit);
        QVERIFY(!r.ThroughputOutOfRange);
        QCOMPARE(r.RangeCheck, rcNone);
        QVERIFY(near(r.Rho, 0.02, 1e-15));
        QCOMPARE(r.Load, std::int64_t(4));
        QVERIFY(r.HasDiagnostics);
        QVERIFY(near(r.P0, 0.960799385, 1e-9));
        QVERIFY(near(r.Ls, 0.039969254, 1e-9));
        QVERIFY(near(r.Ws, 1.223529412, 1e-9));
        QCOMPARE(r.ThroughputCPH, std::int64_t(960));
        QVERIFY(near(r.TotalReadingsPerMinute, 2, 1e-15));
        QVERIFY(r.HasReaction && !r.ReactionFailed);
        QVERIFY(near(r.ReactionTime, 1.368008, 1e-6));
        // The shares are fractions of 1, while the percentages below are whole numbers that still
        // add up to 100: 15 + 65 + 20.
        QVERIFY(near(r.FastestShare, 0.1508, 1e-4));
        QVERIFY(near(r.SlowestShare, 0.1950, 1e-4));
        QVERIFY(near(r.AverageShare, 0.6542, 1e-4));
        QCOMPARE(r.FastestPercent, 15);
        QCOMPARE(r.AveragePercent, 65);
        QCOMPARE(r.SlowestPercent, 20);
        QVERIFY(r.Errors.isEmpty());
    }

    // 100 devices on 2 stations are 50 each. The column stops at 13, and the capacity decays with
    // the devices instead: 200 * exp(-50 / 600) = 184.
    void longTwoWayHundredDevices()
    {
        Lookup table;
        table.value = 200;
        const TPerformanceResult r = EvaluatePerformance(inputs(2, 1, 100, 120, 2), table.fn());
        QCOMPARE(r.DevicesPerBaseStation, 50.0);
        QCOMPARE(table.calls.size(), size_t(1));
        QCOMPARE(table.calls[0], (std::array<int, 3>{2, 13, 2}));
        QVERIFY(near(r.Mu, 200 * 0.920044415, 1e-7));
        QCOMPARE(r.FrameBytes, 178);
        // Two-way traffic counts the 178-byte frame twice: 2 * 178 * 10 / 19200 = 0.185417 s.
        QVERIFY(near(r.AirTime, 0.185417, 1e-6));
        QVERIFY(near(r.Lambda * 50, 100, 1e-12));
        QVERIFY(near(r.BusySeconds, 18.5417, 1e-4));
        QVERIFY(near(r.DutyCycle, 30.9028, 1e-4));
        QVERIFY(r.DutyCycleOutOfLimit);
        QVERIFY(!r.ThroughputOutOfRange); // 100 readings per minute < 184
        QCOMPARE(r.N, 50);
        QVERIFY(r.HasReaction && !r.ReactionFailed);
        QVERIFY(std::isfinite(r.ReactionTime));
        QCOMPARE(r.FastestPercent + r.AveragePercent + r.SlowestPercent, 100);

        // With a smaller capacity the same traffic is out of range: no queue figures.
        table.value = 100;
        // The capacity is now 100 * 0.92 = 92, below the 100 readings a minute asked of each
        // station.
        const TPerformanceResult over = EvaluatePerformance(inputs(2, 1, 100, 120, 2), table.fn());
        QVERIFY(over.ThroughputOutOfRange);
        QVERIFY(!over.HasDiagnostics && !over.HasReaction);
    }

    // Devices are cut to a whole number before the division, so 5.9 counts as 5. The quotient is
    // at least 1, N drops its fraction (2.5 gives 2), and the column stops at 13 while N goes on.
    void devicesPerBaseStation_data()
    {
        QTest::addColumn<double>("devices");
        QTest::addColumn<double>("stations");
        QTest::addColumn<double>("perStation");
        QTest::addColumn<int>("N");
        QTest::addColumn<int>("column");
        QTest::newRow("5 on 2") << 5.0 << 2.0 << 2.5 << 2 << 2;
        QTest::newRow("1 on 3") << 1.0 << 3.0 << 1.0 << 1 << 1;
        QTest::newRow("5.9 on 1") << 5.9 << 1.0 << 5.0 << 5 << 5;
        QTest::newRow("13 on 1") << 13.0 << 1.0 << 13.0 << 13 << 13;
        QTest::newRow("14 on 1") << 14.0 << 1.0 << 14.0 << 14 << 13;
    }

    void devicesPerBaseStation()
    {
        QFETCH(double, devices);
        QFETCH(double, stations);
        QFETCH(double, perStation);
        QFETCH(int, N);
        QFETCH(int, column);
        Lookup table;
        const TPerformanceResult r =
            EvaluatePerformance(inputs(0, 0, devices, 60, stations), table.fn());
        QCOMPARE(r.DevicesPerBaseStation, perStation);
        QCOMPARE(r.N, N);
        QCOMPARE(table.calls.at(0)[1], column);
    }

    // With one reading an hour, 2000 devices ask 33 a minute of a capacity of 5000 * exp(-2000 /
    // 600) = 178, so the largest allowed population is still in range and gets its queue figures.
    void twoThousandDevicesFinish()
    {
        Lookup table;
        table.value = 5000;
        const TPerformanceResult r = EvaluatePerformance(inputs(0, 0, 2000, 1, 1), table.fn());
        QCOMPARE(r.N, 2000);
        QVERIFY(!r.Failed);
        QVERIFY(!r.ThroughputOutOfRange);
        QVERIFY(r.HasDiagnostics && r.HasReaction && !r.ReactionFailed);
        QVERIFY(r.Errors.isEmpty());
        for (double v :
             {r.P0, r.Ls, r.Ws, r.ReactionTime, r.FastestShare, r.AverageShare, r.SlowestShare})
            QVERIFY(std::isfinite(v));
        QVERIFY(r.P0 > 0 && r.P0 < 1);

        // At full load the figures stay finite too.
        table.value = 50;
        // The capacity drops to about 1.78 a minute while one device alone asks 16.7, so Rho would
        // be 9.3 without its cap at 1.
        const TPerformanceResult full =
            EvaluatePerformance(inputs(0, 0, 2000, 1000, 1), table.fn());
        QCOMPARE(full.Rho, 1.0);
        QVERIFY(full.ThroughputOutOfRange);
        QVERIFY(!full.Failed);
    }

    // The bound is the limit that was crossed, which a caller can put in place of the entry: 2500
    // devices give 2000, 0 devices give 1.
    void rangeChecks_data()
    {
        QTest::addColumn<double>("devices");
        QTest::addColumn<double>("readings");
        QTest::addColumn<double>("stations");
        QTest::addColumn<int>("check");
        QTest::addColumn<double>("bound");
        QTest::newRow("2500 devices") << 2500.0 << 60.0 << 1.0 << int(rcDevices) << 2000.0;
        QTest::newRow("0 devices") << 0.0 << 60.0 << 1.0 << int(rcDevices) << 1.0;
        QTest::newRow("0 readings") << 2.0 << 0.0 << 1.0 << int(rcReadingsPerHour) << 1.0;
        QTest::newRow("1001 readings") << 2.0 << 1001.0 << 1.0 << int(rcReadingsPerHour) << 1000.0;
        QTest::newRow("17 stations") << 2.0 << 60.0 << 17.0 << int(rcBaseStations) << 16.0;
        // All three counts are invalid here, but a result carries a single check, and devices take
        // precedence.
        QTest::newRow("devices first") << 0.0 << 0.0 << 0.0 << int(rcDevices) << 1.0;
    }

    void rangeChecks()
    {
        QFETCH(double, devices);
        QFETCH(double, readings);
        QFETCH(double, stations);
        QFETCH(int, check);
        QFETCH(double, bound);
        Lookup table;
        const TPerformanceResult r =
            EvaluatePerformance(inputs(0, 0, devices, readings, stations), table.fn());
        QCOMPARE(int(r.RangeCheck), check);
        QCOMPARE(r.RangeBound, bound);
        QVERIFY(!r.RangeMessage.isEmpty());
        QVERIFY(!r.HasDiagnostics && !r.HasReaction);
    }

    // A capacity of -1 makes Rho 1 / -1, below 0. This is reported as out of range, not as a
    // failure, unlike a capacity of 0.
    void missingTableIsOutOfRange()
    {
        Lookup table;
        table.value = -1;
        const TPerformanceResult r = EvaluatePerformance(inputs(0, 0, 2, 60, 1), table.fn());
        QVERIFY(r.Rho < 0);
        QVERIFY(r.ThroughputOutOfRange);
        QVERIFY(!r.HasReaction);
        QVERIFY(!r.Failed);
    }

    void rhoIsCappedAtOne()
    {
        Lookup table;
        table.value = 0.5;
        const TPerformanceResult r = EvaluatePerformance(inputs(0, 0, 1, 60, 1), table.fn());
        // One reading a minute over a capacity of 0.5 would be 2, and the load 200 percent; both
        // stop at full use.
        QCOMPARE(r.Rho, 1.0);
        QCOMPARE(r.Load, std::int64_t(100));
    }

    void zeroCapacityFails()
    {
        Lookup table;
        table.value = 0;
        QVERIFY(EvaluatePerformance(inputs(0, 0, 2, 60, 1), table.fn()).Failed);
    }

    void carriedValues()
    {
        Lookup table;
        TPerformanceCarry carry;
        // Fills the carry: class 2 gives 100 bytes, mode 1 gives 2 ways, and 10 devices on 2
        // stations give 5 each.
        EvaluatePerformance(inputs(2, 1, 10, 60, 2), table.fn(), carry);
        // A class and mode outside the lists and no base stations keep the last values.
        const TPerformanceResult r =
            EvaluatePerformance(inputs(7, -1, 40, 60, 0), table.fn(), carry);
        QCOMPARE(r.PacketLength, 100.0);
        QCOMPARE(r.Ways, 2.0);
        // This 5 is from the first call; the 40 devices of the second are not divided by 0
        // stations.
        QCOMPARE(r.DevicesPerBaseStation, 5.0);
        QCOMPARE(r.RangeCheck, rcBaseStations);
    }
};

QTEST_GUILESS_MAIN(TestPerformanceModel)
#include "tst_PerformanceModel.moc"
