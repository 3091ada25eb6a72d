/*
 * Checks how a text source of performance figures becomes the SQLite table PerformanceTable and
 * how single values are read back from it. The tests feed a source, built in memory or shipped
 * with the program, to a TDataModule1 that the whole run shares, then compare a raw dump of the
 * table, the lookup answers and the messages raised. The table stays on disk between tests, so a
 * test that needs known contents imports them first.
 */
#include "CatalogFixture.h"

#include "partlist/DataUnit.h"
#include "performance/PerformanceModel.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Writes the column count, the row count, then one value per line, row after row. The counts are
// not compared with the number of values, which lets a test build a source that runs short.
QByteArray prt(int columns, int rows, const QList<QByteArray>& values)
{
    QByteArray text = QByteArray::number(columns) + "\n" + QByteArray::number(rows) + "\n";
    for (const QByteArray& v : values)
        text += v + "\n";
    return text;
}

QList<QByteArray> numbered(int count, int from = 1)
{
    QList<QByteArray> values;
    for (int i = 0; i < count; ++i)
        values.append(QByteArray::number(from + i));
    return values;
}

// The table as text rows ("1 2 -" with "-" for an empty field) and its field names.
struct TableDump
{
    QStringList fields;
    QStringList rows;
};

// Reads the file directly instead of through the module's lookup, so the tests see what was
// stored, null fields included. If the file cannot be opened, both lists come back empty.
TableDump dump(const QString& file)
{
    TableDump result;
    {
        // The inner scope destroys db and the query before removeDatabase runs; Qt requires that
        // nothing still uses a connection when it is removed.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(file);
        if (db.open()) {
            const QSqlRecord record = db.record(QStringLiteral("PerformanceTable"));
            for (int i = 0; i < record.count(); ++i)
                result.fields.append(record.fieldName(i));
            QSqlQuery q(db);
            // SQL promises no row order without ORDER BY, and the tests address rows by position.
            q.exec(QStringLiteral("SELECT * FROM PerformanceTable ORDER BY rowid"));
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < record.count(); ++i)
                    cells.append(q.isNull(i) ? QStringLiteral("-")
                                             : QString::number(q.value(i).toDouble()));
                result.rows.append(cells.join(u' '));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    return result;
}

} // namespace

