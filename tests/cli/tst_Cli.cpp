// kesta-cli: every command on projects the tests make with `new`, bad input,
// and the figures against the window's.

#include "cli/Cli.h"

#include "performance/PerformanceModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cmath>

namespace {

struct TRun
{
    int code = -1;
    QString out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

TRun Run(const QStringList& arguments)
{
    TRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = RunKestaCli(QStringList{QStringLiteral("kesta-cli")} + arguments, out, err);
    out.flush();
    err.flush();
    return r;
}

QString ProgramDir()
{
    return qEnvironmentVariable("KESTA_PROGRAM_DIR");
}

// A Data folder of the test's own: the shipped catalogue and table source.
bool MakeDataFolder(const QString& folder)
{
    const QDir shipped(ProgramDir() + QStringLiteral("/Data"));
    return QDir().mkpath(folder) &&
           QFile::copy(shipped.filePath(QStringLiteral("Catalog.db")),
                       folder + QStringLiteral("/Catalog.db")) &&
           QFile::copy(shipped.filePath(QStringLiteral("performanceTable.prt")),
                       folder + QStringLiteral("/performanceTable.prt"));
}

bool WriteText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// One value of the shipped table source: row (from 0), column (from 1).
double ShippedTableValue(int row, int column)
{
    QFile f(ProgramDir() + QStringLiteral("/Data/performanceTable.prt"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    const int columns = lines.at(0).trimmed().toInt();
    return lines.at(2 + row * columns + column - 1).trimmed().toDouble();
}

} // namespace

class tst_Cli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void perfFigures();
    void perfOutOfRange();
    void perfText();
    void perfBadInput_data();
    void perfBadInput();
    void perfImportsShippedSourceOnce();
    void importPrt();
    void importPrtBadValue();
    void importPrtBadInput_data();
    void importPrtBadInput();

    void helpForEveryCommand_data();
    void helpForEveryCommand();
    void unknownCommand();
    void builtProgram();

private:
    QTemporaryDir FTemp;
    QString FData;
};

void tst_Cli::initTestCase()
{
    QVERIFY(FTemp.isValid());
    QVERIFY2(!ProgramDir().isEmpty(), "KESTA_PROGRAM_DIR is not set");
    FData = FTemp.filePath(QStringLiteral("Data"));
    QVERIFY(MakeDataFolder(FData));
}

void tst_Cli::perfFigures()
{
    // Two devices on one base station, 60 readings per hour, small packets one
    // way: the shipped table gives 50 readings per minute at two devices.
    const TRun r =
        Run({QStringLiteral("perf"), QStringLiteral("--data"), FData, QStringLiteral("--json")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const QJsonObject o = r.json();
    QCOMPARE(o[QStringLiteral("load")].toDouble(), 4.0);
    QVERIFY(qAbs(o[QStringLiteral("dutyCycle")].toDouble() - 0.0816) < 1e-4);
    QCOMPARE(o[QStringLiteral("throughputOk")].toBool(), true);
    QCOMPARE(o[QStringLiteral("dutyCycleOk")].toBool(), true);
    QVERIFY(o[QStringLiteral("rangeError")].isNull());
    QCOMPARE(o[QStringLiteral("lambda")].toDouble(), 1.0);
    QCOMPARE(o[QStringLiteral("mu")].toDouble(), ShippedTableValue(0, 2));
    QCOMPARE(o[QStringLiteral("rho")].toDouble(), 0.02);
    QVERIFY(qAbs(o[QStringLiteral("p0")].toDouble() - 0.960799) < 1e-6);
    QVERIFY(qAbs(o[QStringLiteral("ls")].toDouble() - 0.039969) < 1e-6);
    QVERIFY(qAbs(o[QStringLiteral("ws")].toDouble() - 1.223529) < 1e-6);
    QCOMPARE(o[QStringLiteral("cph")].toDouble(), 960.0);
    QVERIFY(qAbs(o[QStringLiteral("reactionTime")].toDouble() - 1.368008) < 1e-6);
    QVERIFY(qAbs(o[QStringLiteral("fastest")].toDouble() - 0.1508) < 1e-4);
    QVERIFY(qAbs(o[QStringLiteral("average")].toDouble() - 0.6542) < 1e-4);
    QVERIFY(qAbs(o[QStringLiteral("slowest")].toDouble() - 0.1950) < 1e-4);
    const QJsonObject gauges = o[QStringLiteral("gauges")].toObject();
    QCOMPARE(gauges[QStringLiteral("load")].toInt(), 4);
    QCOMPARE(gauges[QStringLiteral("fastest")].toInt(), 15);
    QCOMPARE(gauges[QStringLiteral("average")].toInt(), 65);
    QCOMPARE(gauges[QStringLiteral("slowest")].toInt(), 20);
}

void tst_Cli::perfOutOfRange()
{
    // 50 devices per base station: column 13 of the two-way two-block row,
    // decayed by exp(-50/600); 100 readings a minute is more than it carries.
    TRun r = Run({QStringLiteral("perf"), QStringLiteral("--data"), FData, QStringLiteral("--json"),
                  QStringLiteral("--packet"), QStringLiteral("long"), QStringLiteral("--mode"),
                  QStringLiteral("two-way"), QStringLiteral("--devices"), QStringLiteral("100"),
                  QStringLiteral("--stations"), QStringLiteral("2"), QStringLiteral("--readings"),
                  QStringLiteral("120")});
    QCOMPARE(r.code, 0);
    QJsonObject o = r.json();
    QVERIFY(qAbs(o[QStringLiteral("dutyCycle")].toDouble() - 30.9028) < 1e-3);
    QCOMPARE(o[QStringLiteral("dutyCycleOk")].toBool(), false);
    QCOMPARE(o[QStringLiteral("throughputOk")].toBool(), false);
    QVERIFY(qAbs(o[QStringLiteral("mu")].toDouble() -
                 ShippedTableValue(8, 13) * std::exp(-50.0 / 600.0)) < 1e-9);
    QVERIFY(o[QStringLiteral("reactionTime")].isNull());
    QVERIFY(o[QStringLiteral("p0")].isNull());
    QCOMPARE(o[QStringLiteral("gauges")].toObject()[QStringLiteral("load")].toInt(), 100);
    QCOMPARE(o[QStringLiteral("gauges")].toObject()[QStringLiteral("fastest")].toInt(), 0);

    // An input out of its range names the failed check; no reaction figures.
    r = Run({QStringLiteral("perf"), QStringLiteral("--data"), FData, QStringLiteral("--json"),
             QStringLiteral("--devices"), QStringLiteral("2500")});
    QCOMPARE(r.code, 0);
    o = r.json();
    QCOMPARE(o[QStringLiteral("rangeError")].toString(), DevicesRangeText);
    QVERIFY(o[QStringLiteral("reactionTime")].isNull());
    r = Run({QStringLiteral("perf"), QStringLiteral("--data"), FData, QStringLiteral("--json"),
             QStringLiteral("--readings"), QStringLiteral("0")});
    QCOMPARE(r.json()[QStringLiteral("rangeError")].toString(), ReadingsRangeText);
    r = Run({QStringLiteral("perf"), QStringLiteral("--data"), FData, QStringLiteral("--json"),
             QStringLiteral("--stations"), QStringLiteral("17")});
    QCOMPARE(r.json()[QStringLiteral("rangeError")].toString(), BaseStationsRangeText);
}

void tst_Cli::perfText()
{
    const TRun r = Run({QStringLiteral("perf"), QStringLiteral("--data"), FData});
    QCOMPARE(r.code, 0);
    // The dialog's texts: duty cycle to one decimal cut, reaction time to two.
    QVERIFY2(r.out.contains(QStringLiteral("Duty cycle:             0.0 %\n")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("Average reaction time:  1.36 sec\n")));
    QVERIFY(r.out.contains(QStringLiteral("System throughput:      OK\n")));
    QVERIFY(r.out.contains(QStringLiteral("Throughput:             960 CPH\n")));
    QVERIFY(r.out.contains(QStringLiteral("% Fastest:              15 ")));
}

void tst_Cli::perfBadInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("packet") << QStringList{QStringLiteral("--packet"), QStringLiteral("huge")}
                            << QStringLiteral("--packet");
    QTest::newRow("mode") << QStringList{QStringLiteral("--mode"), QStringLiteral("both")}
                          << QStringLiteral("--mode");
    QTest::newRow("devices not a number")
        << QStringList{QStringLiteral("--devices"), QStringLiteral("ten")}
        << QStringLiteral("--devices");
    QTest::newRow("unknown flag") << QStringList{QStringLiteral("--fast")}
                                  << QStringLiteral("Unknown option 'fast'");
    QTest::newRow("value missing")
        << QStringList{QStringLiteral("--devices")} << QStringLiteral("devices");
    QTest::newRow("no Data folder")
        << QStringList{QStringLiteral("--data"), QStringLiteral("/nonexistent/kesta")}
        << QStringLiteral("no Data folder");
    QTest::newRow("extra argument")
        << QStringList{QStringLiteral("more")} << QStringLiteral("unexpected argument");
}

void tst_Cli::perfBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QStringList all{QStringLiteral("perf")};
    if (!arguments.contains(QStringLiteral("--data")))
        all << QStringLiteral("--data") << FData;
    const TRun r = Run(all + arguments);
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("kesta-cli: perf: ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void tst_Cli::perfImportsShippedSourceOnce()
{
    // A Data folder without a performance table takes its shipped source, as
    // the window's first start does; without a source there is nothing to use.
    QTemporaryDir temp;
    const QString data = temp.filePath(QStringLiteral("Data"));
    QVERIFY(MakeDataFolder(data));
    QVERIFY(!QFile::exists(data + QStringLiteral("/PerformanceTable.db")));
    QCOMPARE(Run({QStringLiteral("perf"), QStringLiteral("--data"), data}).code, 0);
    QVERIFY(QFile::exists(data + QStringLiteral("/PerformanceTable.db")));

    QVERIFY(QFile::remove(data + QStringLiteral("/PerformanceTable.db")));
    QVERIFY(QFile::remove(data + QStringLiteral("/performanceTable.prt")));
    const TRun r = Run({QStringLiteral("perf"), QStringLiteral("--data"), data});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("no performance table")));
}

void tst_Cli::importPrt()
{
    QTemporaryDir temp;
    const QString data = temp.filePath(QStringLiteral("Data"));
    QVERIFY(MakeDataFolder(data));
    const QString source = temp.filePath(QStringLiteral("small.prt"));
    // Two columns and twelve rows; the capacity at two devices, small packets,
    // one way, is 40 instead of the shipped 50.
    QByteArray text = "2\r\n12\r\n";
    for (int row = 0; row < 12; ++row)
        text += QByteArray::number(30 + row) + "\r\n" + (row == 0 ? "40" : "45.5") + "\r\n";
    QVERIFY(WriteText(source, text));

    const TRun r = Run({QStringLiteral("import-prt"), source, QStringLiteral("--data"), data});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 + 1 + 12);
    QCOMPARE(lines[0], QStringLiteral("Columns: 2"));
    QCOMPARE(lines[1], QStringLiteral("Rows: 12"));
    QCOMPARE(lines[2], QStringLiteral("Row\tDevice_1\tDevice_2"));
    QCOMPARE(lines[3], QStringLiteral("1\t30\t40"));
    QCOMPARE(lines[14], QStringLiteral("12\t41\t45.5"));

