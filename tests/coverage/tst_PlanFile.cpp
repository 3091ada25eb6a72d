#include "PlanFixture.h"

#include "coverage/BaseStationList.h"
#include "coverage/PlanFile.h"
#include "coverage/PlanModel.h"
#include "plan/BinaryStream.h"
#include "support/FailingSaves.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace planfixture;

namespace {

QByteArray Int32(qint32 v)
{
    BinaryWriter w;
    w.writeInt32(v);
    return w.bytes();
}

// A plan with a perimeter, an obstacle and three stations.
void Drawn(TPlanModel& model)
{
    SetUp(model);
    Perimeter(model, 1, 1, 20, 15);
    Obstacle(model, 5, 5, 8, 8);
    PlaceStation(model, QPoint(120, 120));
    PlaceStation(model, QPoint(300, 200));
    PlaceStation(model, QPoint(250, 260));
    model.SetDrawingMode(dmMoveBaseStation);
}

} // namespace

class tst_PlanFile : public QObject
{
    Q_OBJECT

private slots:
    void emptyPlanBytes();
    void roundTrip();
    void zoomTwoSavesUnzoomedSide();
    void penWidthsKept();
    void storedPensAndBrushesRoundTrip();
    void cutInsideStationList();
    void nextIdAfterRead();
    void saveErrorReachesCaller();
    void saveKeepsPreviousFileOnFailure();
    void absurdPlansRefused_data();
    void absurdPlansRefused();
    void regionRowsBounded_data();
    void regionRowsBounded();
    void failedReadLeavesTheEditorAsItWas_data();
    void failedReadLeavesTheEditorAsItWas();
    void raysPutInOrder();
    void roundTripAtTheLimits_data();
    void roundTripAtTheLimits();
    void mutatedFilesNeverCrash();
};

void tst_PlanFile::emptyPlanBytes()
{
    TPlanModel model;
    SetUp(model);
    QCOMPARE(model.GetMinRay(), 144);
    QCOMPARE(model.GetMaxRay(), 187);
    const QByteArray bytes = model.SaveToBytes();
    QCOMPARE(testsupport::hex(bytes.left(12)),
             QStringLiteral("14 00 00 00 90 00 00 00 BB 00 00 00"));
    QVERIFY(bytes.size() >= 61 + 5 + 4 + 4);
    QCOMPARE(testsupport::hex(bytes.mid(61, 5)), QStringLiteral("00 00 00 00 00"));
    QCOMPARE(testsupport::hex(bytes.right(4)), QStringLiteral("00 00 00 00"));
    // Between them, the obstacle list record: its count first, the open
    // obstacle the grid keeps for drawing included.
    BinaryReader r(bytes.mid(66));
    const int bonds = r.readInt32();
    QCOMPARE(bonds, model.PlantGrid().Bonds().GetCount());

    TPlanModel other;
    SetUp(other);
    QVERIFY(other.ReadFromBytes(bytes));
    QCOMPARE(other.SaveToBytes().left(66), bytes.left(66));
    // After reading, the grid holds an open obstacle for drawing, which the
    // next save counts; from then on the file is stable.
    const QByteArray again = other.SaveToBytes();
    TPlanModel third;
    SetUp(third);
    QVERIFY(third.ReadFromBytes(again));
    QCOMPARE(testsupport::hex(third.SaveToBytes()), testsupport::hex(again));
}

