/*
 * Drives the start dialog, the about box, the flashing label, the folder chooser and the splash
 * window as a user would, and compares what they show and return. Mouse clicks go to the real
 * child widgets once the window is exposed. Where a class would turn to the world outside, a hook
 * such as Picker, UrlOpener or OnMessage gets a lambda that records the call and gives a fixed
 * answer. Tests with a _data function run once for each row of its table.
 */
#include "app/AboutDialog.h"
#include "app/BrowseForFolder.h"
#include "app/FlashLabel.h"
#include "app/SplashForm.h"
#include "app/StartDialog.h"

#include <QEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a fake folder picker was asked and what it answers.
struct TPickerCall
{
    int calls = 0;
    QWidget* owner = nullptr;
    QString caption;
    QString directory;
    QFileDialog::Options options;
    QString answer;

    // The function returned keeps a pointer to this object, so the object must outlive the
    // chooser's calls and stay where it is. The answer is read at the time of the call, so a test
    // can change it between two calls of Execute.
    TBrowseForFolder::TPicker picker()
    {
        return [this](QWidget* o, const QString& c, const QString& d, QFileDialog::Options opts) {
            ++calls;
            owner = o;
            caption = c;
            directory = d;
            options = opts;
            return answer;
        };
    }
};

QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Clicks the button's indicator: the middle of a wide button lies beyond its text.
void ClickRadio(QRadioButton* button)
{
    // The point 6 pixels from the left edge, at half the height, falls on the round indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void ClickRow(QListWidget* list, int row)
{
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list itself. The row must exist and the list must be laid out, which is why the tests wait
    // for the window first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

// A real double click: the first press selects, the second one reports the double click.
void DoubleClickRow(QListWidget* list, int row)
{
    ClickRow(list, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(row)).center());
}

} // namespace

class TestSmallWindows : public QObject
{
    Q_OBJECT

private slots:
    void startDialogOffersMoreFilesFirst();
    void startDialogChoice_data();
    void startDialogChoice();
    void startDialogNewProjectClearsTheChoice();
    void startDialogListKeepsAChoice();
    void startDialogRunsModally();

    void aboutBoxOpensTheMakersSite();
    void aboutBoxLinkLightsUnderTheMouse();

    void flashLabelRate_data();
    void flashLabelRate();
    void flashLabelFlashes();

    void browseForFolderLastSlash_data();
    void browseForFolderLastSlash();
    void browseForFolderExecute();
    void browseForFolderFlags();

    void splashDisplayTime_data();
    void splashDisplayTime();
    void splashShowsAndCloses();
};

void TestSmallWindows::startDialogOffersMoreFilesFirst()
{
    const QStringList recent{u"/p/Hall7/Hall7.KVD"_s, u"/p/Depot/Depot.KVD"_s};
    TStartDialog dialog;
    // The dialog gets a pointer to the list. The list is declared before the dialog here and in
    // the other tests, so it is destroyed after it.
    dialog.RecentFiles = &recent;
    QCOMPARE(dialog.windowTitle(), u"KESTA"_s);
    dialog.show();
    // "More files ..." takes row 0, so the recent project with index i stands in row i + 1. The
    // row numbers in the tests below count this way.
    QCOMPARE(ListTexts(dialog.lstRecentlyFiles),
             (QStringList{u"More files ..."_s, u"/p/Hall7/Hall7.KVD"_s, u"/p/Depot/Depot.KVD"_s}));
    QVERIFY(!dialog.lstRecentlyFiles->isEnabled());
    QVERIFY(dialog.rbNewProject->isChecked());
    QVERIFY(!dialog.rbOpenExisting->isChecked());

    // Shown again, the list is built afresh.
    dialog.hide();
    dialog.show();
    // One fixed entry and two projects make 3. Entries added to the old ones on the second show
    // would make 6.
    QCOMPARE(dialog.lstRecentlyFiles->count(), 3);

    // Without recent projects only "More files ..." is offered.
    TStartDialog empty;
    // RecentFiles is left unset here, so the dialog must also work without any list.
    empty.show();
    QCOMPARE(ListTexts(empty.lstRecentlyFiles), QStringList{u"More files ..."_s});
}

