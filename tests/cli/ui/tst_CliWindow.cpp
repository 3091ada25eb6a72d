// The figures `kesta-cli report` prints for a project are those of the main
// window's status bar and area edits for the same project.

#include "app/GridPanelPort.h"
#include "app/MainForm.h"
#include "coverage/ui/GridPanel.h"
#include "support/CliRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using testsupport::RunCli;
using testsupport::TCliRun;

namespace {

QString Fixed(double value)
{
    return QString::asprintf("%7.2f", value);
}

// "<value> <unit²> (<share> %)" from a report's area object.
QString EditText(const QJsonObject& area, const QString& symbol)
{
    return Fixed(area[QStringLiteral("value")].toDouble()) + QLatin1Char(' ') + symbol +
           QStringLiteral(" (") + Fixed(area[QStringLiteral("percent")].toDouble()) +
           QStringLiteral(" %)");
}

} // namespace

class tst_CliWindow : public QObject
{
    Q_OBJECT

private slots:
    void reportEqualsStatusBar_data();
    void reportEqualsStatusBar();
};

void tst_CliWindow::reportEqualsStatusBar_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString square = QStringLiteral("0,0 10,0 10,10 0,10");
    const QString obstacle = QStringLiteral("4,4 6,4 6,6 4,6");
    QTest::newRow("square") << QStringList{QStringLiteral("--perimeter"), square};
    QTest::newRow("square with obstacle") << QStringList{QStringLiteral("--perimeter"), square,
                                                         QStringLiteral("--obstacle"), obstacle};
    QTest::newRow("stations overlapping")
        << QStringList{QStringLiteral("--perimeter"), QStringLiteral("0,0 30,0 30,20 0,20"),
                       QStringLiteral("--obstacle"),  obstacle,
                       QStringLiteral("--station"),   QStringLiteral("150,150"),
                       QStringLiteral("--station"),   QStringLiteral("330,170"),
                       QStringLiteral("--rays"),      QStringLiteral("20,40")};
    QTest::newRow("yards, obstacle off")
        << QStringList{QStringLiteral("--perimeter"),    QStringLiteral("0,0 12,0 16,9 2,11"),
                       QStringLiteral("--obstacle"),     obstacle,
                       QStringLiteral("--obstacle-off"), QStringLiteral("1"),
                       QStringLiteral("--station"),      QStringLiteral("100,100"),
                       QStringLiteral("--unit"),         QStringLiteral("y")};
    QTest::newRow("2 m cells of 40 pixels")
        << QStringList{QStringLiteral("--perimeter"), square,
                       QStringLiteral("--station"),   QStringLiteral("120,300"),
                       QStringLiteral("--grid-step"), QStringLiteral("2"),
                       QStringLiteral("--px-side"),   QStringLiteral("40")};
}

void tst_CliWindow::reportEqualsStatusBar()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString folder = temp.filePath(QStringLiteral("Hall"));
    const TCliRun made =
        RunCli(QStringList{QStringLiteral("new"), folder, QStringLiteral("--data"), temp.path()} +
               arguments);
    QVERIFY2(made.code == 0, qPrintable(made.err));
    const QString project = folder + QStringLiteral("/Hall.KVD");
    const TCliRun report = RunCli({QStringLiteral("report"), project, QStringLiteral("--json")});
    QVERIFY2(report.code == 0, qPrintable(report.err));
    const QJsonObject o = QJsonDocument::fromJson(report.out.toUtf8()).object();

    // The window on the real plan editor opens the project with its own
    // command, which measures and fills the status bar.
    auto port = std::make_unique<TGridPanelPort>();
    TForm1 form(std::move(port));
    QStringList messages;
    form.MessageBox = [&messages](QMessageBox::Icon, const QString&, const QString& text,
                                  QMessageBox::StandardButtons) {
        messages << text;
        return QMessageBox::Ok;
    };
    form.ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    form.UrlOpener = [](const QUrl&) { return true; };
    form.SetProjectState(psNone);
    form.OpenProject(project);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    QCOMPARE(form.State, psSaved);

    const QString symbol = AreaSymbol(form.CurrentUnit);
    QCOMPARE(o[QStringLiteral("unit")].toString(), UnitSymbol(form.CurrentUnit));
    QCOMPARE(form.StatusPanelText(0),
             QStringLiteral("Plan Area : ") +
                 Fixed(o[QStringLiteral("planArea")][QStringLiteral("value")].toDouble()) +
                 QLatin1Char(' ') + symbol);
    QCOMPARE(form.edtMinCoveredArea->text(),
             EditText(o[QStringLiteral("inner")].toObject(), symbol));
    QCOMPARE(form.edtMaxCoveredArea->text(),
             EditText(o[QStringLiteral("outer")].toObject(), symbol));
    QCOMPARE(form.edtOverlapArea->text(),
             EditText(o[QStringLiteral("overlap")].toObject(), symbol));
    // And the cells themselves.
    QCOMPARE(form.PlanArea, o[QStringLiteral("planArea")][QStringLiteral("cells")].toDouble());
    QCOMPARE(form.MinCoveredArea, o[QStringLiteral("inner")][QStringLiteral("cells")].toDouble());
    QCOMPARE(form.MaxCoveredArea, o[QStringLiteral("outer")][QStringLiteral("cells")].toDouble());
    QCOMPARE(form.OverlapArea, o[QStringLiteral("overlap")][QStringLiteral("cells")].toDouble());
    QCOMPARE(form.StatusPanelText(4),
             QStringLiteral("Current scale : ") +
                 Fixed(o[QStringLiteral("gridStep")].toDouble() * UnitFactor(form.CurrentUnit)) +
                 QStringLiteral(" ( ") + UnitSymbol(form.CurrentUnit) +
                 QStringLiteral("/ division ) "));
}

QTEST_MAIN(tst_CliWindow)
#include "tst_CliWindow.moc"