    // The model reads the imported table.
    const TRun perf =
        Run({QStringLiteral("perf"), QStringLiteral("--data"), data, QStringLiteral("--json")});
    QCOMPARE(perf.json()[QStringLiteral("mu")].toDouble(), 40.0);
}

void tst_Cli::importPrtBadValue()
{
    // A value that is not a number: reported once, its record left short, the
    // next record read from the next line; the import still succeeds.
    QTemporaryDir temp;
    const QString data = temp.filePath(QStringLiteral("Data"));
    QVERIFY(MakeDataFolder(data));
    const QString source = temp.filePath(QStringLiteral("bad.prt"));
    QVERIFY(WriteText(source, "3\n2\n1.5\nabc\n7\n8\n9\n"));
    const TRun r = Run({QStringLiteral("import-prt"), source, QStringLiteral("--data"), data});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err.count(QStringLiteral("Error reading the performance source file.")), 1);
    QVERIFY(r.out.contains(QStringLiteral("\n1\t1.5\t\t\n")));
    QVERIFY(r.out.contains(QStringLiteral("\n2\t7\t8\t9\n")));
}

void tst_Cli::importPrtBadInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QByteArray() << false << QStringLiteral("no file");
    QTest::newRow("counts not numbers")
        << QByteArray("x\ny\n1\n") << true << QStringLiteral("performance source");
    QTest::newRow("empty file") << QByteArray() << true << QStringLiteral("performance source");
    QTest::newRow("too many columns")
        << QByteArray("100000\n1\n1\n") << true << QStringLiteral("performance source");
}