void tst_PlanFile::roundTrip()
{
    TPlanModel model;
    Drawn(model);
    QCOMPARE(model.GetBaseStationsCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.GRD"));
    model.SaveToFile(path);

    TPlanModel other;
    SetUp(other);
    QVERIFY(other.ReadFromFile(path));
    QCOMPARE(other.GetBaseStationsCount(), 3);
    QCOMPARE(other.PlantGrid().Perimeter().GetCount(), 4);
    QCOMPARE(other.GetPixelArea(), model.GetPixelArea());
    double a1, b1, c1, a2, b2, c2;
    QVERIFY(model.CoveredPixelArea(a1, b1, c1));
    QVERIFY(other.CoveredPixelArea(a2, b2, c2));
    QVERIFY(a1 > 0 && b1 > 0);
    QCOMPARE(a2, a1);
    QCOMPARE(b2, b1);
    QCOMPARE(c2, c1);
    QCOMPARE(other.SaveToBytes(), model.SaveToBytes());
}

void tst_PlanFile::zoomTwoSavesUnzoomedSide()
{
    TPlanModel model;
    Drawn(model);
    const QByteArray atOne = model.SaveToBytes();
    model.Zoom(2);
    QCOMPARE(model.GetPxSide(), 40);
    const QByteArray atTwo = model.SaveToBytes();
    QCOMPARE(testsupport::hex(atTwo.left(4)), QStringLiteral("14 00 00 00"));
    QCOMPARE(atTwo, atOne);

    TPlanModel other;
    SetUp(other);
    QVERIFY(other.ReadFromBytes(atTwo));
    QCOMPARE(other.GetPxSide(), 20);
    QCOMPARE(other.GetPixelArea(), 19.0 * 14 - 9);
}

// Pens and brushes with system colours (top byte set), pen style 6 (inside
// frame) and styles Qt has no form for are painted with the nearest colour
// and style, but read and written again they give the bytes that were read;
// a station added later takes them as the editor holds them.
void tst_PlanFile::storedPensAndBrushesRoundTrip()
{
    TPlanModel model;
    Drawn(model);
    QByteArray bytes = model.SaveToBytes();
    // The nine records after cell side and rays: two station pens, five
    // brushes, the perimeter and obstacle pens.
    constexpr int first = 12;
    const std::uint8_t styles[9] = {6, 6, 9, 0, 7, 200, 1, 6, 5};
    const std::uint32_t colours[9] = {0x8000000Fu, 0xFF000005u, 0x80000012u,
                                      0x00123456u, 0x80000001u, 0x02FFFFFFu,
                                      0x8000000Du, 0x80000008u, 0x00FF8000u};
    for (int i = 0; i < 9; ++i) {
        BinaryWriter w;
        w.writeUInt32(colours[i]);
        w.writeUInt8(styles[i]);
        bytes.replace(first + 5 * i, 5, w.bytes());
    }

    TPlanModel other;
    SetUp(other);
    QVERIFY(other.ReadFromBytes(bytes));
    QCOMPARE(testsupport::hex(other.SaveToBytes()), testsupport::hex(bytes));
    // Painted: style 6 draws solid, the unknown brush styles solid.
    QCOMPARE(other.BSPen().style(), Qt::SolidLine);
    QCOMPARE(other.BSMaxBrush().style(), Qt::NoBrush);
    QCOMPARE(other.AreaMinBrush().style(), Qt::SolidPattern);
    QCOMPARE(other.BoundaryPen().style(), Qt::NoPen);

    // A station placed now carries the editor's records.
    PlaceStation(other, QPoint(400, 140));
    QCOMPARE(other.GetBaseStationsCount(), 4);
    const QByteArray withStation = other.SaveToBytes();
    const QByteArray stationRecords = bytes.mid(first, 35);
    QCOMPARE(withStation.count(stationRecords), 2);
    TPlanModel third;
    SetUp(third);
    QVERIFY(third.ReadFromBytes(withStation));
    QCOMPARE(testsupport::hex(third.SaveToBytes()), testsupport::hex(withStation));

    // A colour chosen by the planner is stored as the plain colour it is.
    third.SetBSPen(QPen(QColor(1, 2, 3), 1, Qt::DashLine));
    QCOMPARE(testsupport::hex(third.SaveToBytes().mid(first, 5)), QStringLiteral("01 02 03 00 01"));
}

void tst_PlanFile::penWidthsKept()
{
    TPlanModel model;
    SetUp(model);
    model.SetBSPen(QPen(QColor(10, 20, 30), 3, Qt::DashLine));
    model.SetPerimeterPen(QPen(QColor(1, 2, 3), 5, Qt::DotLine));
    model.SetAreaMinBrush(QBrush(QColor(4, 5, 6), Qt::CrossPattern));
    const QByteArray bytes = model.SaveToBytes();

    TPlanModel other;
    SetUp(other);
    const qreal bsWidth = other.BSPen().widthF();
    const qreal perimeterWidth = other.PerimeterPen().widthF();
    QVERIFY(other.ReadFromBytes(bytes));
    QCOMPARE(other.BSPen().color(), QColor(10, 20, 30));
    QCOMPARE(other.BSPen().style(), Qt::DashLine);
    QCOMPARE(other.BSPen().widthF(), bsWidth);
    QCOMPARE(other.PerimeterPen().color(), QColor(1, 2, 3));
    QCOMPARE(other.PerimeterPen().widthF(), perimeterWidth);
    QCOMPARE(other.AreaMinBrush().color(), QColor(4, 5, 6));
    QCOMPARE(other.AreaMinBrush().style(), Qt::CrossPattern);
}

void tst_PlanFile::cutInsideStationList()
{
    TPlanModel model;
    Drawn(model);
    const QByteArray bytes = model.SaveToBytes();

    TPlanModel other;
    SetUp(other);
    const QByteArray before = other.SaveToBytes();
    QVERIFY(!other.ReadFromBytes(bytes.left(bytes.size() - 30)));
    QVERIFY(!other.LastReadError().isEmpty());
    // Nothing of the file stays: the editor is as it was.
    QCOMPARE(other.PlantGrid().Perimeter().GetCount(), 0);
    QCOMPARE(other.SaveToBytes(), before);
    // The editor stays usable: a good read works.
    QVERIFY(other.ReadFromBytes(bytes));
    QCOMPARE(other.GetBaseStationsCount(), 3);
}

void tst_PlanFile::nextIdAfterRead()
{
    TPlanModel model;
    SetUp(model);
    Perimeter(model, 1, 1, 30, 25);
    int last = -1;
    for (int i = 0; i < 9; ++i)
        last = PlaceStation(model, QPoint(60 + 50 * i, 200));
    QCOMPARE(last, 9);
    for (int id = 1; id < 9; ++id)
        model.DeleteBaseStation(id);
    QCOMPARE(model.GetBaseStationsCount(), 1);
    const QByteArray bytes = model.SaveToBytes();

    TPlanModel other;
    SetUp(other);
    QVERIFY(other.ReadFromBytes(bytes));
    QCOMPARE(PlaceStation(other, QPoint(300, 300)), 10);
}

void tst_PlanFile::saveErrorReachesCaller()
{
    TPlanModel model;
    SetUp(model);
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(PlanFileError,
                             model.SaveToFile(dir.filePath(QStringLiteral("no/such/dir/p.GRD"))));
    // A folder in the way of the file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.GRD")));
    QVERIFY_THROWS_EXCEPTION(PlanFileError,
                             model.SaveToFile(dir.filePath(QStringLiteral("taken.GRD"))));
}

void tst_PlanFile::saveKeepsPreviousFileOnFailure()
{
    TPlanModel model;
    Drawn(model);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.GRD"));
    model.SaveToFile(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    QCOMPARE(good, model.SaveToBytes());
    // A second save over it replaces it whole.
    model.DeleteBaseStation(1);
    model.SaveToFile(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray second = f.readAll();
    f.close();
    QCOMPARE(second, model.SaveToBytes());

    // A full disk in the middle of a larger plan: the error reaches the
    // caller and the previous file stays whole.
    PlaceStation(model, QPoint(200, 150));
    PlaceStation(model, QPoint(330, 120));
    QVERIFY(model.SaveToBytes().size() > second.size());
    {
        testsupport::FileSizeLimit full(second.size());
        if (!full.isActive())
            QSKIP("no file-size limit here");
        QVERIFY_THROWS_EXCEPTION(PlanFileError, model.SaveToFile(path));
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), second);
    f.close();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.GRD")});
    TPlanModel other;
    SetUp(other);
    QVERIFY(other.ReadFromFile(path));
    QCOMPARE(other.GetBaseStationsCount(), 2);
}

void tst_PlanFile::absurdPlansRefused_data()
{
    TPlanModel model;
    Drawn(model);
    const QByteArray good = model.SaveToBytes();
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << good.left(61);
    QTest::newRow("huge cell side") << Int32(1 << 30) + good.mid(4);
    QTest::newRow("negative huge cell side") << Int32(-(1 << 30)) + good.mid(4);
    QTest::newRow("huge ray") << good.left(4) + Int32(0x7fffffff) + good.mid(8);
    QTest::newRow("garbage") << QByteArray(5000, '\xff');
    QByteArray count = good;
    count.replace(61, 4, Int32(0x7fffffff));
    QTest::newRow("huge vertex count") << count;
    QByteArray negative = good;
    negative.replace(61, 4, Int32(-5));
    QTest::newRow("negative vertex count") << negative;
    QByteArray stations = good.left(good.size() - 3 * 75 - 4) + Int32(1 << 28) + good.right(3 * 75);
    QTest::newRow("huge station count") << stations;
}

void tst_PlanFile::absurdPlansRefused()
{
    QFETCH(QByteArray, bytes);
    TPlanModel model;
    SetUp(model);
    QVERIFY(!model.ReadFromBytes(bytes));
    QVERIFY(!model.LastReadError().isEmpty());
}

void tst_PlanFile::regionRowsBounded_data()
{
    QTest::addColumn<int>("obstacles");
    QTest::addColumn<int>("stations");
    QTest::addColumn<bool>("accepted");
    // Tall obstacles at 20-pixel cells span 6550 * 20 + 1 rows each; stations
    // of outer ray 60000 span 120001 rows each.
    QTest::newRow("obstacles within") << 10 << 0 << true;
    QTest::newRow("too many tall obstacles") << 65 << 0 << false;
    QTest::newRow("stations within") << 0 << 30 << true;
    QTest::newRow("too many wide stations") << 0 << 70 << false;
    QTest::newRow("both together") << 40 << 30 << false;
}

// Every outline and station within the plan's limits, but so many of them
// that their regions would take gigabytes: refused before any is built.
void tst_PlanFile::regionRowsBounded()
{
    QFETCH(int, obstacles);
    QFETCH(int, stations);
    QFETCH(bool, accepted);
    TPlanModel model;
    SetUp(model);
    BinaryWriter w;
    w.writeBytes(model.SaveToBytes().left(66)); // fixed part, empty perimeter
    w.writeInt32(obstacles);
    for (int i = 0; i < obstacles; ++i) {
        const int x = 10 + 2 * i;
        w.writeInt32(3);
        for (const QPoint& p : {QPoint(x, 0), QPoint(x + 1, 0), QPoint(x, 6550)}) {
            w.writeInt32(p.x());
            w.writeInt32(p.y());
        }
        w.writeBool(true);
        w.writeInt32(0);
    }
    TMyBaseStationList list(&model);
    for (int i = 0; i < stations; ++i)
        list.add(100 + 10 * i, 100, 50000, 60000, &model);
    list.SaveToFile(w);

    QCOMPARE(model.ReadFromBytes(w.bytes()), accepted);
    if (accepted) {
        QCOMPARE(model.GetBaseStationsCount(), stations);
        QCOMPARE(model.PlantGrid().Bonds().GetCount(), obstacles + 1); // the open one
    } else {
        QVERIFY(model.LastReadError().contains(QStringLiteral("pixel rows")));
    }
}

void tst_PlanFile::failedReadLeavesTheEditorAsItWas_data()
{
    TPlanModel model;
    Drawn(model);
    const QByteArray good = model.SaveToBytes();
    const int stations = good.size() - 3 * 75; // the first station record
    QTest::addColumn<QByteArray>("bytes");
    // A perimeter vertex near the integer limit (found by the fuzzer: the
    // editor then painted the outline and overflowed).
    QByteArray vertex = good;
    vertex.replace(65, 4, Int32(0x7ffffff0));
    QTest::newRow("vertex out of range") << vertex;
    // A station with an absurd ray, then a cut inside the next station.
    QByteArray ray = good;
    ray.replace(stations + 71, 4, Int32(0x7fffffff));
    QTest::newRow("ray out of range, then a cut") << ray.left(ray.size() - 80);
    QTest::newRow("sound outlines, then a cut") << good.left(good.size() - 30);
    QTest::newRow("cell side 0") << Int32(0) + good.mid(4);
    QTest::newRow("negative cell side") << Int32(-20) + good.mid(4);
    QTest::newRow("cell side 1001") << Int32(1001) + good.mid(4);
    QTest::newRow("negative ray") << good.left(4) + Int32(-144) + good.mid(8);
    QByteArray stationRay = good;
    stationRay.replace(stations + 67, 4, Int32(-30));
    QTest::newRow("station with a negative ray") << stationRay;
}

// A failed read keeps nothing of the file: not its cell side or rays, not
// the outlines read before the error. The editor's plan, drawn by hand
// before, is as it was: the same bytes, the same areas, and it paints and
// edits.
void tst_PlanFile::failedReadLeavesTheEditorAsItWas()
{
    QFETCH(QByteArray, bytes);
    TPlanModel model;
    SetUp(model);
    Perimeter(model, 2, 2, 12, 9);
    PlaceStation(model, QPoint(100, 100));
    model.SetDrawingMode(dmMoveBaseStation);
    const QByteArray before = model.SaveToBytes();
    const double plan = model.GetPixelArea();
    double inner = 0, outer = 0, overlap = 0;
    QVERIFY(model.CoveredPixelArea(inner, outer, overlap));

    QVERIFY(!model.ReadFromBytes(bytes));
    QVERIFY(!model.LastReadError().isEmpty());
    QCOMPARE(model.SaveToBytes(), before);
    QCOMPARE(model.GetPxSide(), 20);
    QCOMPARE(model.GetPixelArea(), plan);
    double inner2 = 0, outer2 = 0, overlap2 = 0;
    QVERIFY(model.CoveredPixelArea(inner2, outer2, overlap2));
    QCOMPARE(inner2, inner);
    QCOMPARE(outer2, outer);
    Paint(model);
    PlaceStation(model, QPoint(150, 150));
    QCOMPARE(model.GetBaseStationsCount(), 2);
    Paint(model);
}

// Default rays stored the wrong way round are put in order; rays of 0 are
// taken.
void tst_PlanFile::raysPutInOrder()
{
    TPlanModel model;
    Drawn(model);
    const QByteArray good = model.SaveToBytes();
    TPlanModel other;
    SetUp(other);
    QVERIFY(other.ReadFromBytes(good.left(4) + Int32(187) + Int32(144) + good.mid(12)));
    QCOMPARE(other.GetMinRay(), 144);
    QCOMPARE(other.GetMaxRay(), 187);
    QCOMPARE(other.SaveToBytes(), good);

    // Default rays of 0, as a window without default radii writes them,
    // read back.
    const QByteArray zero = good.left(4) + Int32(0) + Int32(0) + good.mid(12);
    QVERIFY2(other.ReadFromBytes(zero), qPrintable(other.LastReadError()));
    QCOMPARE(other.SaveToBytes(), zero);
}

// Plans at the limits save and read back to the same bytes; a step beyond
// any of them is refused by the writer (the previous file stays) as by the
// reader.
void tst_PlanFile::roundTripAtTheLimits_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("ray");
    QTest::addColumn<int>("vertex");
    QTest::addColumn<bool>("within");
    QTest::newRow("largest cell side") << PlanMaxCellSide << 200 << 3 << true;
    QTest::newRow("cell side one beyond") << PlanMaxCellSide + 1 << 200 << 3 << false;
    QTest::newRow("smallest cell side") << 1 << 200 << 3 << true;
    QTest::newRow("largest ray") << 20 << PlanMaxPixels << 3 << true;
    QTest::newRow("ray one beyond") << 20 << PlanMaxPixels + 1 << 3 << false;
    QTest::newRow("farthest vertex") << 16 << 200 << PlanMaxPixels / 16 << true;
    QTest::newRow("vertex one cell beyond") << 16 << 200 << PlanMaxPixels / 16 + 1 << false;
}

void tst_PlanFile::roundTripAtTheLimits()
{
    QFETCH(int, side);
    QFETCH(int, ray);
    QFETCH(int, vertex);
    QFETCH(bool, within);
    TPlanModel model;
    SetUp(model);
    model.ClearAllBonds(); // the open obstacle an editor always holds
    model.SetPxSide(side);
    model.SetAllRays(ray, ray);
    // A perimeter with a vertex at the column given, drawn as the file
    // stores it.
    TGdPoints& perimeter = model.PlantGrid().Perimeter();
    for (const QPoint& p : {QPoint(1, 1), QPoint(vertex, 1), QPoint(vertex, 2)})
        perimeter.AddPoint(p.x(), p.y());
    perimeter.AddPoint(1, 1);
    QVERIFY(perimeter.Closed());
    const QByteArray bytes = model.SaveToBytes();
    QCOMPARE(PlanLimitError(model).isEmpty(), within);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.GRD"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    bool written = true;
    try {
        model.SaveToFile(path);
    } catch (const PlanFileError&) {
        written = false;
    }
    QCOMPARE(written, within);

    TPlanModel other;
    SetUp(other);
    QCOMPARE(other.ReadFromBytes(bytes), within);
    if (within) {
        QCOMPARE(other.SaveToBytes(), bytes);
        QVERIFY(other.ReadFromFile(path));
        QCOMPARE(other.SaveToBytes(), bytes);
    } else {
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("previous"));
    }
}

void tst_PlanFile::mutatedFilesNeverCrash()
{
    TPlanModel source;
    Drawn(source);
    const QByteArray good = source.SaveToBytes();
    QRandomGenerator rng(20261215);
    TPlanModel model;
    SetUp(model, QSize(200, 200));
    int accepted = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = good;
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const int at = int(rng.bounded(bytes.size() + 1));
            switch (rng.bounded(4)) {
            case 0: // flip a byte
                if (at < bytes.size())
                    bytes[at] = char(rng.bounded(256));
                break;
            case 1: // a large or negative integer
                if (at + 4 <= bytes.size())
                    bytes.replace(at, 4, Int32(qint32(rng.generate())));
                break;
            case 2: // cut
                bytes.truncate(at);
                break;
            default: // insert
                bytes.insert(at, QByteArray(int(rng.bounded(8)) + 1, char(rng.bounded(256))));
                break;
            }
        }
        if (model.ReadFromBytes(bytes))
            ++accepted;
        else
            model.ResetComponent();
    }
    // Some mutations only change colours or positions and still read.
    QVERIFY(accepted > 0);
}

QTEST_GUILESS_MAIN(tst_PlanFile)
#include "tst_PlanFile.moc"
