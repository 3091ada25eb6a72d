#include "plan/PixelRegion.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>
#include <QTest>

#include <functional>

namespace {

// A window of pixels with one bool each: the oracle the regions are held to.
struct Bitmap
{
    QRect frame;
    std::vector<char> bits;

    explicit Bitmap(const QRect& f) : frame(f), bits(std::size_t(f.width()) * f.height(), 0) {}
    char& at(int x, int y)
    {
        return bits[std::size_t(y - frame.top()) * frame.width() + (x - frame.left())];
    }
    char at(int x, int y) const
    {
        return bits[std::size_t(y - frame.top()) * frame.width() + (x - frame.left())];
    }
    qint64 count() const { return std::count(bits.begin(), bits.end(), 1); }

    static Bitmap of(const QRect& f, const std::function<bool(int, int)>& inside)
    {
        Bitmap b(f);
        for (int y = f.top(); y <= f.bottom(); ++y)
            for (int x = f.left(); x <= f.right(); ++x)
                b.at(x, y) = inside(x, y) ? 1 : 0;
        return b;
    }
    static Bitmap of(const QRect& f, const PixelRegion& r)
    {
        return of(f, [&r](int x, int y) { return r.contains(x, y); });
    }
};

// Nonzero winding of the pixel centre (x + 0.5, y + 0.5), computed per pixel
// the classic way (crossings of a ray to the right, with the is-left test) in
// doubled integer coordinates. A centre lying on an edge counts no crossing
// for that edge, i.e. the centre is taken as lying just right of the edge.
bool centreInPolygon(const std::vector<QPoint>& poly, int x, int y)
{
    const qint64 px = 2 * qint64(x) + 1;
    const qint64 py = 2 * qint64(y) + 1;
    int winding = 0;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const qint64 x0 = 2 * qint64(poly[i].x());
        const qint64 y0 = 2 * qint64(poly[i].y());
        const qint64 x1 = 2 * qint64(poly[(i + 1) % n].x());
        const qint64 y1 = 2 * qint64(poly[(i + 1) % n].y());
        const qint64 isLeft = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
        if (y0 <= py) {
            if (y1 > py && isLeft > 0)
                ++winding;
        } else if (y1 <= py && isLeft < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// The centre strictly inside the ellipse inscribed in [l, r) x [t, b).
bool centreInEllipse(qint64 l, qint64 t, qint64 r, qint64 b, qint64 x, qint64 y)
{
    const qint64 w = r - l;
    const qint64 h = b - t;
    if (w <= 0 || h <= 0)
        return false;
    using Wide = __int128; // huge boxes overflow 64-bit products
    const Wide dx = 2 * x + 1 - (l + r);
    const Wide dy = 2 * y + 1 - (t + b);
    return dx * dx * h * h + dy * dy * w * w < Wide(w) * w * h * h;
}

// The representation must stay canonical for equality to mean set equality.
bool wellFormed(const PixelRegion& r, QString* why)
{
    const auto& bands = r.bands();
    const auto& spans = r.spans();
    std::uint32_t expect = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const auto& b = bands[i];
        if (b.y1 >= b.y2 || b.spanBegin != expect || b.spanEnd <= b.spanBegin) {
            *why = QStringLiteral("band %1 malformed").arg(i);
            return false;
        }
        expect = b.spanEnd;
        for (std::uint32_t k = b.spanBegin; k < b.spanEnd; ++k) {
            if (spans[k].x1 >= spans[k].x2 || (k > b.spanBegin && spans[k - 1].x2 >= spans[k].x1)) {
                *why = QStringLiteral("span %1 of band %2 malformed").arg(k).arg(i);
                return false;
            }
        }
        if (i > 0) {
            const auto& p = bands[i - 1];
            if (p.y2 > b.y1) {
                *why = QStringLiteral("bands %1 and %2 overlap").arg(i - 1).arg(i);
                return false;
            }
            if (p.y2 == b.y1 &&
                std::equal(spans.begin() + p.spanBegin, spans.begin() + p.spanEnd,
                           spans.begin() + b.spanBegin, spans.begin() + b.spanEnd)) {
                *why = QStringLiteral("bands %1 and %2 not coalesced").arg(i - 1).arg(i);
                return false;
            }
        }
    }
    if (expect != spans.size()) {
        *why = QStringLiteral("stray spans");
        return false;
    }
    return true;
}

// Compares a region with an oracle over the oracle's window: every pixel,
// the area (so nothing lies outside the window) and the form.
void compareWith(const PixelRegion& r, const Bitmap& expected)
{
    QString why;
    QVERIFY2(wellFormed(r, &why), qPrintable(why));
    const Bitmap got = Bitmap::of(expected.frame, r);
    for (int y = expected.frame.top(); y <= expected.frame.bottom(); ++y)
        for (int x = expected.frame.left(); x <= expected.frame.right(); ++x)
            if (got.at(x, y) != expected.at(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): got %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(int(got.at(x, y)))
                                     .arg(int(expected.at(x, y)))));
    QCOMPARE(r.area(), expected.count());
    if (!r.isEmpty())
        QVERIFY(expected.frame.contains(r.boundingRect()));
}

std::vector<QPoint> randomPolygon(QRandomGenerator& rng, int lo, int hi)
{
    const int n = 3 + int(rng.bounded(10));
    std::vector<QPoint> p;
    for (int i = 0; i < n; ++i)
        p.emplace_back(lo + int(rng.bounded(hi - lo)), lo + int(rng.bounded(hi - lo)));
    return p;
}

// A mixed shape: a few polygons, ellipses and rectangles united or cut.
PixelRegion randomShape(QRandomGenerator& rng)
{
    PixelRegion r;
    const int parts = 1 + int(rng.bounded(4));
    for (int i = 0; i < parts; ++i) {
        PixelRegion part;
        const int l = -20 + int(rng.bounded(50));
        const int t = -20 + int(rng.bounded(50));
        const int w = int(rng.bounded(30));
        const int h = int(rng.bounded(30));
        switch (rng.bounded(3)) {
        case 0:
            part = PixelRegion::fromPolygon(randomPolygon(rng, -20, 40));
            break;
        case 1:
            part = PixelRegion::fromEllipse(l, t, l + w, t + h);
            break;
        default:
            part = PixelRegion::fromRect(l, t, l + w, t + h);
            break;
        }
        if (i > 0 && rng.bounded(3) == 0)
            r -= part;
        else
            r |= part;
    }
    return r;
}

const QRect shapeWindow(-26, -26, 92, 92);

} // namespace