void TestSmallWindows::startDialogChoice_data()
{
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<bool>("openExisting");
    QTest::addColumn<int>("row");       // clicked after choosing; -1 none
    QTest::addColumn<QString>("close"); // "ok", "double" or "cancel"
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("newProject");
    QTest::addColumn<bool>("moreFiles");

    const QStringList two{u"/p/A/A.KVD"_s, u"/p/B/B.KVD"_s};
    // Kept as int because the column is declared int. QTest compares the types and would stop at
    // an enum value.
    const int ok = QDialog::Accepted;
    QTest::newRow("new project") << two << false << -1 << u"ok"_s << ok << QString() << true
                                 << false;
    QTest::newRow("open with empty list selects More files")
        << QStringList() << true << -1 << u"ok"_s << ok << u"More files ..."_s << false << true;
    QTest::newRow("open selects More files first")
        << two << true << -1 << u"ok"_s << ok << u"More files ..."_s << false << true;
    // Row 2 is the second project, since row 0 is "More files ...".
    QTest::newRow("recent entry by OK")
        << two << true << 2 << u"ok"_s << ok << u"/p/B/B.KVD"_s << false << false;
    QTest::newRow("recent entry by double click")
        << two << true << 1 << u"double"_s << ok << u"/p/A/A.KVD"_s << false << false;
    QTest::newRow("More files by double click")
        << two << true << 0 << u"double"_s << ok << u"More files ..."_s << false << true;
    // Row 1 is clicked before the cancel, yet SelectedFile must stay empty. The last two values
    // are not compared for this row, as the test asks for them after an accepted dialog only.
    QTest::newRow("cancel") << two << true << 1 << u"cancel"_s << int(QDialog::Rejected)
                            << QString() << false << false;
}

void TestSmallWindows::startDialogChoice()
{
    QFETCH(QStringList, recent);
    QFETCH(bool, openExisting);
    QFETCH(int, row);
    QFETCH(QString, close);
    QFETCH(int, result);
    QFETCH(QString, selected);
    QFETCH(bool, newProject);
    QFETCH(bool, moreFiles);

    TStartDialog dialog;
    dialog.RecentFiles = &recent;
    dialog.show();
    // Clicks need a laid out and exposed window, otherwise the row rectangles and button positions
    // may not be final.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (openExisting) {
        ClickRadio(dialog.rbOpenExisting);
        QVERIFY(dialog.lstRecentlyFiles->isEnabled());
    }
    // A row to be double clicked is left alone here, because DoubleClickRow makes the first click
    // itself.
    if (row >= 0 && close != u"double"_s)
        ClickRow(dialog.lstRecentlyFiles, row);
    if (close == u"ok"_s) {
        QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    } else if (close == u"double"_s) {
        DoubleClickRow(dialog.lstRecentlyFiles, row);
    } else {
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    }
    // Each of the three ways must close the dialog by itself. The result and the selected file are
    // read after that, when the dialog object still exists.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.SelectedFile, selected);
    if (result == QDialog::Accepted) {
        QCOMPARE(dialog.NewProjectChosen(), newProject);
        QCOMPARE(dialog.MoreFilesChosen(), moreFiles);
    }
}

void TestSmallWindows::startDialogNewProjectClearsTheChoice()
{
    const QStringList recent{u"/p/A/A.KVD"_s};
    TStartDialog dialog;
    dialog.RecentFiles = &recent;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ClickRadio(dialog.rbOpenExisting);
    ClickRow(dialog.lstRecentlyFiles, 1);
    // Going back to a new project disables the list and also drops its selection, so the old entry
    // cannot come back with the next change of mind.
    ClickRadio(dialog.rbNewProject);
    QVERIFY(!dialog.lstRecentlyFiles->isEnabled());
    QVERIFY(dialog.lstRecentlyFiles->selectedItems().isEmpty());

    // Back to an existing project: the first entry is offered again.
    ClickRadio(dialog.rbOpenExisting);
    QCOMPARE(dialog.lstRecentlyFiles->selectedItems().size(), 1);
    QCOMPARE(dialog.lstRecentlyFiles->selectedItems().first()->text(), u"More files ..."_s);
    // A chosen entry stays chosen when the button is clicked again.
    ClickRow(dialog.lstRecentlyFiles, 1);
    ClickRadio(dialog.rbOpenExisting);
    QCOMPARE(dialog.lstRecentlyFiles->selectedItems().first()->text(), u"/p/A/A.KVD"_s);
}

