// The "Import data..." command: file choice, the open failure message, and the
// import run on the opened file under the hourglass.

#include "performance/ui/ImportPerformanceData.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

struct Recorder
{
    TImportPerformanceData command(const QString& chosen)
    {
        TImportPerformanceData c;
        c.ChooseFile = [chosen](QWidget*) { return chosen; };
        c.Import = [this](QIODevice& file) {
            ++imports;
            imported = file.readAll();
            cursorDuringImport = QApplication::overrideCursor()
                                     ? QApplication::overrideCursor()->shape()
                                     : Qt::ArrowCursor;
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
    const QString missing = dir.filePath(QStringLiteral("gone.prt"));
    Recorder r;
    QWidget window;
    QVERIFY(!ImportPerformanceData(&window, r.command(missing)));
    QCOMPARE(r.imports, 0);
    QCOMPARE(r.messages, QStringList{QStringLiteral("Unable to open file : ") + missing});
    QCOMPARE(r.captions, QStringList{QStringLiteral("KESTA")});
    QCOMPARE(r.icons.first(), QMessageBox::Critical);
}

void TestImportPerformanceData::importsTheChosenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.prt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2\r\n1\r\n 12.5 \r\n7\r\n");
    file.close();

    Recorder r;
    QVERIFY(ImportPerformanceData(nullptr, r.command(path)));
    QCOMPARE(r.imports, 1);
    // Opened in text mode: the line breaks arrive as single new-lines.
    QCOMPARE(r.imported, QByteArray("2\n1\n 12.5 \n7\n"));
    QCOMPARE(r.cursorDuringImport, Qt::WaitCursor);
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
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestImportPerformanceData)
#include "tst_ImportPerformanceData.moc"