class TestPixelRegion : public QObject
{
    Q_OBJECT

private slots:
    void intersectedAreaCountsTheSharedPixels()
    {
        QRandomGenerator random(7);
        for (int round = 0; round < 200; ++round) {
            PixelRegion a, b;
            for (int i = 0; i < 4; ++i) {
                const QRect ra(int(random.bounded(100)), int(random.bounded(100)),
                               1 + int(random.bounded(60)), 1 + int(random.bounded(60)));
                const QRect rb(int(random.bounded(100)), int(random.bounded(100)),
                               1 + int(random.bounded(60)), 1 + int(random.bounded(60)));
                a |= i % 2 ? PixelRegion::fromEllipse(ra) : PixelRegion(ra);
                b |= i % 2 ? PixelRegion(rb) : PixelRegion::fromEllipse(rb);
            }
            QCOMPARE(a.intersectedArea(b), a.intersected(b).area());
            QCOMPARE(b.intersectedArea(a), a.intersected(b).area());
        }
        QCOMPARE(PixelRegion().intersectedArea(PixelRegion(QRect(0, 0, 5, 5))), qint64(0));
    }

    void gridSquareHoldsTwoHundredSquared()
    {
        // 10 x 10 cells of 20 pixels: the right and bottom edges are out.
        QPolygon square;
        square << QPoint(0, 0) << QPoint(200, 0) << QPoint(200, 200) << QPoint(0, 200);
        const PixelRegion r = PixelRegion::fromPolygon(square);
        QCOMPARE(r.area(), qint64(200 * 200));
        QCOMPARE(r.boundingRect(), QRect(0, 0, 200, 200));
        QVERIFY(r.contains(0, 0));
        QVERIFY(r.contains(199, 199));
        QVERIFY(!r.contains(200, 0));
        QVERIFY(!r.contains(0, 200));
        QCOMPARE(r, PixelRegion::fromRect(0, 0, 200, 200));
        QCOMPARE(r.bandCount(), std::size_t(1));
        // The same square drawn clockwise or counter-clockwise.
        std::vector<QPoint> reversed(square.rbegin(), square.rend());
        QCOMPARE(PixelRegion::fromPolygon(reversed), r);
    }

