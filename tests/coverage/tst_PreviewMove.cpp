#include "StationWorkload.h"

#include <QTest>

// The benchmark's workload: 200 stations on the 4000 x 3000 plan with 40
// obstacles; the preview visits the same path in both lists, and after every
// move the four combined regions must be the same pixels.
class TestPreviewMove : public QObject
{
    Q_OBJECT

private slots:
    void incrementalMovesGiveTheFullRegions()
    {
        auto fast = coverage::makeStationWorkload(200, 100, true);
        auto full = coverage::makeStationWorkload(200, 100, false);
        QCOMPARE(fast->previewPath, full->previewPath);
        QVERIFY(!fast->list->hRgnOverlap().isEmpty());
        for (const QPoint& p : fast->previewPath) {
            coverage::movePreview(*fast, p);
            coverage::movePreview(*full, p);
            QCOMPARE(fast->list->hRgnUnion(), full->list->hRgnUnion());
            QCOMPARE(fast->list->hRgnOverlap(), full->list->hRgnOverlap());
            QCOMPARE(fast->list->hRgnDIFF(), full->list->hRgnDIFF());
            QCOMPARE(fast->list->hRegionInternal(), full->list->hRegionInternal());
        }
        // A dragged station: only that one changes between moves.
        for (int step = 0; step < 5; ++step) {
            for (auto* w : {fast.get(), full.get()}) {
                w->list->GetItemAt(17)->MoveTo(1000 + 40 * step, 900 + 25 * step);
                w->list->ComputeAllCoveredAreas(false);
            }
            QCOMPARE(fast->list->hRgnUnion(), full->list->hRgnUnion());
            QCOMPARE(fast->list->hRgnOverlap(), full->list->hRgnOverlap());
            QCOMPARE(fast->list->hRegionInternal(), full->list->hRegionInternal());
        }
    }
};

QTEST_GUILESS_MAIN(TestPreviewMove)
#include "tst_PreviewMove.moc"
