// Drawing of outlines on an off-screen image (needs a GUI application for fonts).

#include "plan/MPtList.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool isYellow(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 60;
}

int countYellow(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isYellow(image.pixel(x, y)) ? 1 : 0;
    return count;
}

struct Drawing
{
    QImage image{200, 200, QImage::Format_RGB32};
    int penWidthAfter = 0;
};

// Cell size 20, origin (0, 0); the caller's pen is red and 3 pixels wide.
Drawing draw(const TGdPoints& outline, bool tracking, QPoint cursor = {})
{
    Drawing result;
    result.image.fill(Qt::white);
    QPainter painter(&result.image);
    painter.setPen(QPen(Qt::red, 3));
    outline.DrawPolygon(painter, 20, 0, 0, tracking, cursor.x(), cursor.y());
    result.penWidthAfter = painter.pen().width();
    return result;
}

void addAll(TGdPoints& outline, const QList<QPoint>& points)
{
    for (const QPoint& p : points)
        outline.AddPoint(p.x(), p.y());
}

} // namespace

class TestMPtListDraw : public QObject
{
    Q_OBJECT

private slots:
    void emptyOutlineDrawsNothing()
    {
        TGdPoints outline;
        const Drawing drawing = draw(outline, true, {50, 50});
        QImage white(200, 200, QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(drawing.image, white);
    }

    void openOutlineWithoutLengths()
    {
        TGdPoints outline;
        outline.SetConversionFactor(0.1);
        outline.SetMeasureUnitSymbol(QStringLiteral("m"));
        addAll(outline, {{1, 1}, {3, 1}});
        const Drawing drawing = draw(outline, false);
        QVERIFY(isRed(drawing.image.pixel(40, 20)));  // the segment
        QVERIFY(isRed(drawing.image.pixel(20, 27)));  // cross on the first vertex
        QVERIFY(isRed(drawing.image.pixel(60, 24)));  // marker on the second
        QVERIFY(!isRed(drawing.image.pixel(60, 27))); // no cross there
        QCOMPARE(countYellow(drawing.image, drawing.image.rect()), 0);
        QCOMPARE(drawing.penWidthAfter, 3); // markers restore the width
    }

    void showLengthsLabelsEverySegment()
    {
        TGdPoints outline;
        outline.SetConversionFactor(0.1);
        outline.SetMeasureUnitSymbol(QStringLiteral("m"));
        outline.SetShowLengths(true);
        addAll(outline, {{1, 1}, {3, 1}, {3, 6}});
        const Drawing drawing = draw(outline, false);
        QVERIFY(isRed(drawing.image.pixel(60, 27))); // cross on further vertices
        // Labels start at the segment midpoints, (40, 20) and (60, 70).
        QVERIFY(countYellow(drawing.image, QRect(40, 20, 20, 8)) > 20);
        QVERIFY(countYellow(drawing.image, QRect(60, 70, 20, 8)) > 20);
        QCOMPARE(countYellow(drawing.image, QRect(0, 45, 55, 155)), 0);
    }

    void rubberBandFollowsTheCursor()
    {
        TGdPoints outline;
        outline.SetConversionFactor(0.1);
        outline.SetMeasureUnitSymbol(QStringLiteral("m"));
        addAll(outline, {{1, 1}, {3, 1}});
        const Drawing drawing = draw(outline, true, {61, 141});
        QVERIFY(isRed(drawing.image.pixel(60, 100))); // line to the cursor
        QVERIFY(isRed(drawing.image.pixel(68, 141))); // cross at the cursor
        // The band is labelled even without ShowLengths, at its midpoint.
        QVERIFY(countYellow(drawing.image, QRect(60, 80, 20, 8)) > 20);

        const Drawing still = draw(outline, false, {61, 141});
        QVERIFY(!isRed(still.image.pixel(60, 100)));
    }

    void closedOutlineJoinsFirstAndLast()
    {
        TGdPoints outline;
        addAll(outline, {{1, 1}, {5, 1}, {5, 5}, {1, 1}});
        QVERIFY(outline.Closed());
        const Drawing drawing = draw(outline, true, {180, 20});
        QVERIFY(isRed(drawing.image.pixel(60, 60)));   // closing diagonal
        QVERIFY(isRed(drawing.image.pixel(100, 60)));  // second segment
        QVERIFY(!isRed(drawing.image.pixel(150, 20))); // no rubber band
    }
};

QTEST_MAIN(TestMPtListDraw)
#include "tst_MPtListDraw.moc"
