/*
 * Checks the byte layout that BinaryWriter produces and that BinaryReader takes it back in the
 * same order of calls. The data has no type marks, so the reads must mirror the writes. Input that
 * is too short, or a count that the remaining bytes cannot hold, must end in a StreamError.
 */
#include "plan/BinaryStream.h"
#include "support/TestSupport.h"

#include <QTest>

class TestBinaryStream : public QObject
{
    Q_OBJECT

private slots:
    void writesLittleEndian()
    {
        BinaryWriter w;
        w.writeInt32(-2);
        w.writeUInt16(0x1234);
        w.writeUInt8(0xAB);
        w.writeDouble(1.0);
        // Low bytes come first: -2 gives FE FF FF FF and 0x1234 gives 34 12. The double 1.0 is
        // 0x3FF0000000000000, so its F0 3F ends the row.
        QCOMPARE(testsupport::hex(w.bytes()),
                 QStringLiteral("FE FF FF FF 34 12 AB 00 00 00 00 00 00 F0 3F"));
    }

    void readsBackWhatWasWritten()
    {
        BinaryWriter w;
        w.writeInt32(123456789);
        w.writeInt16(-300);
        w.writeFloat(2.5f);
        w.writeDouble(-0.125);
        w.writeShortString("abc", 5);
        BinaryReader r(w.bytes());
        QCOMPARE(r.readInt32(), 123456789);
        QCOMPARE(r.readInt16(), qint16(-300));
        QCOMPARE(r.readFloat(), 2.5f);
        QCOMPARE(r.readDouble(), -0.125);
        QCOMPARE(r.readShortString(5), QByteArray("abc"));
        QVERIFY(r.atEnd());
    }

    void shortStringIsCutToCapacity()
    {
        BinaryWriter w;
        w.writeShortString("abcdefgh", 4);
        // One length byte plus the full capacity of four characters.
        QCOMPARE(w.bytes().size(), 5);
        // The length byte claims 9 characters but the field holds 4, so the reader must go by the
        // capacity.
        BinaryReader r(QByteArray("\x09wxyz", 5));
        QCOMPARE(r.readShortString(4), QByteArray("wxyz"));
    }

    void shortReadThrows()
    {
        BinaryReader r(QByteArray("\x01\x02\x03", 3));
        QVERIFY_THROWS_EXCEPTION(StreamError, r.readInt32());
    }

    void hostileCountsAreRefused_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("itemSize");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("fits exactly") << qint64(2) << qint64(4) << true;
        QTest::newRow("one too many") << qint64(3) << qint64(4) << false;
        QTest::newRow("negative") << qint64(-1) << qint64(4) << false;
        // 0x7fffffff items of 8 bytes need more than 32 bits, so a product cut to 32 bits could
        // slip past the check.
        QTest::newRow("huge") << qint64(0x7fffffff) << qint64(8) << false;
        QTest::newRow("zero") << qint64(0) << qint64(8) << true;
    }

    void hostileCountsAreRefused()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, itemSize);
        QFETCH(bool, accepted);
        // Eight bytes remain: 2 items of 4 fit exactly, while 3 items need 12.
        BinaryReader r(QByteArray(8, '\0'));
        bool threw = false;
        try {
            r.requireItems(count, itemSize);
        } catch (const StreamError&) {
            threw = true;
        }
        QCOMPARE(!threw, accepted);
    }
};

QTEST_GUILESS_MAIN(TestBinaryStream)
#include "tst_BinaryStream.moc"
