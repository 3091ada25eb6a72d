#include "coverage/WriteDebug.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestWriteDebug : public QObject
{
    Q_OBJECT

private slots:
    void newFileHoldsOnlyItsFirstLine()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("log.txt"));
        QVERIFY(WriteDebug(QStringLiteral("Start log ..."), file, true));
        QVERIFY(WriteDebug(QStringLiteral("BEGIN COMPUTE"), file, false));
        QVERIFY(WriteDebug(QStringLiteral("Start log ..."), file, true)); // truncates
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(" : Start log ..."));
        QVERIFY(lines[0].contains("  "));
        QVERIFY(lines[1].isEmpty());
    }

    void appendingNeedsAnExistingFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("missing.txt"));
        QVERIFY(!WriteDebug(QStringLiteral("line"), file, false));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!WriteDebug(QStringLiteral("line"), QString(), true));
        QVERIFY(
            !WriteDebug(QStringLiteral("line"), dir.filePath(QStringLiteral("no/dir.txt")), true));
    }

    void lineFormat()
    {
        const QString line = FormatDebugLine(QStringLiteral("Create BS : 4"));
        QVERIFY(line.endsWith(QStringLiteral(" : Create BS : 4")));
        QVERIFY(line.indexOf(QStringLiteral("  ")) > 0);
    }
};

QTEST_GUILESS_MAIN(TestWriteDebug)
#include "tst_WriteDebug.moc"
