// The benchmark's coverage workload: every method it compares must give the
// same pixel counts, and the bitmap count is the oracle.

#include "CoverageWorkload.h"

#include <QTest>

class TestCoverageWorkload : public QObject
{
    Q_OBJECT

private slots:
    void methodsAgree_data()
    {
        QTest::addColumn<int>("circles");
        QTest::newRow("10") << 10;
        QTest::newRow("50") << 50;
        QTest::newRow("200") << 200;
    }
    void methodsAgree()
    {
        QFETCH(int, circles);
        const coverage::Workload w = coverage::makeWorkload(circles);
        QCOMPARE(int(w.circleBoxes.size()), circles);

        PixelRegion unionRegion;
        PixelRegion overlapRegion;
        const coverage::Counts spans = coverage::coveragePixelRegion(w, unionRegion, overlapRegion);
        QVERIFY(spans.overlapArea > 0);
        QVERIFY(spans.unionArea > spans.overlapArea);

        QImage bitmap = coverage::makeMeasuringBitmap(w.plan);
        QCOMPARE(coverage::measureBitmap(bitmap, unionRegion, overlapRegion), spans);
        QCOMPARE(coverage::measureSpans(w.plan, unionRegion, overlapRegion), spans);

        QRegion qUnion;
        QRegion qOverlap;
        QCOMPARE(coverage::coverageQRegion(w, w.valid.toQRegion(), qUnion, qOverlap), spans);
        // Same pixels, not only the same counts.
        const std::vector<QRect> qUnionRects(qUnion.begin(), qUnion.end());
        const std::vector<QRect> qOverlapRects(qOverlap.begin(), qOverlap.end());
        QCOMPARE(PixelRegion::fromRects(qUnionRects), unionRegion);
        QCOMPARE(PixelRegion::fromRects(qOverlapRects), overlapRegion);

#ifdef KESTA_COVERAGE_PIXMAN
        std::vector<std::vector<pixman_box32_t>> boxes;
        for (const auto& rects : w.circleRects)
            boxes.push_back(coverage::toBoxes(rects));
        coverage::PixmanRegion valid(coverage::toBoxes(w.valid.rects()));
        coverage::PixmanRegion pUnion;
        coverage::PixmanRegion pOverlap;
        QCOMPARE(coverage::coveragePixman(boxes, &valid.r, &pUnion.r, &pOverlap.r), spans);
#else
        qInfo("pixman not found: its count is not compared");
#endif

        // Every pixel of the union is under some circle and in the valid
        // region; spot-check the overlap against a direct count of circles.
        for (int y = 0; y < w.plan.height(); y += 37)
            for (int x = 0; x < w.plan.width(); x += 41) {
                int under = 0;
                for (const QRect& box : w.circleBoxes) {
                    // Centre inside the circle inscribed in the box.
                    const qint64 dx = 2 * qint64(x) + 1 - (2 * qint64(box.x()) + box.width());
                    const qint64 dy = 2 * qint64(y) + 1 - (2 * qint64(box.y()) + box.height());
                    under += dx * dx + dy * dy < qint64(box.width()) * box.width();
                }
                const bool valid = w.valid.contains(x, y);
                QCOMPARE(unionRegion.contains(x, y), valid && under >= 1);
                QCOMPARE(overlapRegion.contains(x, y), valid && under >= 2);
            }
    }
};

QTEST_GUILESS_MAIN(TestCoverageWorkload)
#include "tst_CoverageWorkload.moc"