    void polygonsMatchCentreTest_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 7u, 11u, 42u, 1234u, 99991u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void polygonsMatchCentreTest()
    {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        for (int round = 0; round < 40; ++round) {
            // Random vertices make plenty of self-intersections and
            // slanted edges whose crossings fall exactly on pixel centres.
            const std::vector<QPoint> poly = randomPolygon(rng, -30, 50);
            const PixelRegion r = PixelRegion::fromPolygon(poly);
            compareWith(r, Bitmap::of(QRect(-32, -32, 85, 85),
                                      [&](int x, int y) { return centreInPolygon(poly, x, y); }));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void polygonSpecialShapes_data()
    {
        QTest::addColumn<QPolygon>("polygon");
        QTest::addColumn<qint64>("area");
        QTest::newRow("single pixel") << QPolygon({{5, 5}, {6, 5}, {6, 6}, {5, 6}}) << qint64(1);
        QTest::newRow("two points") << QPolygon({{0, 0}, {10, 10}}) << qint64(0);
        QTest::newRow("one point") << QPolygon({{3, 3}}) << qint64(0);
        QTest::newRow("no points") << QPolygon() << qint64(0);
        QTest::newRow("collinear") << QPolygon({{0, 0}, {5, 5}, {10, 10}}) << qint64(0);
        QTest::newRow("there and back")
            << QPolygon({{0, 0}, {10, 0}, {10, 10}, {10, 0}}) << qint64(0);
        QTest::newRow("negative square")
            << QPolygon({{-40, -30}, {-20, -30}, {-20, -10}, {-40, -10}}) << qint64(400);
        // Twice around the same square: winding 2 is still inside.
        QTest::newRow("wound twice")
            << QPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}})
            << qint64(100);
        // Bow tie: two triangles meeting at (10, 10).
        QTest::newRow("bow tie") << QPolygon({{0, 0}, {20, 20}, {20, 0}, {0, 20}}) << qint64(200);
        // A closing vertex repeated at the end changes nothing.
        QTest::newRow("repeated first vertex")
            << QPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}) << qint64(16);
    }
    void polygonSpecialShapes()
    {
        QFETCH(QPolygon, polygon);
        QFETCH(qint64, area);
        const PixelRegion r = PixelRegion::fromPolygon(polygon);
        QCOMPARE(r.area(), area);
        QCOMPARE(r.isEmpty(), area == 0);
        const std::vector<QPoint> pts(polygon.begin(), polygon.end());
        if (pts.size() >= 3)
            compareWith(r, Bitmap::of(QRect(-45, -35, 80, 70),
                                      [&](int x, int y) { return centreInPolygon(pts, x, y); }));
    }

    void ellipsesMatchInequality_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {5u, 6u, 8u, 13u, 2024u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void ellipsesMatchInequality()
    {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        for (int round = 0; round < 60; ++round) {
            const int l = -30 + int(rng.bounded(60));
            const int t = -30 + int(rng.bounded(60));
            // Many thin ones: widths and heights 0, 1 and 2 are frequent.
            const int w = rng.bounded(3) == 0 ? int(rng.bounded(3)) : int(rng.bounded(45));
            const int h = rng.bounded(3) == 0 ? int(rng.bounded(3)) : int(rng.bounded(45));
            const PixelRegion r = PixelRegion::fromEllipse(l, t, l + w, t + h);
            compareWith(r, Bitmap::of(QRect(-32, -32, 110, 110), [&](int x, int y) {
                            return centreInEllipse(l, t, l + w, t + h, x, y);
                        }));
            if (QTest::currentTestFailed())
                return;
            // A box given right-to-left or bottom-to-top is the same box.
            QCOMPARE(PixelRegion::fromEllipse(l + w, t + h, l, t), r);
            QCOMPARE(PixelRegion::fromEllipse(QRect(l, t, w, h)), r);
        }
    }

    void largeEllipsesHaveExactRowEnds()
    {
        // Big boxes far from the origin: check each row's ends against the
        // inequality at the pixels on both sides of each end.
        QRandomGenerator rng(77);
        for (int round = 0; round < 30; ++round) {
            const qint64 l = qint64(rng.bounded(200000)) - 100000;
            const qint64 t = qint64(rng.bounded(200000)) - 100000;
            // Some beyond 40000 pixels a side, where products need 128 bits.
            const qint64 w = 1 + rng.bounded(round % 3 == 0 ? 150000 : 5000);
            const qint64 h = 1 + rng.bounded(round % 5 == 0 ? 150000 : 5000);
            const PixelRegion r = PixelRegion::fromEllipse(int(l), int(t), int(l + w), int(t + h));
            QString why;
            QVERIFY2(wellFormed(r, &why), qPrintable(why));
            qint64 area = 0;
            for (const auto& b : r.bands()) {
                QCOMPARE(b.spanEnd - b.spanBegin, 1u);
                const auto& s = r.spans()[b.spanBegin];
                area += qint64(s.x2 - s.x1) * (b.y2 - b.y1);
                for (qint64 y : {qint64(b.y1), qint64(b.y2) - 1}) {
                    QVERIFY(centreInEllipse(l, t, l + w, t + h, s.x1, y));
                    QVERIFY(centreInEllipse(l, t, l + w, t + h, s.x2 - 1, y));
                    QVERIFY(!centreInEllipse(l, t, l + w, t + h, s.x1 - 1, y));
                    QVERIFY(!centreInEllipse(l, t, l + w, t + h, s.x2, y));
                }
            }
            QCOMPARE(r.area(), area);
            // No row inside the box is missing: rows without pixels are
            // only those where even the centre column misses.
            qint64 rows = 0;
            for (const auto& b : r.bands())
                rows += b.y2 - b.y1;
            qint64 expectRows = 0;
            const qint64 cx = (l + l + w - 1) / 2;
            for (qint64 y = t; y < t + h; ++y)
                if (centreInEllipse(l, t, l + w, t + h, cx, y) ||
                    centreInEllipse(l, t, l + w, t + h, cx + 1, y))
                    ++expectRows;
            QCOMPARE(rows, expectRows);
        }
    }

    void circleIsSymmetric()
    {
        const PixelRegion c = PixelRegion::fromEllipse(-187, -187, 187, 187);
        QCOMPARE(c.boundingRect(), QRect(-187, -187, 374, 374));
        for (int y = -187; y < 187; ++y)
            for (int x : {-187, -100, -1, 0, 50, 186})
                QCOMPARE(c.contains(x, y), c.contains(-1 - x, y));
        // Transposing a circle's pixels gives the circle again.
        for (int y = -187; y < 187; y += 7)
            for (int x = -187; x < 187; x += 3)
                QCOMPARE(c.contains(x, y), c.contains(y, x));
    }

    void rectangles_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::newRow("plain") << QRect(3, 4, 10, 5);
        QTest::newRow("negative") << QRect(-10, -20, 4, 3);
        QTest::newRow("single pixel") << QRect(7, 7, 1, 1);
        QTest::newRow("empty") << QRect(7, 7, 0, 5);
    }
    void rectangles()
    {
        QFETCH(QRect, box);
        const PixelRegion r(box);
        compareWith(r, Bitmap::of(QRect(-30, -30, 60, 60),
                                  [&](int x, int y) { return box.contains(x, y); }));
        QCOMPARE(PixelRegion::fromRect(box.left(), box.top(), box.left() + box.width(),
                                       box.top() + box.height()),
                 r);
        QCOMPARE(PixelRegion::fromRect(box.left() + box.width(), box.top() + box.height(),
                                       box.left(), box.top()),
                 r);
        QCOMPARE(r.boundingRect(), box.isEmpty() ? QRect() : box);
    }

    void setOperationsMatchBitmaps_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {21u, 22u, 23u, 24u, 25u, 26u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void setOperationsMatchBitmaps()
    {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        for (int round = 0; round < 25; ++round) {
            const PixelRegion a = randomShape(rng);
            const PixelRegion b =
                randomShape(rng).translated(int(rng.bounded(11)) - 5, int(rng.bounded(11)) - 5);
            const Bitmap ba = Bitmap::of(shapeWindow, a);
            const Bitmap bb = Bitmap::of(shapeWindow, b);
            auto expect = [&](auto f) {
                return Bitmap::of(shapeWindow,
                                  [&](int x, int y) { return f(ba.at(x, y), bb.at(x, y)); });
            };
            const Bitmap eu = expect([](bool p, bool q) { return p || q; });
            const Bitmap ei = expect([](bool p, bool q) { return p && q; });
            const Bitmap es = expect([](bool p, bool q) { return p && !q; });
            const Bitmap ex = expect([](bool p, bool q) { return p != q; });
            compareWith(a.united(b), eu);
            compareWith(a.intersected(b), ei);
            compareWith(a.subtracted(b), es);
            compareWith(a.xored(b), ex);
            QCOMPARE(a.intersects(b), ei.count() > 0);
            PixelRegion c = a;
            c |= b;
            QCOMPARE(c, a | b);
            c = a;
            c &= b;
            QCOMPARE(c, a & b);
            c = a;
            c -= b;
            QCOMPARE(c, a - b);
            c = a;
            c ^= b;
            QCOMPARE(c, a ^ b);
            // Set identities that tie the operations together.
            QCOMPARE((a - b) | (a & b), a);
            QCOMPARE((a ^ b), (a | b) - (a & b));
            QCOMPARE(a | b, b | a);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void combiningWithEmpty()
    {
        const PixelRegion a = PixelRegion::fromEllipse(0, 0, 30, 20);
        const PixelRegion empty;
        QCOMPARE(a | empty, a);
        QCOMPARE(empty | a, a);
        QVERIFY((a & empty).isEmpty());
        QVERIFY((empty & a).isEmpty());
        QCOMPARE(a - empty, a);
        QVERIFY((empty - a).isEmpty());
        QCOMPARE(a ^ empty, a);
        QVERIFY((empty | empty).isEmpty());
        QCOMPARE(empty.area(), qint64(0));
        QCOMPARE(empty.boundingRect(), QRect());
        QVERIFY(!empty.contains(0, 0));
        QVERIFY(PixelRegion::fromRect(0, 0, 0, 0).isEmpty());
    }

    void selfOperands()
    {
        PixelRegion a = PixelRegion::fromEllipse(-5, -5, 25, 15);
        const PixelRegion original = a;
        a |= a;
        QCOMPARE(a, original);
        a &= a;
        QCOMPARE(a, original);
        a ^= a; // xor with itself empties a region
        QVERIFY(a.isEmpty());
        a = original;
        a -= a;
        QVERIFY(a.isEmpty());
    }

    void disjointBandsStaySeparate()
    {
        // Regions that do not share rows, and ones that share rows only.
        const PixelRegion top = PixelRegion::fromRect(0, 0, 10, 5);
        const PixelRegion below = PixelRegion::fromRect(0, 5, 10, 10);
        const PixelRegion far = PixelRegion::fromRect(0, 50, 10, 60);
        QCOMPARE(top | below, PixelRegion::fromRect(0, 0, 10, 10));
        QCOMPARE((top | below).bandCount(), std::size_t(1));
        QCOMPARE((top | far).area(), qint64(50 + 100));
        QVERIFY((top & far).isEmpty());
        QCOMPARE(top - far, top);
        const PixelRegion left = PixelRegion::fromRect(0, 0, 5, 10);
        const PixelRegion right = PixelRegion::fromRect(5, 0, 10, 10);
        QCOMPARE(left | right, PixelRegion::fromRect(0, 0, 10, 10));
        QCOMPARE((left | right).spanCount(), std::size_t(1));
        QVERIFY((left & right).isEmpty());
    }

    void offsetMovesEveryPixel()
    {
        QRandomGenerator rng(31);
        const PixelRegion a = randomShape(rng);
        const PixelRegion moved = a.translated(-37, 12);
        QCOMPARE(moved.area(), a.area());
        QCOMPARE(moved.boundingRect(), a.boundingRect().translated(-37, 12));
        for (int y = shapeWindow.top(); y <= shapeWindow.bottom(); ++y)
            for (int x = shapeWindow.left(); x <= shapeWindow.right(); ++x)
                QCOMPARE(moved.contains(x - 37, y + 12), a.contains(x, y));
        PixelRegion back = moved;
        back.translate(QPoint(37, -12));
        QCOMPARE(back, a);
    }

    void boundingRectAndClippedArea()
    {
        QRandomGenerator rng(41);
        for (int round = 0; round < 30; ++round) {
            const PixelRegion a = randomShape(rng);
            const Bitmap ba = Bitmap::of(shapeWindow, a);
            int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
            for (int y = shapeWindow.top(); y <= shapeWindow.bottom(); ++y)
                for (int x = shapeWindow.left(); x <= shapeWindow.right(); ++x)
                    if (ba.at(x, y)) {
                        x1 = std::min(x1, x);
                        y1 = std::min(y1, y);
                        x2 = std::max(x2, x);
                        y2 = std::max(y2, y);
                    }
            QCOMPARE(a.boundingRect(),
                     x1 == INT_MAX ? QRect() : QRect(QPoint(x1, y1), QPoint(x2, y2)));
            const QRect clip(-3 + int(rng.bounded(20)), -3 + int(rng.bounded(20)),
                             int(rng.bounded(40)), int(rng.bounded(40)));
            qint64 inClip = 0;
            for (int y = clip.top(); y <= clip.bottom(); ++y)
                for (int x = clip.left(); x <= clip.right(); ++x)
                    inClip += shapeWindow.contains(x, y) && ba.at(x, y);
            QCOMPARE(a.areaWithin(clip), inClip);
            QCOMPARE(a.areaWithin(shapeWindow), a.area());
        }
    }

    void rectsAndQRegionHoldTheSamePixels()
    {
        QRandomGenerator rng(51);
        for (int round = 0; round < 20; ++round) {
            const PixelRegion a = randomShape(rng);
            const QRegion q = a.toQRegion();
            for (int y = shapeWindow.top(); y <= shapeWindow.bottom(); ++y)
                for (int x = shapeWindow.left(); x <= shapeWindow.right(); ++x)
                    QCOMPARE(q.contains(QPoint(x, y)), a.contains(x, y));
            QCOMPARE(PixelRegion::fromRects(a.rects()), a);
        }
        // Overlapping rectangles in any order.
        const std::vector<QRect> rects{QRect(0, 0, 10, 10), QRect(5, 5, 10, 10), QRect(-3, 2, 4, 1),
                                       QRect(20, 0, 0, 5)};
        QCOMPARE(PixelRegion::fromRects(rects).area(), qint64(100 + 100 - 25 + 3));
    }

    void frameIsTheInsideBorder_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("1x1") << 1 << 1;
        QTest::newRow("5x5") << 5 << 5;
        QTest::newRow("3x1") << 3 << 1;
        QTest::newRow("0x2") << 0 << 2;
        QTest::newRow("0x0") << 0 << 0;
    }
    void frameIsTheInsideBorder()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QRandomGenerator rng(61);
        for (int round = 0; round < 8; ++round) {
            const PixelRegion a = randomShape(rng);
            const PixelRegion f = a.frameRegion(w, h);
            // A pixel of the region is on the frame when a pixel outside the
            // region lies within w columns on its row or h rows on its column.
            compareWith(f, Bitmap::of(shapeWindow, [&](int x, int y) {
                            if (!a.contains(x, y))
                                return false;
                            for (int d = 1; d <= w; ++d)
                                if (!a.contains(x - d, y) || !a.contains(x + d, y))
                                    return true;
                            for (int d = 1; d <= h; ++d)
                                if (!a.contains(x, y - d) || !a.contains(x, y + d))
                                    return true;
                            return false;
                        }));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void fillPaintsExactlyTheRegion()
    {
        QRandomGenerator rng(71);
        const PixelRegion a = randomShape(rng).translated(30, 30);
        QImage image(100, 100, QImage::Format_Grayscale8);
        image.fill(2);
        {
            QPainter p(&image);
            a.fill(p, QBrush(QColor(1, 1, 1)));
        }
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                QCOMPARE(image.pixelColor(x, y).red() == 1, a.contains(x, y));
    }

    void hatchFollowsTheBrushOrigin()
    {
        // The same plan region drawn scrolled by (hpos, vpos), with the brush
        // origin moved along, shows the same hatch pixels shifted.
        const PixelRegion a = PixelRegion::fromEllipse(10, 10, 70, 60);
        const QBrush hatch(Qt::red, Qt::DiagCrossPattern);
        QImage plan(100, 100, QImage::Format_RGB32);
        plan.fill(Qt::white);
        {
            QPainter p(&plan);
            a.fill(p, hatch, QPoint(0, 0));
        }
        const int hpos = 7;
        const int vpos = 3;
        QImage view(100, 100, QImage::Format_RGB32);
        view.fill(Qt::white);
        {
            QPainter p(&view);
            a.translated(-hpos, -vpos).fill(p, hatch, QPoint(-hpos, -vpos));
        }
        int painted = 0;
        for (int y = 10; y < 60; ++y)
            for (int x = 10; x < 70; ++x) {
                QCOMPARE(view.pixel(x - hpos, y - vpos), plan.pixel(x, y));
                painted += plan.pixel(x, y) != QColor(Qt::white).rgb();
            }
        QVERIFY(painted > 0);
        QVERIFY(painted < a.area());
    }

    void frameDrawsOnlyTheBorder()
    {
        const PixelRegion a = PixelRegion::fromRect(10, 10, 40, 30);
        QImage image(50, 50, QImage::Format_Grayscale8);
        image.fill(0);
        {
            QPainter p(&image);
            a.frame(p, QBrush(Qt::white), 5, 5);
        }
        qint64 lit = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                lit += image.pixelColor(x, y).red() == 255;
        QCOMPARE(lit, qint64(30 * 20 - 20 * 10));
        QCOMPARE(image.pixelColor(20, 20).red(), 0);
        QCOMPARE(image.pixelColor(10, 10).red(), 255);
    }
};

QTEST_GUILESS_MAIN(TestPixelRegion)
#include "tst_PixelRegion.moc"
