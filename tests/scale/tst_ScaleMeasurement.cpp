/*
 * Checks the arithmetic that turns two clicks and a typed length into picture pixels per unit, and
 * the texts and folder listing that go with it. A measurement runs in a fixed order: Reset(true)
 * announces a picture, two AddPoint calls give the ends with the stretch they were clicked at, and
 * EnterLength yields the verdict that the flags and the scale must match. Parsing, formatting and
 * listing are free functions, called directly. No window is needed, and files are made in
 * temporary folders.
 */
#include "scale/PictureFiles.h"
#include "scale/ScaleMeasurement.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using TLengthResult = TScaleMeasurement::TLengthResult;
// QTest keeps table cells as meta type values, so the enum is declared as one for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(TLengthResult)

class TestScaleMeasurement : public QObject
{
    Q_OBJECT

private slots:
    // A refused row expects the scale -1.0, the value that stands for no scale.
    void scaleFromSegment_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<double>("ratioA");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<double>("ratioB");
        QTest::addColumn<QString>("length");
        QTest::addColumn<TLengthResult>("result");
        QTest::addColumn<double>("scale");

        const auto ok = TLengthResult::Accepted;
        const auto bad = TLengthResult::InvalidParameters;
        const auto nan = TLengthResult::NotANumber;
        // 350 - 50 = 300 pixels, and 300 / 12 = 25.
        QTest::newRow("300 px for 12")
            << QPoint(50, 80) << 1.0 << QPoint(350, 80) << 1.0 << "12" << ok << 25.0;
        // Clicks are divided by their stretch first: 50 / 2 = 25 and 350 / 2 = 175, so 150 picture
        // pixels over 12 give 12.5.
        QTest::newRow("stretched twice")
            << QPoint(50, 80) << 2.0 << QPoint(350, 80) << 2.0 << "12" << ok << 12.5;
        // The sides are 30 and 40, so the segment is 50 long, and 50 / 5 = 10.
        QTest::newRow("diagonal") << QPoint(10, 10) << 1.0 << QPoint(40, 50) << 1.0 << "5" << ok
                                  << 10.0;
        QTest::newRow("right to left")
            << QPoint(350, 90) << 1.0 << QPoint(50, 90) << 1.0 << "12" << ok << 25.0;
        // Each end is divided by its own ratio: 10 / 1 = 10 and 220 / 2 = 110, which leaves 100
        // pixels over 4.
        QTest::newRow("ends at different stretch")
            << QPoint(10, 0) << 1.0 << QPoint(220, 0) << 2.0 << "4" << ok << 25.0;
        // Each direction is cut to whole picture pixels: 100 / 3 gives 33.
        QTest::newRow("cut to whole pixels")
            << QPoint(0, 0) << 3.0 << QPoint(100, 0) << 3.0 << "1" << ok << 33.0;
        QTest::newRow("blanks around")
            << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "  12.00 " << ok << 25.0;
        QTest::newRow("exponent") << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "1.2e1" << ok
                                  << 25.0;
        QTest::newRow("zero-length segment")
            << QPoint(70, 70) << 1.0 << QPoint(70, 70) << 1.0 << "12" << bad << -1.0;
        // One screen pixel at stretch 2 is half a picture pixel, cut to 0 in both directions, so
        // this counts as a zero-length segment.
        QTest::newRow("less than a pixel apart")
            << QPoint(70, 70) << 2.0 << QPoint(71, 71) << 2.0 << "12" << bad << -1.0;
        QTest::newRow("length zero")
            << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "0" << bad << -1.0;
        QTest::newRow("negative length")
            << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "-12" << bad << -1.0;
        // "inf" and "nan" do read as numbers, so they are refused for their value and not as
        // unreadable text.
        QTest::newRow("infinite length")
            << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "inf" << bad << -1.0;
        QTest::newRow("nan length")
            << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "nan" << bad << -1.0;
        // 1e-320 is above zero, but 300 / 1e-320 exceeds the largest double (about 1.8e308), so
        // the scale has to be refused as well.
        QTest::newRow("tiny length overflows")
            << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "1e-320" << bad << -1.0;
        QTest::newRow("letters") << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "abc" << nan
                                 << -1.0;
        // The whole text must be a number; a valid beginning such as 12 is not enough.
        QTest::newRow("number then letters")
            << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "12m" << nan << -1.0;
        QTest::newRow("empty") << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "" << nan << -1.0;
        // This row counts on a default locale whose decimal sign is not the comma, because the
        // default locale is consulted too (see localDecimalCommaIsAccepted).
        QTest::newRow("group separator")
            << QPoint(0, 0) << 1.0 << QPoint(300, 0) << 1.0 << "1,200" << nan << -1.0;
    }

    void scaleFromSegment()
    {
        QFETCH(QPoint, a);
        QFETCH(double, ratioA);
        QFETCH(QPoint, b);
        QFETCH(double, ratioB);
        QFETCH(QString, length);
        QFETCH(TLengthResult, result);
        QFETCH(double, scale);

        TScaleMeasurement m;
        m.Reset(true);
        QVERIFY(m.AddPoint(a, ratioA, ratioA));
        QVERIFY(m.AddPoint(b, ratioB, ratioB));
        QCOMPARE(m.EnterLength(length), result);
        QCOMPARE(m.ComputedScale(), scale);
        // The two flags differ for a refused number such as "0": a length was entered, yet no
        // scale is defined. Unreadable text sets neither.
        QCOMPARE(m.ScaleDefined(), result == TLengthResult::Accepted);
        QCOMPARE(m.LengthEntered(), result != TLengthResult::NotANumber);
    }

    void localDecimalCommaIsAccepted()
    {
        // A default-constructed QLocale copies the current default, which is put back before the
        // first check: a failing QVERIFY leaves the function at once and would otherwise leave
        // German set for later tests.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        double v = 0;
        const bool ok = ParseLengthText(QStringLiteral("12,5"), &v);
        QLocale::setDefault(saved);
        QVERIFY(ok);
        QCOMPARE(v, 12.5);
        // The C form is read first, so "12.5" stays twelve and a half.
        QVERIFY(ParseLengthText(QStringLiteral("12.5"), &v));
        QCOMPARE(v, 12.5);
    }

    void pointsNeedAPictureAndStopAtTwo()
    {
        TScaleMeasurement m;
        // Before Reset(true) there is no picture, so the point is refused.
        QVERIFY(!m.AddPoint({1, 1}, 1, 1));
        m.Reset(true);
        QVERIFY(m.AddPoint({1, 1}, 1, 1));
        QVERIFY(m.AddPoint({5, 1}, 1, 1));
        // The third point is turned away and must not replace the second, which stays at (5, 1).
        QVERIFY(!m.AddPoint({9, 1}, 1, 1));
        QCOMPARE(m.PointCount(), 2);
        QCOMPARE(m.Point(1).pos, QPoint(5, 1));
        // A length needs both ends.
        m.Reset(true);
        m.AddPoint({1, 1}, 1, 1);
        QCOMPARE(m.EnterLength(QStringLiteral("3")), TLengthResult::InvalidParameters);
    }

    void displayFollowsTheStretch()
    {
        TScaleMeasurement m;
        m.Reset(true);
        m.AddPoint({200, 101}, 2.0, 2.0); // clicked on a picture shown twice its size
        // The click is brought back to picture pixels: 200 / 2 = 100, and 101 / 2 = 50.5 is cut to
        // 50.
        QCOMPARE(m.DisplayPosition(0, false, 1.0, 1.0), QPoint(100, 50));
        // With stretching on, picture pixels are multiplied by the ratios now in use: 100 x 3 =
        // 300 and 50 x 1.5 = 75.
        QCOMPARE(m.DisplayPosition(0, true, 3.0, 1.5), QPoint(300, 75));
        m.AddPoint({30, 40}, 1.0, 1.0);
        QCOMPARE(m.DisplayPosition(1, true, 0.5, 0.5), QPoint(15, 20));
    }

    void resetAndAbandon()
    {
        TScaleMeasurement m;
        m.Reset(true);
        m.AddPoint({0, 0}, 1, 1);
        m.AddPoint({300, 0}, 1, 1);
        QCOMPARE(m.EnterLength(QStringLiteral("12")), TLengthResult::Accepted);
        QCOMPARE(m.LengthEditText(), QStringLiteral("12.00"));

        // A refused length keeps the last number typed for the field.
        QCOMPARE(m.EnterLength(QStringLiteral("-3")), TLengthResult::InvalidParameters);
        QCOMPARE(m.LengthEditText(), QStringLiteral("-3.00"));
        // Text that is no number leaves nothing to offer again, so the field text becomes empty,
        // unlike after a refused number.
        QCOMPARE(m.EnterLength(QStringLiteral("abc")), TLengthResult::NotANumber);
        QCOMPARE(m.LengthEditText(), QString());
        // The field text is rounded to two decimals and has no group separator.
        QCOMPARE(m.EnterLength(QStringLiteral("1234.567")), TLengthResult::Accepted);
        QCOMPARE(m.LengthEditText(), QStringLiteral("1234.57"));

        // Abandon also drops the picture, whereas Reset(true) below starts a new measurement with
        // one. Neither the points nor the last length 1234.57 may survive.
        m.Abandon();
        QVERIFY(!m.ImageLoaded());
        QVERIFY(!m.LengthEntered());
        QVERIFY(!m.ScaleDefined());

        m.Reset(true);
        QCOMPARE(m.PointCount(), 0);
        QCOMPARE(m.ComputedScale(), -1.0);
        QVERIFY(m.ImageLoaded());
        QCOMPARE(m.LengthEditText(), QString());
    }

    void scaleTexts_data()
    {
        QTest::addColumn<double>("scale");
        // The unit travels as an int and is cast back in scaleTexts, so the enum needs no meta
        // type declaration here.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("metres") << 25.0 << int(muMetres)
                                << "Current scale is :      25.00  ( pix/m)  ";
        QTest::newRow("yards, rounded")
            << 12.345 << int(muYards) << "Current scale is :      12.35  ( pix/y)  ";
        // The number is right-aligned in ten places: 1234567.00 fills them exactly, while 25.00
        // gets five blanks in front.
        QTest::newRow("half-metres")
            << 1234567.0 << int(muHalfMetres) << "Current scale is : 1234567.00  ( pix/hm)  ";
    }

    void scaleTexts()
    {
        QFETCH(double, scale);
        QFETCH(int, unit);
        QFETCH(QString, text);
        QCOMPARE(CurrentScaleText(scale, MEASUREUNIT(unit)), text);
    }

    void unitNames()
    {
        QCOMPARE(MeasureUnitName(muMetres), QStringLiteral("meters"));
        QCOMPARE(MeasureUnitName(muYards), QStringLiteral("yards"));
        QCOMPARE(MeasureUnitName(muHalfMetres), QStringLiteral("halfmetres"));
        QCOMPARE(NoScaleText(), QStringLiteral("   Currently no scale selected    "));
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty file") << qint64(0) << "0 KB"; // not a picture: no "1 KB"
        // Sizes are cut to whole KB, so 2047 / 1024 gives 1, but a file with content shows at
        // least 1 KB: 500 / 1024 would be 0.
        QTest::newRow("500 bytes") << qint64(500) << "1 KB";
        QTest::newRow("2047 bytes") << qint64(2047) << "1 KB";
        QTest::newRow("2048 bytes") << qint64(2048) << "2 KB";
        // The first factor is 64 bits wide, which keeps the whole product from overflowing an int:
        // 5 x 1024 x 1024 = 5242880 KB.
        QTest::newRow("5 GB") << qint64(5) * 1024 * 1024 * 1024 << "5242880 KB";
    }

    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(PictureSizeText(bytes), text);
    }

    void listsBmpThenJpgThenFloorPlans()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto make = [&](const QString& name, int size) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(size, 'x'));
        };
        make(QStringLiteral("b.jpg"), 10);
        make(QStringLiteral("a.jpg"), 2048);
        // The endings are matched without regard to case. Sorting ignores case too: c.bmp comes
        // before Z.BMP, though a plain character comparison would put the capital first.
        make(QStringLiteral("Z.BMP"), 1);
        make(QStringLiteral("c.bmp"), 3);
        make(QStringLiteral("d.gif"), 3);
        make(QStringLiteral("e.jpeg"), 3);
        // The last ending decides, so this is a text file and stays out of the list.
        make(QStringLiteral("f.bmp.txt"), 3);
        make(QStringLiteral("h.dxf"), 3);
        make(QStringLiteral("g.PNG"), 3);
        // A folder must not be listed, whatever its name ends with.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));

        const QList<TPictureFile> files = ListPictureFiles(dir.path());
        QStringList names;
        for (const TPictureFile& f : files)
            names << f.name;
        // BMP, then JPG, then the other floor plans (a .jpeg among them).
        QCOMPARE(names,
                 QStringList({"c.bmp", "Z.BMP", "a.jpg", "b.jpg", "e.jpeg", "g.PNG", "h.dxf"}));
        // files[2] is a.jpg; the size is kept in bytes and turned into KB for display elsewhere.
        QCOMPARE(files[2].size, qint64(2048));
    }

    void listsOnlyJpg()
    {
        QTemporaryDir dir;
        for (const char* name : {"plan.jpg", "other.gif"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QList<TPictureFile> files = ListPictureFiles(dir.path());
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].name, QStringLiteral("plan.jpg"));
        // A missing folder gives an empty list. So does an empty path, which QDir by itself would
        // take for the current directory.
        QVERIFY(ListPictureFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
        QVERIFY(ListPictureFiles(QString()).isEmpty());
    }
};

// Sets up an application object without a GUI, which is enough because no widget is created.
QTEST_GUILESS_MAIN(TestScaleMeasurement)
#include "tst_ScaleMeasurement.moc"