class TestPerformanceTable : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    // Declared after FDir, so it is destroyed first and the folder is removed only when the module
    // is gone.
    TDataModule1 FData;
    QStringList FMessages;

    // Opens the bytes without text mode, so CR LF pairs reach the importer unchanged. The result
    // is true when the table was replaced, even if a bad value was reported on the way.
    bool import(const QByteArray& text)
    {
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        return FData.ImportPerformanceTable(buffer);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        FData.SetDataFolder(FDir.path());
        FData.OnMessage = [this](const QString& text, const QString& caption) {
            FMessages.append(caption + u':' + text);
        };
    }

    void init() { FMessages.clear(); }

    // With 13 columns and the values 1 to 156, row r (from 0) and column c (from 1) hold 13 * r +
    // c, so a wrong row or column shows up as a wrong number.
    void fullTable()
    {
        QVERIFY(import(prt(13, 12, numbered(156))));
        const TableDump t = dump(FData.PerformanceTableFile);
        QCOMPARE(t.fields.size(), 13);
        QCOMPARE(t.fields.first(), QStringLiteral("Device_1"));
        QCOMPARE(t.fields.last(), QStringLiteral("Device_13"));
        QCOMPARE(t.rows.size(), 12);
        QCOMPARE(t.rows.at(1), QStringLiteral("14 15 16 17 18 19 20 21 22 23 24 25 26"));
        QVERIFY(FMessages.isEmpty());

        // The lookup: row blocks + 6 * (ways - 1), column from 1.
        QCOMPARE(FData.GetPerformanceValue(0, 1, 1), 1.0);
        QCOMPARE(FData.GetPerformanceValue(0, 13, 1), 13.0);
        QCOMPARE(FData.GetPerformanceValue(2, 5, 1), 2 * 13 + 5.0);
        // Blocks 5 with two ways is row 5 + 6 * 1 = 11, the last one, and 11 * 13 + 13 = 156.
        QCOMPARE(FData.GetPerformanceValue(5, 13, 2), 156.0);
        QCOMPARE(FData.GetPerformanceValue(1, 2, 2), 7 * 13 + 2.0);
        QVERIFY(FMessages.isEmpty());
    }

    void lookupOutsideTheTable_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("ways");
        QTest::newRow("column 0") << 0 << 0 << 1;
        QTest::newRow("column 14") << 0 << 14 << 1;
        QTest::newRow("blocks -1") << -1 << 1 << 1;
        // With one way this computes row 6, which exists as the first two-way row, so checking
        // only the computed row would not be enough.
        QTest::newRow("blocks 6") << 6 << 1 << 1;
        // Three ways gives row 12 and no ways gives row -6, both outside rows 0 to 11.
        QTest::newRow("three ways") << 0 << 1 << 3;
        QTest::newRow("no ways") << 0 << 1 << 0;
    }

    void lookupOutsideTheTable()
    {
        QFETCH(int, blocks);
        QFETCH(int, column);
        QFETCH(int, ways);
        QVERIFY(import(prt(13, 12, numbered(156))));
        QCOMPARE(FData.GetPerformanceValue(blocks, column, ways), -1.0);
        QVERIFY(FMessages.isEmpty());
    }

    // Seven rows are numbered 0 to 6. Blocks 0 with two ways reads the last one, 6 * 2 + 2 = 14,
    // so the limit follows the rows stored and not a fixed twelve.
    void shortTableHasFewerRows()
    {
        QVERIFY(import(prt(2, 7, numbered(14))));
        QCOMPARE(FData.GetPerformanceValue(0, 2, 2), 14.0); // row 6 exists
        QCOMPARE(FData.GetPerformanceValue(1, 2, 2), -1.0); // row 7 does not
    }

    void badValueEndsItsRecord()
    {
        QList<QByteArray> values = numbered(156);
        // This is the fifth field of the first record. The bad line is used up, fields 5 to 13
        // stay null and the next record goes on with 6. The twelfth record therefore starts at 6 +
        // 10 * 13 = 136, and 149 to 156 are never read.
        values[4] = "abc";
        QVERIFY(import(prt(13, 12, values)));
        QCOMPARE(FMessages,
                 QStringList{QStringLiteral("KESTA:Error reading the performance source file.")});
        const TableDump t = dump(FData.PerformanceTableFile);
        QCOMPARE(t.rows.size(), 12);
        QCOMPARE(t.rows.at(0), QStringLiteral("1 2 3 4 - - - - - - - - -"));
        // The second record starts at the sixth value line.
        QCOMPARE(t.rows.at(1), QStringLiteral("6 7 8 9 10 11 12 13 14 15 16 17 18"));
        // Everything after is shifted by the eight values not read.
        QCOMPARE(t.rows.at(11),
                 QStringLiteral("136 137 138 139 140 141 142 143 144 145 146 147 148"));
    }

    void shortFileRepeatsTheLastLine()
    {
        // Nine fields are asked for but only three value lines exist. Past the end, the last line
        // read fills the remaining fields without a message.
        QVERIFY(import(prt(3, 3, {"1.5", " 2.25 ", "7"})));
        const TableDump t = dump(FData.PerformanceTableFile);
        QCOMPARE(t.rows, (QStringList{"1.5 2.25 7", "7 7 7", "7 7 7"}));
        QVERIFY(FMessages.isEmpty());
    }

    void linesAreReadAsTheRunTimeDoes()
    {
        // CR LF breaks, surrounding blanks, and a line longer than 254
        // characters, whose rest is read as the next line.
        const QByteArray text = "2\r\n1\r\n" + QByteArray(250, ' ') + "4   5\r\n";
        // The 250 blanks, the 4 and three more blanks make 254 characters, so the first piece
        // yields 4 and the 5 left over counts as the second value.
        QVERIFY(import(text));
        QCOMPARE(dump(FData.PerformanceTableFile).rows, QStringList{"4 5"});
        QVERIFY(FMessages.isEmpty());
    }

    void unusableCountsKeepTheOldTable_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line") << QByteArray("13\n");
        QTest::newRow("columns not a number") << QByteArray("x\n12\n1\n");
        QTest::newRow("rows not a number") << QByteArray("13\n1.5\n1\n");
        QTest::newRow("no columns") << QByteArray("0\n12\n1\n");
        QTest::newRow("negative rows") << QByteArray("13\n-1\n1\n");
        QTest::newRow("too many columns") << QByteArray("100000\n1\n1\n");
        QTest::newRow("too many rows") << QByteArray("13\n2000000000\n1\n");
    }

    void unusableCountsKeepTheOldTable()
    {
        QFETCH(QByteArray, text);
        // Gives the refused import something to preserve: reading 42 afterwards shows that the old
        // table survived.
        QVERIFY(import(prt(1, 1, {"42"})));
        QVERIFY(!import(text));
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FData.GetPerformanceValue(0, 1, 1), 42.0);
    }

    void mutatedSourcesNeverCrash()
    {
        // Hostile sources: random changes to a valid file (fixed seed). Each
        // import either replaces the table or keeps the old one; the lookup
        // always answers.
        const QByteArray valid = prt(3, 2, {"1", "2", "3", "4", "5", "6"});
        QRandomGenerator random(1215);
        const QByteArray alphabet("0123456789.-+e \n\r\tx,");
        for (int round = 0; round < 80; ++round) {
            QByteArray bytes = valid;
            // One to four bytes are overwritten in a fresh copy, so damage does not build up over
            // the rounds and the length stays the same.
            const int changes = 1 + random.bounded(4);
            for (int i = 0; i < changes; ++i)
                bytes[random.bounded(int(bytes.size()))] =
                    alphabet.at(random.bounded(int(alphabet.size())));
            import(bytes);
            const double value = FData.GetPerformanceValue(0, 1, 1);
            // The answer -1 is finite too, so this rules out only NaN and infinity.
            QVERIFY(std::isfinite(value));
        }
    }

    void missingTableIsAReadError()
    {
        QTemporaryDir empty;
        TDataModule1 data;
        data.SetDataFolder(empty.path());
        QStringList messages;
        data.OnMessage = [&messages](const QString& text, const QString&) {
            messages.append(text);
        };
        QCOMPARE(data.GetPerformanceValue(0, 1, 1), -1.0);
        QCOMPARE(messages, QStringList{QStringLiteral("Error reading the performance table")});
        // A lookup must not leave a new database file behind, which SQLite can create merely by
        // opening a missing one.
        QVERIFY(!QFile::exists(data.PerformanceTableFile));
    }

    void shippedTableIsPlausible()
    {
        QFile file(
            QDir(testsupport::sourceDir()).filePath(QStringLiteral("data/performanceTable.prt")));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(FData.ImportPerformanceTable(file));
        QVERIFY(FMessages.isEmpty());
        const TableDump t = dump(FData.PerformanceTableFile);
        QCOMPARE(t.fields.size(), 13);
        QCOMPARE(t.rows.size(), 12);
        // Checks order instead of exact figures: values fall as blocks rise from 0 to 5, and two
        // ways lies below one way for the same column and blocks.
        for (int column = 1; column <= 13; ++column) {
            for (int ways = 1; ways <= 2; ++ways)
                for (int blocks = 1; blocks <= 5; ++blocks)
                    QVERIFY(FData.GetPerformanceValue(blocks, column, ways) <
                            FData.GetPerformanceValue(blocks - 1, column, ways));
            for (int blocks = 0; blocks <= 5; ++blocks)
                QVERIFY(FData.GetPerformanceValue(blocks, column, 2) <
                        FData.GetPerformanceValue(blocks, column, 1));
        }
        const double smallOneWayTwoDevices = FData.GetPerformanceValue(0, 2, 1);
        QVERIFY(smallOneWayTwoDevices >= 45 && smallOneWayTwoDevices <= 55);

        // The model over the shipped table: two devices, small packets, one way.
        const TPerformanceResult r = EvaluatePerformance(
            TPerformanceInputs{0, 0, 2, 60, 1}, [this](int blocks, int column, int ways) {
                return FData.GetPerformanceValue(blocks, column, ways);
            });
        QVERIFY(r.HasReaction && !r.ReactionFailed);
        QVERIFY(r.ReactionTime > 1 && r.ReactionTime < 2);
    }
};

QTEST_GUILESS_MAIN(TestPerformanceTable)
#include "tst_PerformanceTable.moc"
