/*
 * Checks how pens and brushes are turned into five-byte records and back: four colour bytes, then
 * one style ordinal. The style tables are tested first in both directions, then whole records
 * written to a byte buffer and read again. Plain QPen and QBrush carry only what Qt can express,
 * while TRecordPen and TRecordBrush also reproduce bytes that Qt has no value for, until they are
 * changed. Pen width is not part of a record, so reading must leave the target's width alone.
 */
#include "plan/PenBrushRecord.h"
#include "support/TestSupport.h"

#include <QTest>

class TestPenBrushRecord : public QObject
{
    Q_OBJECT

private slots:
    // The third column is needed because the pen mapping is not reversible: ordinals 6 and 200
    // both read as a solid line, and a solid line is written as 0.
    void penStyles_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("writtenBack");
        QTest::newRow("solid") << 0 << int(Qt::SolidLine) << 0;
        QTest::newRow("dash") << 1 << int(Qt::DashLine) << 1;
        QTest::newRow("dot") << 2 << int(Qt::DotLine) << 2;
        QTest::newRow("dash-dot") << 3 << int(Qt::DashDotLine) << 3;
        QTest::newRow("dash-dot-dot") << 4 << int(Qt::DashDotDotLine) << 4;
        QTest::newRow("clear") << 5 << int(Qt::NoPen) << 5;
        QTest::newRow("inside-frame") << 6 << int(Qt::SolidLine) << 0;
        QTest::newRow("unknown") << 200 << int(Qt::SolidLine) << 0;
    }

    void penStyles()
    {
        QFETCH(int, ordinal);
        QFETCH(int, style);
        QFETCH(int, writtenBack);
        // The cast narrows to one byte, so ordinals in the table must stay within 0 to 255.
        QCOMPARE(int(PenStyleFromOrdinal(std::uint8_t(ordinal))), style);
        QCOMPARE(int(PenStyleToOrdinal(Qt::PenStyle(style))), writtenBack);
    }

    // Ordinals 0 to 7 each have their own Qt pattern, so one column serves both directions.
    void brushStyles_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<int>("style");
        QTest::newRow("solid") << 0 << int(Qt::SolidPattern);
        QTest::newRow("clear") << 1 << int(Qt::NoBrush);
        QTest::newRow("horizontal") << 2 << int(Qt::HorPattern);
        QTest::newRow("vertical") << 3 << int(Qt::VerPattern);
        QTest::newRow("forward diagonal") << 4 << int(Qt::FDiagPattern);
        QTest::newRow("backward diagonal") << 5 << int(Qt::BDiagPattern);
        QTest::newRow("cross") << 6 << int(Qt::CrossPattern);
        QTest::newRow("diagonal cross") << 7 << int(Qt::DiagCrossPattern);
    }

    void brushStyles()
    {
        QFETCH(int, ordinal);
        QFETCH(int, style);
        QCOMPARE(int(BrushStyleFromOrdinal(std::uint8_t(ordinal))), style);
        QCOMPARE(int(BrushStyleToOrdinal(Qt::BrushStyle(style))), ordinal);
        // Independent of the row: 8 is the first ordinal past the table and falls back to solid,
        // and a Qt pattern without an ordinal is written as 0, again solid.
        QCOMPARE(int(BrushStyleFromOrdinal(8)), int(Qt::SolidPattern));
        QCOMPARE(int(BrushStyleToOrdinal(Qt::Dense4Pattern)), 0);
    }

    void penRecordBytesAndWidthKept()
    {
        QPen pen(QColor(0x11, 0x22, 0x33), 3, Qt::DashDotLine);
        BinaryWriter writer;
        WritePenRecord(writer, pen);
        // The last byte is the ordinal of DashDotLine, not the width, which is also 3 here.
        QCOMPARE(testsupport::hex(writer.bytes()), QStringLiteral("11 22 33 00 03"));

        // Differs from the written pen in colour, style and width, so the checks below show which
        // of them the read replaces.
        QPen target(Qt::black, 7, Qt::SolidLine);
        BinaryReader reader(writer.bytes());
        ReadPenRecord(reader, target);
        QVERIFY(reader.atEnd());
        QCOMPARE(target.color(), QColor(0x11, 0x22, 0x33));
        QCOMPARE(target.style(), Qt::DashDotLine);
        QCOMPARE(target.width(), 7);
    }

    void brushRecordBytesAndRoundTrip()
    {
        QBrush brush(QColor(255, 0, 128), Qt::DiagCrossPattern);
        BinaryWriter writer;
        WriteBrushRecord(writer, brush);
        QCOMPARE(testsupport::hex(writer.bytes()), QStringLiteral("FF 00 80 00 07"));

        QBrush target;
        BinaryReader reader(writer.bytes());
        ReadBrushRecord(reader, target);
        QCOMPARE(target.color(), QColor(255, 0, 128));
        QCOMPARE(target.style(), Qt::DiagCrossPattern);
    }

    void systemColoursAndAlpha()
    {
        // A system colour never reads as its raw number.
        const QColor system = ColorFromTColor(0xFF000005u);
        QVERIFY(system.isValid());
        // Red sits in the lowest byte, so 1, 2, 3 becomes 0x00030201; the alpha of 10 is dropped
        // and the top byte stays 0.
        QCOMPARE(TColorFromColor(QColor(1, 2, 3, 10)), TColor(0x00030201u));
        QCOMPARE(ColorFromTColor(0x00030201u), QColor(1, 2, 3));
    }

    // Record pens and brushes give back the bytes they read: system colours,
    // the inside-frame pen and ordinals beyond Qt's styles included.
    void recordsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("pen");
        QTest::newRow("pen, system colour") << QByteArray::fromHex("0F00008000") << true;
        // The colour is an ordinary one, so only the style byte is at stake: going through Qt's
        // solid line would turn 06 into 00.
        QTest::newRow("pen, inside frame") << QByteArray::fromHex("0080FF0006") << true;
        QTest::newRow("pen, system colour, inside frame")
            << QByteArray::fromHex("050000FF06") << true;
        // C8 is 200, the unknown ordinal from the pen style table.
        QTest::newRow("pen, unknown style") << QByteArray::fromHex("11223300C8") << true;
        QTest::newRow("brush, system colour") << QByteArray::fromHex("0D00008007") << false;
        QTest::newRow("brush, unknown style") << QByteArray::fromHex("1122330009") << false;
        QTest::newRow("plain brush") << QByteArray::fromHex("FF00800007") << false;
    }

    void recordsRoundTrip()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, pen);
        BinaryReader reader(record);
        BinaryWriter writer;
        if (pen) {
            TRecordPen p(Qt::black, 4);
            ReadPenRecord(reader, p);
            QCOMPARE(p.width(), 4);
            WritePenRecord(writer, p);
            // A copy keeps the record; the painted colour is a real one.
            const TRecordPen copy = p;
            BinaryWriter again;
            WritePenRecord(again, copy);
            QCOMPARE(again.bytes(), record);
            QVERIFY(p.color().isValid());
        } else {
            TRecordBrush b;
            ReadBrushRecord(reader, b);
            WriteBrushRecord(writer, b);
        }
        QVERIFY(reader.atEnd());
        QCOMPARE(testsupport::hex(writer.bytes()), testsupport::hex(record));
    }

    // Once the planner changes a pen or brush, the record read is forgotten.
    void changedRecordsWriteTheirNewValues()
    {
        TRecordPen pen;
        BinaryReader penReader(QByteArray::fromHex("0F00008006"));
        ReadPenRecord(penReader, pen);
        pen.setColor(QColor(1, 2, 3));
        BinaryWriter changed;
        WritePenRecord(changed, pen);
        // Changing the colour also gives up the remembered style byte: ordinal 6 was read as a
        // solid line, so 00 is written instead of 06.
        QCOMPARE(testsupport::hex(changed.bytes()), QStringLiteral("01 02 03 00 00"));

        // Reading again gives the pen a remembered record once more, so that the assignment below
        // has one to discard.
        BinaryReader again(QByteArray::fromHex("0F00008006"));
        ReadPenRecord(again, pen);
        pen = QPen(Qt::red, 2, Qt::DotLine);
        BinaryWriter replaced;
        WritePenRecord(replaced, pen);
        QCOMPARE(testsupport::hex(replaced.bytes()), QStringLiteral("FF 00 00 00 02"));

        TRecordBrush brush;
        BinaryReader brushReader(QByteArray::fromHex("0D00008009"));
        ReadBrushRecord(brushReader, brush);
        brush.setStyle(Qt::CrossPattern);
        BinaryWriter restyled;
        WriteBrushRecord(restyled, brush);
        // Only the style byte is compared, since the colour bytes depend on what the system colour
        // was resolved to.
        QCOMPARE(testsupport::hex(restyled.bytes().right(1)), QStringLiteral("06"));
    }

    void shortRecordsThrow()
    {
        QPen pen;
        // The colour is complete but the style byte is missing; the brush record below ends inside
        // the colour.
        BinaryReader penReader(QByteArray::fromHex("11223300"));
        QVERIFY_THROWS_EXCEPTION(StreamError, ReadPenRecord(penReader, pen));
        QBrush brush;
        BinaryReader brushReader(QByteArray::fromHex("1122"));
        QVERIFY_THROWS_EXCEPTION(StreamError, ReadBrushRecord(brushReader, brush));
    }
};

QTEST_GUILESS_MAIN(TestPenBrushRecord)
#include "tst_PenBrushRecord.moc"
