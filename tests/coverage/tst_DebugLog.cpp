/*
 * Drives the plan model's station log and debug messages, then reads the resulting files back from
 * disk or collects what the host callbacks receive. Each test builds its own model and, where it
 * needs a file, a temporary directory. Whether the log is on outlives a single model, so a test
 * that leaves it on would affect the next one unless it is switched off in between. File names are
 * set before the log or the debug output is started.
 */
#include "PlanFixture.h"

#include "coverage/PlanModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace planfixture;

namespace {

// A file that cannot be opened and an empty file both give an empty list. Skipping empty parts
// drops the piece after the final newline, so "one\ntwo\n" gives two entries.
QStringList Lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class tst_DebugLog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void activationStartsAFreshFile();
    void modeChangesAndStationsAreLogged();
    void inactiveLogWritesNothing();
    void unwritableLogReportedOnce();
    void debugMessages();
    void initDebugFailure_data();
    void initDebugFailure();
};

void tst_DebugLog::cleanup()
{
    // The station log state is class-wide: leave it off for the next test.
    TPlanModel model;
    // Qt Test calls cleanup after each test function and data row, even when a failed QVERIFY has
    // returned early, so the reset cannot be skipped.
    model.ActivateLogFile(true);
    model.ActivateLogFile(false);
}

void tst_DebugLog::activationStartsAFreshFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    TPlanModel model;
    SetUp(model);
    model.SetDebugFileName(path);
    model.ActivateLogFile(true);
    // Adds at least one line after the start line, so the next activation has something to
    // discard.
    model.SetDrawingMode(dmMoveBaseStation);
    QVERIFY(Lines(path).size() > 1);
    model.ActivateLogFile(true);
    const QStringList lines = Lines(path);
    // Exactly one line shows that activating an already active log empties the file and writes the
    // start line once.
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().endsWith(QStringLiteral(" : Start log ...")));
    // date, two blanks, time
    QVERIFY(lines.first().contains(QStringLiteral("  ")));
}

void tst_DebugLog::modeChangesAndStationsAreLogged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    TPlanModel model;
    SetUp(model);
    // Drawn before the log is activated, so the mode changes made while drawing stay out of the
    // file.
    Perimeter(model, 1, 1, 10, 10);
    model.SetDrawingMode(dmMoveBaseStation);
    model.SetDebugFileName(path);
    model.ActivateLogFile(true);
    model.SetDrawingMode(dmGrid);
    QVERIFY(Lines(path).last().endsWith(QStringLiteral(" : Set Drawing mnode to ==> dmGrid")));
    Paint(model);
    // After switching to dmGrid, painting is expected to be logged under dmBoundary, so the two
    // messages differ in the mode they name.
    QVERIFY(Lines(path).join('\n').contains(QStringLiteral(" : DrawAllCoveredAreas: dmBoundary")));
    const int id = PlaceStation(model, QPoint(100, 100));
    const QString all = Lines(path).join('\n');
    QVERIFY(all.contains(QStringLiteral(" : Set Drawing mnode to ==> dmAddBaseStation")));
    QVERIFY(all.contains(QStringLiteral(" : Create BS : %1").arg(id)));
    QVERIFY(all.contains(QStringLiteral(" : Add BS to list ...")));
    QVERIFY(all.contains(QStringLiteral(" : BEGIN COMPUTE --------------------------")));
    Paint(model);
    QVERIFY(Lines(path).join('\n').contains(
        QStringLiteral(" : DrawAllCoveredAreas: dmAddBaseStation")));
}

void tst_DebugLog::inactiveLogWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    TPlanModel model;
    SetUp(model);
    model.SetDebugFileName(path);
    model.SetDrawingMode(dmMoveBaseStation);
    Paint(model);
    // Tests for the file itself, since Lines() would return an empty list for an empty file too.
    QVERIFY(!QFile::exists(path));
    model.ActivateLogFile(true);
    model.ActivateLogFile(false);
    model.SetDrawingMode(dmGrid);
    // The single line comes from the activation; neither switching off nor the later mode change
    // adds one.
    QCOMPARE(Lines(path).size(), 1);
}

void tst_DebugLog::unwritableLogReportedOnce()
{
    QTemporaryDir dir;
    TPlanModel model;
    SetUp(model);
    QStringList errors;
    model.HostError = [&](const QString& text, const QString&) { errors << text; };
    // Opening a file for writing does not create its parent folders, so each attempt to open this
    // path fails.
    model.SetDebugFileName(dir.filePath(QStringLiteral("missing/folder/log.txt")));
    model.ActivateLogFile(true);
    model.SetDrawingMode(dmMoveBaseStation);
    model.SetDrawingMode(dmGrid);
    Perimeter(model, 1, 1, 10, 10);
    PlaceStation(model, QPoint(100, 100));
    Paint(model);
    // Activation, two mode changes, drawing, placing and painting together raise one error, and
    // the station is still placed.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(model.GetBaseStationsCount(), 1);
    // A new activation reports again.
    model.ActivateLogFile(false);
    model.ActivateLogFile(true);
    QCOMPARE(errors.size(), 2);
}

void tst_DebugLog::debugMessages()
{
    TPlanModel model;
    QStringList shown;
    model.HostMessage = [&](const QString& text, const QString& caption) {
        shown << caption + QLatin1Char('/') + text;
    };
    model.DebugMessage(QStringLiteral("off"));
    QVERIFY(shown.isEmpty());
    model.SetDebugMode(true);
    model.DebugMessage(QStringLiteral("hello"));
    QCOMPARE(shown, QStringList{QStringLiteral("Debug/hello")});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("debug.txt"));
    {
        TPlanModel fileModel;
        fileModel.SetDebugFileName(path);
        fileModel.SetDebugMode(true);
        fileModel.SetFileDebug(true);
        fileModel.CreateWnd(); // InitDebug
        fileModel.DebugMessage(QStringLiteral("one"));
        fileModel.DebugMessage(QStringLiteral("two"));
        // Read while the model is still alive, so each message must have reached the disk without
        // waiting for the file to be closed.
        QCOMPARE(Lines(path), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    } // FinishDebug
    QCOMPARE(Lines(path).size(), 2);
}

void tst_DebugLog::initDebugFailure_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK: messages on the screen") << true;
    QTest::newRow("Cancel: no messages") << false;
}

void tst_DebugLog::initDebugFailure()
{
    QFETCH(bool, ok);
    QTemporaryDir dir;
    TPlanModel model;
    QStringList asked;
    model.HostOkCancel = [&](const QString& text, const QString& caption) {
        asked << caption + QLatin1Char('/') + text;
        return ok;
    };
    model.SetDebugFileName(dir.filePath(QStringLiteral("missing/debug.txt")));
    model.SetDebugMode(true);
    model.SetFileDebug(true);
    model.InitDebug();
    QCOMPARE(asked, QStringList{QStringLiteral(
                        "Eebug message/Error opening or creating the debug file. Continue with "
                        "debug messages on the screen ?")});
    // OK turns file output off and keeps debug mode on; Cancel leaves the file flag set but turns
    // debug mode off, which silences the messages.
    QCOMPARE(model.FileDebug(), !ok);
    QCOMPARE(model.DebugMode(), ok);
}

QTEST_GUILESS_MAIN(tst_DebugLog)
#include "tst_DebugLog.moc"
