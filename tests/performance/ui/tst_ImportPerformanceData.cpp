// The "Import data..." command: file choice, the open failure message, and the
// import run on the opened file under the hourglass.

#include "partlist/DataUnit.h"
#include "performance/ui/DlgPerformance.h"
#include "performance/ui/ImportPerformanceData.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// Stands in for the user and the importer: command() builds a command whose three callbacks write
// into this struct, so a test can see afterwards what ran and what was shown. The callbacks hold
// the address of the Recorder, so it must outlive the command and stay where it is.
struct Recorder
{
    TImportPerformanceData command(const QString& chosen)
    {
        TImportPerformanceData c;
        // The path is captured by value. An empty string plays the part of a cancelled file
        // dialog.
        c.ChooseFile = [chosen](QWidget*) { return chosen; };
        c.Import = [this](QIODevice& file) {
            ++imports;
            imported = file.readAll();
            // overrideCursor() returns null when no override is set, so it is tested before
            // shape() is called. ArrowCursor then stands for "no hourglass during the import".
            cursorDuringImport = QApplication::overrideCursor()
                                     ? QApplication::overrideCursor()->shape()
                                     : Qt::ArrowCursor;
            // Read through the struct when the import runs, so a test may set importResult before
            // or after calling command().
            return importResult;
        };
        c.Message = [this](const QString& text, const QString& caption, QMessageBox::Icon icon) {
            messages.append(text);
            captions.append(caption);
            icons.append(icon);
        };
        return c;
    }

    int imports = 0;
    bool importResult = true;
    QByteArray imported;
    Qt::CursorShape cursorDuringImport = Qt::ArrowCursor;
    QStringList messages;
    QStringList captions;
    QList<QMessageBox::Icon> icons;
};

} // namespace

class TestImportPerformanceData : public QObject
{
    Q_OBJECT

private slots:
    void cancelledChoiceDoesNothing();
    void unreadableFileIsReported();
    void importsTheChosenFile();
    void importFailureIsTheResult();
    void importedTableFeedsTheDialog();
};

void TestImportPerformanceData::cancelledChoiceDoesNothing()
{
    Recorder r;
    QVERIFY(!ImportPerformanceData(nullptr, r.command(QString())));
    QCOMPARE(r.imports, 0);
    QVERIFY(r.messages.isEmpty());
}

void TestImportPerformanceData::unreadableFileIsReported()
{
    QTemporaryDir dir;
    // The directory is new and the file is never created in it, so opening must fail.
    const QString missing = dir.filePath(QStringLiteral("gone.prt"));
    Recorder r;
    QWidget window;
    QVERIFY(!ImportPerformanceData(&window, r.command(missing)));
    QCOMPARE(r.imports, 0);
    QCOMPARE(r.messages, QStringList{QStringLiteral("Unable to open file : ") + missing});
    QCOMPARE(r.captions, QStringList{QStringLiteral("KESTA")});
    QCOMPARE(r.icons.first(), QMessageBox::Critical);

    // The import at first start opens its file the same way.
    QVERIFY(!ImportPerformanceFile(missing, r.command(QString())));
    // Both calls share one recorder, so the second failure brings the list from one message to
    // two. ImportPerformanceFile takes the path as an argument, and the message names that path
    // although the command's own choice is empty.
    QCOMPARE(r.messages.size(), 2);
    QCOMPARE(r.messages.last(), QStringLiteral("Unable to open file : ") + missing);
    QCOMPARE(r.imports, 0);
}

void TestImportPerformanceData::importsTheChosenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.prt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is open without the Text flag, so the CR LF pairs reach the disk unchanged on any
    // platform. The text-mode check below depends on that.
    file.write("2\r\n1\r\n 12.5 \r\n7\r\n");
    // Closing flushes the buffered bytes, which the command's own open of the same path has to
    // see.
    file.close();

    Recorder r;
    QVERIFY(ImportPerformanceData(nullptr, r.command(path)));
    QCOMPARE(r.imports, 1);
    // Opened in text mode: the line breaks arrive as single new-lines.
    QCOMPARE(r.imported, QByteArray("2\n1\n 12.5 \n7\n"));
    QCOMPARE(r.cursorDuringImport, Qt::WaitCursor);
    // The hourglass must be gone again once the command returns, or the application would keep the
    // wait cursor.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(r.messages.isEmpty());
}

void TestImportPerformanceData::importFailureIsTheResult()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.prt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\n");
    file.close();

    Recorder r;
    r.importResult = false;
    QVERIFY(!ImportPerformanceData(nullptr, r.command(path)));
    QCOMPARE(r.imports, 1);
    // The cursor has to be restored on the failure path as well.
    QVERIFY(!QApplication::overrideCursor());
}

void TestImportPerformanceData::importedTableFeedsTheDialog()
{
    QTemporaryDir dir;
    TDataModule1 catalogue;
    catalogue.SetDataFolder(dir.path());
    QStringList catalogueMessages;
    catalogue.OnMessage = [&catalogueMessages](const QString& text, const QString&) {
        catalogueMessages.append(text);
    };

    Recorder r;
    TImportPerformanceData command =
        r.command(testsupport::sourceDir() + QStringLiteral("/data/performanceTable.prt"));
    // Replaces the recorder's Import with the real table import, so r.imports stays at 0 here and
    // the recorder serves just for the path and the messages.
    command.Import = [&catalogue](QIODevice& file) {
        return catalogue.ImportPerformanceTable(file);
    };
    QVERIFY(ImportPerformanceData(nullptr, command));
    QVERIFY(catalogueMessages.isEmpty());
    QVERIFY(r.messages.isEmpty());

    // Two devices reading once a minute on the shipped table's 50 a minute.
    TPerformanceDialog dialog;
    // The lookup refers to the catalogue, which is declared before the dialog and therefore
    // destroyed after it.
    dialog.SetLookup([&catalogue](int blocks, int column, int ways) {
        return catalogue.GetPerformanceValue(blocks, column, ways);
    });
    QStringList dialogMessages;
    // Set before show(), so that messages raised while the dialog opens are collected too.
    dialog.Message = [&dialogMessages](const QString& text, const QString&, QMessageBox::Icon) {
        dialogMessages.append(text);
    };
    dialog.show();
    QCOMPARE(dialog.LastResult().Mu, 50.0);
    QCOMPARE(dialog.edtMediumTransationTime->text(), QStringLiteral("1.36 sec"));
    // The three gauges share out 100 percent: 15 + 65 + 20.
    QCOMPARE(dialog.FastestGauge->value(), 15);
    QCOMPARE(dialog.AverageGauge->value(), 65);
    QCOMPARE(dialog.SlowestGauge->value(), 20);
    QVERIFY(dialogMessages.isEmpty());
    QVERIFY(catalogueMessages.isEmpty());
}

QTEST_MAIN(TestImportPerformanceData)
#include "tst_ImportPerformanceData.moc"