void TestSmallWindows::startDialogListKeepsAChoice()
{
    // A Ctrl-click on the chosen entry must not leave "open" without a project.
    const QStringList recent{u"/p/A/A.KVD"_s};
    TStartDialog dialog;
    dialog.RecentFiles = &recent;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ClickRadio(dialog.rbOpenExisting);
    ClickRow(dialog.lstRecentlyFiles, 1);
    QListWidget* list = dialog.lstRecentlyFiles;
    // In a Qt list with single selection a Ctrl-click on the selected item takes the selection
    // away. The dialog has to prevent this, or OK would have no entry to give.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(list->selectedItems().size(), 1);
    QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    QCOMPARE(dialog.SelectedFile, u"/p/A/A.KVD"_s);
}

void TestSmallWindows::startDialogRunsModally()
{
    const QStringList recent{u"/p/A/A.KVD"_s};
    TStartDialog dialog;
    dialog.RecentFiles = &recent;
    // The timer with 0 ms is started before exec and fires inside its event loop, so the clicks
    // reach the dialog while it runs modally. If they fail to close it, reject ends exec and the
    // comparison below reports the failure.
    QTimer::singleShot(0, &dialog, [&dialog] {
        ClickRadio(dialog.rbOpenExisting);
        DoubleClickRow(dialog.lstRecentlyFiles, 1);
        if (dialog.isVisible())
            dialog.reject(); // never leave the test waiting
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.SelectedFile, u"/p/A/A.KVD"_s);
}

void TestSmallWindows::aboutBoxOpensTheMakersSite()
{
    TdlgAbout about;
    QList<QUrl> opened;
    // The lambda records the address and opens nothing. It answers false, the failed case, and the
    // checks below expect exactly one call and a dialog that stays open.
    about.UrlOpener = [&opened](const QUrl& url) {
        opened.append(url);
        return false; // a failed open shows nothing
    };
    QCOMPARE(about.windowTitle(), u"About KESTA"_s);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.lblWeb->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(about.lblWeb, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().toString(), TdlgAbout::WebAddress);
    QCOMPARE(opened.first().scheme(), u"http"_s);
    QVERIFY(opened.first().host().endsWith(u".example"_s));
    QVERIFY(about.isVisible());

    QTest::mouseClick(about.btnOk, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void TestSmallWindows::aboutBoxLinkLightsUnderTheMouse()
{
    TdlgAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    TLinkLabel* link = about.lblWeb;
    const QColor aqua(Qt::cyan);
    QCOMPARE(link->palette().color(QPalette::WindowText), aqua);
    QVERIFY(!link->font().underline());

    // The event is sent straight to the label, so the result does not depend on where the real
    // mouse pointer stands. The three points are the positions in the label, in the window and on
    // the screen.
    QEnterEvent enter(QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)),
                      link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(link->font().underline());

    // A move over the link's own place on the picture keeps it lit.
    const QPointF onLink = link->geometry().center();
    // The centre comes from the label's geometry and is used as a position on imgBackground, so
    // both must count from the same origin for the point to lie on the link.
    QMouseEvent overLink(QEvent::MouseMove, onLink, about.imgBackground->mapToGlobal(onLink),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(about.imgBackground, &overLink);
    QVERIFY(link->font().underline());

    // Five pixels in from the lower right corner is off the link. The light goes out through this
    // move over the picture, with no leave event sent to the label.
    const QPointF away(about.imgBackground->width() - 5, about.imgBackground->height() - 5);
    QMouseEvent move(QEvent::MouseMove, away, about.imgBackground->mapToGlobal(away), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(about.imgBackground, &move);
    QCOMPARE(link->palette().color(QPalette::WindowText), aqua);
    QVERIFY(!link->font().underline());
}

void TestSmallWindows::flashLabelRate_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("messages");

    const QStringList wrong{u"Error: Wrong value"_s};
    // 100 is the rate of a new label, as the test checks first. The limit lies between 0 and 1: 1
    // is taken, while 0 and -40 leave 100 in place and give one message each.
    QTest::newRow("same value") << 100 << 100 << QStringList();
    QTest::newRow("new value") << 250 << 250 << QStringList();
    QTest::newRow("one") << 1 << 1 << QStringList();
    QTest::newRow("zero") << 0 << 100 << wrong;
    QTest::newRow("negative") << -40 << 100 << wrong;
}

void TestSmallWindows::flashLabelRate()
{
    QFETCH(int, rate);
    QFETCH(int, expected);
    QFETCH(QStringList, messages);

    TFlashLabel label;
    QStringList shown;
    // Caption and text are joined into one string, so "Error: Wrong value" stands for the caption
    // "Error" and the text "Wrong value".
    label.OnMessage = [&shown](const QString& text, const QString& caption) {
        shown.append(caption + u": "_s + text);
    };
    QCOMPARE(label.GetFlashRate(), 100);
    label.SetFlashRate(rate);
    QCOMPARE(label.GetFlashRate(), expected);
    QCOMPARE(shown, messages);
    QVERIFY(!label.IsFlashing());
}

void TestSmallWindows::flashLabelFlashes()
{
    QWidget window;
    // The window is the parent and owns the label, so it is deleted with the window at the end of
    // the test.
    auto* label = new TFlashLabel(&window);
    label->setText(u"Flash"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(label->isVisible());
    QVERIFY(!label->IsFlashing());
    QVERIFY(!label->GetActive());

    // Ticks toggle the label.
    label->TimerEvent();
    QVERIFY(!label->isVisible());
    label->TimerEvent();
    QVERIFY(label->isVisible());

    // Starting leaves Active alone; the timer itself hides the label.
    label->SetFlashRate(10);
    label->StartFlashing();
    QVERIFY(label->IsFlashing());
    QVERIFY(!label->GetActive());
    // The macro runs the event loop until the timer has hidden the label or its waiting time is
    // over. No event is handled between this line and StopFlashing, so the label is still hidden
    // when it is stopped.
    QTRY_VERIFY(!label->isVisible());

    QList<QObject*> senders;
    label->ChangeState = [&senders](QObject* sender) { senders.append(sender); };
    // Stopping in the hidden phase must show the label again, or its text would be lost.
    // ChangeState is called once and gets the label itself as the sender.
    label->StopFlashing();
    QVERIFY(!label->IsFlashing());
    QVERIFY(label->isVisible());
    QCOMPARE(senders, QList<QObject*>{label});

    // SetActive starts and stops the timer along with the property, whereas StartFlashing above
    // left Active false.
    label->SetActive(true);
    QVERIFY(label->GetActive());
    QVERIFY(label->IsFlashing());
    label->SetActive(false);
    QVERIFY(!label->GetActive());
    QVERIFY(!label->IsFlashing());
    QCOMPARE(senders.size(), 1); // only StopFlashing raises ChangeState
}

void TestSmallWindows::browseForFolderLastSlash_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("lastSlash");
    QTest::addColumn<QString>("expected");

    // A slash is added when it is missing and wanted, removed when it is there and not wanted, and
    // never doubled. The root "/" is the exception, since without its slash the path would be
    // empty.
    QTest::newRow("plain, no slash") << u"/home/u/Projects"_s << false << u"/home/u/Projects"_s;
    QTest::newRow("plain, slash") << u"/home/u/Projects"_s << true << u"/home/u/Projects/"_s;
    QTest::newRow("ending, no slash") << u"/home/u/Projects/"_s << false << u"/home/u/Projects"_s;
    QTest::newRow("ending, slash") << u"/home/u/Projects/"_s << true << u"/home/u/Projects/"_s;
    QTest::newRow("root, slash") << u"/"_s << true << u"/"_s;
    QTest::newRow("root, no slash keeps it") << u"/"_s << false << u"/"_s;
}

void TestSmallWindows::browseForFolderLastSlash()
{
    QFETCH(QString, chosen);
    QFETCH(bool, lastSlash);
    QFETCH(QString, expected);

    TBrowseForFolder browser;
    TPickerCall call;
    call.answer = chosen;
    browser.Picker = call.picker();
    browser.SetLastSlash(lastSlash);
    QVERIFY(browser.Execute());
    QCOMPARE(browser.GetFolderSelected(), expected);
}

void TestSmallWindows::browseForFolderExecute()
{
    QWidget owner;
    TBrowseForFolder browser;
    TPickerCall call;
    browser.Picker = call.picker();
    browser.Owner = &owner;
    browser.SetCaption(u"Choose the project folder"_s);
    browser.SetDefaultDir(u"/home/u/Projects"_s);
    call.answer = u"/home/u/Projects/Hall7"_s;
    QVERIFY(browser.Execute());
    QCOMPARE(call.owner, &owner);
    QCOMPARE(call.caption, u"Choose the project folder"_s);
    QCOMPARE(call.directory, u"/home/u/Projects"_s);
    QCOMPARE(browser.GetFolderSelected(), u"/home/u/Projects/Hall7"_s);

    // Cancelling forgets the last choice.
    call.answer.clear();
    // An empty answer from the picker counts as cancelled: Execute gives false and the folder
    // chosen before is cleared.
    QVERIFY(!browser.Execute());
    QCOMPARE(browser.GetFolderSelected(), QString());

    // Texts longer than the classic buffers are cut to 259 characters.
    browser.SetCaption(QString(300, u'c'));
    // The slash and 300 letters make 301 characters, of which the picker gets the first 259. The
    // caption of 300 is cut to the same length.
    browser.SetDefaultDir(u'/' + QString(300, u'd'));
    call.answer = u"/tmp"_s;
    QVERIFY(browser.Execute());
    QCOMPARE(call.caption, QString(259, u'c'));
    QCOMPARE(call.directory.size(), 259);
    // One accepted choice, one cancelled and one with long texts: each Execute asks the picker
    // exactly once.
    QCOMPARE(call.calls, 3);
}

void TestSmallWindows::browseForFolderFlags()
{
    TBrowseForFolder browser;
    // The starting value 7 leads to ShowDirsOnly alone, as the first comparison of the options
    // shows.
    QCOMPARE(browser.GetFlags(), quint32(7));
    TPickerCall call;
    call.answer = u"/tmp"_s;
    browser.Picker = call.picker();
    QVERIFY(browser.Execute());
    QCOMPARE(call.options, QFileDialog::Options(QFileDialog::ShowDirsOnly));

    // The two flags added to 7 keep ShowDirsOnly and bring ReadOnly and DontResolveSymlinks with
    // them.
    browser.SetFlags(7 | TBrowseForFolder::bifNoNewFolderButton |
                     TBrowseForFolder::bifNoTranslateTargets);
    QVERIFY(browser.Execute());
    QCOMPARE(call.options,
             QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly | QFileDialog::DontResolveSymlinks);

    // This flag replaces the others instead of joining them, and without the rest of 7 no option
    // is left, so files are shown too.
    browser.SetFlags(TBrowseForFolder::bifBrowseIncludeFiles);
    QVERIFY(browser.Execute());
    QCOMPARE(call.options, QFileDialog::Options());
}

void TestSmallWindows::splashDisplayTime_data()
{
    QTest::addColumn<QByteArray>("value"); // empty: unset
    QTest::addColumn<int>("expected");

    // 2500 is both the default and the upper limit. 0 and 300 are taken as they are, while 10000,
    // -5 and a text that is no number all give 2500.
    QTest::newRow("unset") << QByteArray() << 2500;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("shorter") << QByteArray("300") << 300;
    QTest::newRow("longer is not taken") << QByteArray("10000") << 2500;
    QTest::newRow("negative") << QByteArray("-5") << 2500;
    QTest::newRow("not a number") << QByteArray("soon") << 2500;
}

void TestSmallWindows::splashDisplayTime()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);

    const QByteArray saved = qgetenv("KESTA_SPLASH_MS");
    const bool wasSet = qEnvironmentVariableIsSet("KESTA_SPLASH_MS");
    if (value.isEmpty())
        qunsetenv("KESTA_SPLASH_MS");
    else
        qputenv("KESTA_SPLASH_MS", value);
    const int ms = TSplashForm::DisplayMilliseconds();
    // The variable is put back before the comparison, because a failed QCOMPARE leaves the
    // function at once. wasSet is kept apart from the value, since an unset and an empty variable
    // both read as empty.
    if (wasSet)
        qputenv("KESTA_SPLASH_MS", saved);
    else
        qunsetenv("KESTA_SPLASH_MS");
    QCOMPARE(ms, expected);
}

void TestSmallWindows::splashShowsAndCloses()
{
    TSplashForm splash;
    QCOMPARE(splash.size(), QSize(512, 281));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    const auto* title = splash.findChild<QLabel*>(u"lblTitle"_s);
    QVERIFY(title);
    QCOMPARE(title->text(), u"Vantorix KESTA Release 1.0"_s);
    bool seen = false;
    // ShowFor returns after the splash has closed, so its visibility has to be looked at from
    // inside. The timer fires in the event loop that ShowFor runs and stores what it sees.
    QTimer::singleShot(0, &splash, [&] { seen = splash.isVisible(); });
    splash.ShowFor(20);
    QVERIFY(seen);
    QVERIFY(!splash.isVisible());
}

QTEST_MAIN(TestSmallWindows)
#include "tst_SmallWindows.moc"