void tst_Cli::importPrtBadInput()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, message);
    QTemporaryDir temp;
    const QString data = temp.filePath(QStringLiteral("Data"));
    QVERIFY(MakeDataFolder(data));
    // A table already there stays as it was.
    QCOMPARE(Run({QStringLiteral("perf"), QStringLiteral("--data"), data}).code, 0);
    const QString source = temp.filePath(QStringLiteral("in.prt"));
    if (exists)
        QVERIFY(WriteText(source, content));
    const TRun r = Run({QStringLiteral("import-prt"), source, QStringLiteral("--data"), data});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    const TRun perf =
        Run({QStringLiteral("perf"), QStringLiteral("--data"), data, QStringLiteral("--json")});
    QCOMPARE(perf.json()[QStringLiteral("mu")].toDouble(), ShippedTableValue(0, 2));
}

void tst_Cli::helpForEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    for (const char* c : {"perf", "import-prt"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void tst_Cli::helpForEveryCommand()
{
    QFETCH(QString, command);
    const TRun r = Run({command, QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("Usage: kesta-cli ") + command + QLatin1Char(' ')),
             qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("--help")));
}

void tst_Cli::unknownCommand()
{
    TRun r = Run({QStringLiteral("bake")});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("unknown command \"bake\"")));
    r = Run({});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.startsWith(QStringLiteral("Usage: kesta-cli")));
    r = Run({QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("import-prt")));
}

void tst_Cli::builtProgram()
{
    // The program beside the window: exit codes and the one-line message,
    // without Qt's platform notes on stderr.
    const QString program = ProgramDir() + QStringLiteral("/kesta-cli");
    QVERIFY2(QFile::exists(program), qPrintable(program));
    QProcess p;
    p.start(program,
            {QStringLiteral("perf"), QStringLiteral("--data"), FData, QStringLiteral("--json")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QJsonDocument::fromJson(p.readAllStandardOutput())
                 .object()[QStringLiteral("load")]
                 .toDouble(),
             4.0);

    p.start(program, {QStringLiteral("perf"), QStringLiteral("--nope")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
             QStringLiteral("kesta-cli: perf: Unknown option 'nope'.\n"));
}

QTEST_MAIN(tst_Cli)
#include "tst_Cli.moc"
