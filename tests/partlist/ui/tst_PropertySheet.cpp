/*
 * Drives a wizard window and its pages with real shows, clicks and keys, then checks the captions,
 * buttons, header, size and result. On show, a test page sends its header and Next state to the
 * sheet that hosts it; at the end the sheet sends its finish message back to the pages, which log
 * it. The tests own the pages, while the sheet holds them as child widgets between AddPage and
 * DestroyPages. The last tests run the same sheet through the TVXWizard wrapper, including its
 * modal run and its release.
 */
#include "partlist/ui/PropertySheet.h"
#include "partlist/ui/VXWizard.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// A page that follows the protocol: on show it sends its header and a Next
// message; it records what the host told it.
class TTestPage : public TWizardPage
{
public:
    // The caption doubles as the header text when Header is empty, and as the entry written to the
    // log. The log is borrowed and may be null; a list that is passed in must outlive the page's
    // last finish message.
    TTestPage(const QString& caption, QSize size, QStringList* log = nullptr) : FLog(log)
    {
        setWindowTitle(caption);
        resize(size);
    }

    // Sent again at each show, so a test can set it before the page appears.
    bool NextAllowed = true;
    QString Header;
    // A null image means that the page has no picture; it is sent all the same.
    QImage Picture;
    int Shown = 0;
    int Finished = 0;

    // Stands for the user editing the page while it is open: the host hears of it at once, and the
    // stored value is repeated at the next show.
    void ChangeInput(bool valid)
    {
        NextAllowed = valid;
        SendNextEnabled(valid);
    }

protected:
    void PageShow() override
    {
        ++Shown;
        SendHeaderText(Header.isEmpty() ? windowTitle() : Header);
        SendHeaderImage(Picture);
        SendNextEnabled(NextAllowed);
    }
    // Pages that share one log append their captions to it, so the list shows both which pages
    // were told and in what order.
    void WizardFinish() override
    {
        ++Finished;
        if (FLog != nullptr)
            FLog->append(windowTitle());
    }

private:
    QStringList* FLog;
};

// Smaller than the 481 x 190 page area, so pages of this size never make the window grow.
const QSize SmallPage(464, 176);

// A sheet with pageCount pages titled "Page 1", "Page 2" and so on, already added but not yet
// shown.
struct TFixture
{
    explicit TFixture(int pageCount, QStringList* log = nullptr)
    {
        for (int i = 0; i < pageCount; ++i) {
            pages.push_back(
                std::make_unique<TTestPage>(QStringLiteral("Page %1").arg(i + 1), SmallPage, log));
            sheet.AddPage(pages.back().get());
        }
    }
    // Detaches the pages while both sides still exist. The unique_ptrs own them, and a Qt parent
    // deletes the children it still has, so a page left attached could be freed twice.
    ~TFixture() { sheet.DestroyPages(); }

    TTestPage* page(int i) { return pages[size_t(i)].get(); }

    std::vector<std::unique_ptr<TTestPage>> pages; // before the sheet: freed after it
    TVXPropertySheet sheet;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. The class has no fields; every test builds its own sheet and pages.
class TestPropertySheet : public QObject
{
    Q_OBJECT

private slots:
    void addPageAdoptsAndCounts()
    {
        TVXPropertySheet sheet;
        // A null page is refused with -1. Otherwise the result is the number of pages after the
        // call, so the first page gives 1, not index 0.
        QCOMPARE(sheet.AddPage(nullptr), -1);
        TTestPage a(QStringLiteral("A"), SmallPage), b(QStringLiteral("B"), SmallPage);
        QCOMPARE(sheet.AddPage(&a), 1);
        QCOMPARE(sheet.AddPage(&b), 2);
        QCOMPARE(a.parentWidget(), &sheet);
        QVERIFY(!a.isWindow());
        QCOMPARE(a.pos(), sheet.PageArea().topLeft());
        QCOMPARE(sheet.FinishMessage(), WZ_FINISH);
        // Detaches without deleting: a and b live on the stack and must still be usable
        // afterwards.
        sheet.DestroyPages();
        QVERIFY(sheet.Pages().isEmpty());
        QCOMPARE(a.parentWidget(), nullptr);
    }

    void pagesTakeTheWindowFont()
    {
        TFixture f(1);
        // QFont::family() gives the requested name, not the face the system picked, so this holds
        // even where the font is not installed.
        QCOMPARE(f.sheet.font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f.sheet.font().pointSize(), 8);
        // The page never sets a font; it inherits this one by becoming a child of the sheet.
        QCOMPARE(f.page(0)->font().pointSize(), 8);
        // The header keeps its own font.
        QCOMPARE(f.sheet.findChild<QLabel*>(QStringLiteral("memoHeader"))->font().family(),
                 QStringLiteral("Arial"));
    }

    void captionCountsSteps()
    {
        TFixture f(3);
        // Changed after AddPage on purpose: the caption must come from the page's title at the
        // time it is shown, not from a copy taken when it was added.
        f.page(1)->setWindowTitle(QStringLiteral("Devices selection"));
        f.sheet.show();
        QCOMPARE(f.sheet.windowTitle(), QStringLiteral("Page 1 - Step 1 of 3"));
        f.sheet.btnNext->click();
        QCOMPARE(f.sheet.windowTitle(), QStringLiteral("Devices selection - Step 2 of 3"));
        f.sheet.btnNext->click();
        QCOMPARE(f.sheet.windowTitle(), QStringLiteral("Page 3 - Step 3 of 3"));
        f.sheet.btnPrev->click();
        QCOMPARE(f.sheet.windowTitle(), QStringLiteral("Devices selection - Step 2 of 3"));
    }

    void buttonsFollowThePosition()
    {
        TFixture f(3);
        f.sheet.show();
        QVERIFY(f.sheet.btnPrev->isVisible());
        QVERIFY(!f.sheet.btnPrev->isEnabled());
        QCOMPARE(f.sheet.btnNext->text(), QStringLiteral("&Next >"));
        QVERIFY(f.page(0)->isVisible());

        // Back on the first page does nothing.
        f.sheet.btnPrev->setEnabled(true);
        // click() does nothing on a disabled button, so Back was enabled by hand to reach the
        // sheet's own guard at index 0.
        f.sheet.btnPrev->click();
        QCOMPARE(f.sheet.CurrentPage(), 0);

        QTest::mouseClick(f.sheet.btnNext, Qt::LeftButton);
        QCOMPARE(f.sheet.CurrentPage(), 1);
        QVERIFY(!f.page(0)->isVisible());
        QVERIFY(f.page(1)->isVisible());
        QVERIFY(f.sheet.btnPrev->isEnabled());
        QCOMPARE(f.sheet.btnNext->text(), QStringLiteral("&Next >"));

        QTest::mouseClick(f.sheet.btnNext, Qt::LeftButton);
        QCOMPARE(f.sheet.CurrentPage(), 2);
        QCOMPARE(f.sheet.btnNext->text(), QStringLiteral("&Finish"));

        QTest::mouseClick(f.sheet.btnPrev, Qt::LeftButton);
        QCOMPARE(f.sheet.CurrentPage(), 1);
        QCOMPARE(f.sheet.btnNext->text(), QStringLiteral("&Next >"));
        QVERIFY(f.sheet.isVisible());
        // Moving between pages, even onto the last one, must not send the finish message.
        QCOMPARE(f.page(0)->Finished + f.page(1)->Finished + f.page(2)->Finished, 0);
    }

    void onlyPagesEnableNext()
    {
        TFixture f(3);
        f.page(0)->NextAllowed = false;
        f.sheet.show();
        QVERIFY(!f.sheet.btnNext->isEnabled());
        // Refreshing the buttons must not override the page's refusal; only the page's own message
        // lifts it, as the next step shows.
        f.sheet.UpdateButtons();
        QVERIFY(!f.sheet.btnNext->isEnabled());

        f.page(0)->ChangeInput(true);
        QVERIFY(f.sheet.btnNext->isEnabled());
        f.sheet.btnNext->click();

        f.page(1)->ChangeInput(false);
        QVERIFY(!f.sheet.btnNext->isEnabled());
        // A disabled Next cannot be pressed.
        QTest::mouseClick(f.sheet.btnNext, Qt::LeftButton);
        QCOMPARE(f.sheet.CurrentPage(), 1);

        // Back enables Next after the earlier page has spoken.
        f.page(0)->NextAllowed = false;
        f.sheet.btnPrev->click();
        QCOMPARE(f.sheet.CurrentPage(), 0);
        QVERIFY(f.sheet.btnNext->isEnabled());
    }

    void pageWithoutNextMessageKeepsTheButton()
    {
        // A page that sends no Next message (the cradle page does so) leaves
        // the button as the previous page left it.
        class TSilentPage : public TWizardPage
        {
        };
        TFixture f(1);
        TSilentPage silent;
        silent.setWindowTitle(QStringLiteral("Silent"));
        silent.resize(SmallPage);
        f.sheet.AddPage(&silent);
        f.sheet.show();
        // Page 1 ends with Next enabled, since otherwise the click below would do nothing. The
        // silent page then keeps that enabled state.
        f.page(0)->ChangeInput(false);
        f.page(0)->ChangeInput(true);
        f.sheet.btnNext->click();
        QCOMPARE(f.sheet.CurrentPage(), 1);
        QVERIFY(f.sheet.btnNext->isEnabled());
        f.sheet.DestroyPages();
    }

    void finishTellsEveryPageInOrder()
    {
        QStringList log;
        TFixture f(3, &log);
        f.sheet.show();
        f.sheet.btnNext->click();
        f.sheet.btnNext->click();
        // With three pages the first two clicks move on and the third, on the last page, finishes.
        // Pages 1 and 2 are hidden by then but are still told.
        f.sheet.btnNext->click();
        QCOMPARE(log, QStringList({"Page 1", "Page 2", "Page 3"}));
        QCOMPARE(f.sheet.result(), TVXPropertySheet::mrOk);
        QVERIFY(!f.sheet.isVisible());
    }

    void cancelTellsNoPage_data()
    {
        // The number selects the way of closing in the test body: 0 clicks Cancel, 1 presses
        // Escape, and any other value closes the window.
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("window closed") << 2;
    }

    void cancelTellsNoPage()
    {
        QFETCH(int, how);
        QStringList log;
        TFixture f(2, &log);
        f.sheet.show();
        // Goes to the last page first, so that cancelling there is also shown to send no finish
        // message.
        f.sheet.btnNext->click();
        if (how == 0)
            QTest::mouseClick(f.sheet.btnCancel, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&f.sheet, Qt::Key_Escape);
        else
            f.sheet.close();
        QVERIFY(log.isEmpty());
        QCOMPARE(f.sheet.result(), TVXPropertySheet::mrCancel);
        QVERIFY(!f.sheet.isVisible());
    }

    void onePageShowsOkAndNoBack()
    {
        QStringList log;
        TFixture f(1, &log);
        f.sheet.show();
        // A single page is both first and last: Back is hidden rather than disabled, and Next
        // reads "OK" instead of "&Finish".
        QVERIFY(!f.sheet.btnPrev->isVisible());
        QCOMPARE(f.sheet.btnNext->text(), QStringLiteral("OK"));
        QCOMPARE(f.sheet.windowTitle(), QStringLiteral("Page 1 - Step 1 of 1"));
        f.sheet.btnNext->click();
        QCOMPARE(log, QStringList({"Page 1"}));
        QCOMPARE(f.sheet.result(), TVXPropertySheet::mrOk);
    }

    void backReturnsAfterAOnePageRun()
    {
        TFixture f(1);
        f.sheet.show();
        f.sheet.btnNext->click();
        // Empties the sheet so that it can be used again. The one-page run hid Back, and the
        // two-page run must show it again, disabled because it starts on the first page.
        f.sheet.DestroyPages();
        TTestPage a(QStringLiteral("A"), SmallPage), b(QStringLiteral("B"), SmallPage);
        f.sheet.AddPage(&a);
        f.sheet.AddPage(&b);
        f.sheet.show();
        QVERIFY(f.sheet.btnPrev->isVisible());
        QVERIFY(!f.sheet.btnPrev->isEnabled());
        f.sheet.DestroyPages();
    }

    void noPagesDisablesBoth()
    {
        TVXPropertySheet sheet;
        sheet.setWindowTitle(QStringLiteral("Untouched"));
        // Enabled beforehand so that the check below proves that showing an empty sheet disables
        // it.
        sheet.btnNext->setEnabled(true);
        sheet.show();
        QVERIFY(!sheet.btnPrev->isEnabled());
        QVERIFY(!sheet.btnNext->isEnabled());
        QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("pnlPages"))->text(),
                 QStringLiteral("Empty PropertySheet"));
        // With no page to take a title from, the sheet leaves its own caption alone.
        QCOMPARE(sheet.windowTitle(), QStringLiteral("Untouched"));
        // Next with no pages does nothing.
        sheet.btnNext->setEnabled(true);
        sheet.btnNext->click();
        QVERIFY(sheet.isVisible());
    }

    void growsToFitTheLargestPage_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::addColumn<QSize>("window");
        // The page area is 481 x 190; one extra pixel each side frames the pages.
        QTest::newRow("pages fit") << QSize(464, 176) << QSize(479, 220 - 40) << QSize(485, 312);
        // The window grows by what the page lacks: 220 - 190 = 30 in height, while the width of
        // 479 still fits in 481.
        QTest::newRow("one taller page")
            << QSize(464, 176) << QSize(479, 220) << QSize(485, 312 + 30);
        // Here only the width is short: 500 - 481 = 19, and the height stays at 312.
        QTest::newRow("one wider page")
            << QSize(500, 100) << QSize(400, 100) << QSize(485 + 19, 312);
        // Width and height are taken separately: 500 from the first page gives 19 more, 240 from
        // the second gives 50 more, though neither page has both.
        QTest::newRow("largest of each")
            << QSize(500, 200) << QSize(490, 240) << QSize(485 + 19, 312 + 50);
    }

    void growsToFitTheLargestPage()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        QFETCH(QSize, window);
        TVXPropertySheet sheet;
        TTestPage a(QStringLiteral("A"), first), b(QStringLiteral("B"), second);
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        sheet.show();
        QCOMPARE(sheet.size(), window);
        // Both pages sit at the same spot, one pixel inside the frame, and keep their own size
        // instead of being stretched to the area.
        QCOMPARE(a.pos(), QPoint(1, 61));
        QCOMPARE(b.pos(), QPoint(1, 61));
        QCOMPARE(a.size(), first);
        // The page area and the buttons follow the window's size.
        QVERIFY(sheet.PageArea().contains(QRect(a.pos(), a.size())));
        QVERIFY(sheet.PageArea().contains(QRect(b.pos(), b.size())));
        // QRect::right() is left + width - 1, hence the extra 1. For a 485 wide window the button
        // ends at 469, leaving a margin of 15 pixels; the bottom margin is 16.
        QCOMPARE(sheet.btnCancel->geometry().right(), window.width() - 15 - 1);
        QCOMPARE(sheet.btnCancel->geometry().bottom(), window.height() - 16 - 1);
        QVERIFY(sheet.btnCancel->geometry().top() > sheet.PageArea().bottom());

        // Showing it again for the same pages keeps the size.
        sheet.done(TVXPropertySheet::mrCancel);
        // The growth must not be added a second time when the sheet is shown again.
        sheet.show();
        QCOMPARE(sheet.size(), window);
        sheet.DestroyPages();
    }

    void headerMessages()
    {
        TFixture f(2);
        QImage red(16, 16, QImage::Format_RGB32);
        red.fill(Qt::red);
        f.page(0)->Header = QStringLiteral("Select a connection type for the installed Network...");
        f.page(0)->Picture = red;
        f.sheet.show();
        QCOMPARE(f.sheet.HeaderText(),
                 QStringLiteral("Select a connection type for the installed Network..."));
        const QImage shown = f.sheet.HeaderImage();
        QCOMPARE(shown.size(), QSize(32, 32));
        // The 16 x 16 picture is scaled up to the 32 x 32 box. Checking both opposite corners
        // shows that it fills the box and is not just placed in one corner.
        QCOMPARE(QColor(shown.pixel(0, 0)), QColor(Qt::red));
        QCOMPARE(QColor(shown.pixel(31, 31)), QColor(Qt::red));

        // A page without a picture leaves the box in the window colour.
        f.sheet.btnNext->click();
        // Page 2 has no Header of its own, so it sends its title.
        QCOMPARE(f.sheet.HeaderText(), QStringLiteral("Page 2"));
        QCOMPARE(QColor(f.sheet.HeaderImage().pixel(5, 5)),
                 f.sheet.palette().color(QPalette::Base));
    }

    void nextAndBackClearTheHeaderText()
    {
        class TMutePage : public TWizardPage
        {
        };
        TFixture f(1);
        TMutePage mute;
        mute.resize(SmallPage);
        f.sheet.AddPage(&mute);
        f.sheet.show();
        QVERIFY(!f.sheet.HeaderText().isEmpty());
        // The mute page sends no header, so an empty text can only come from the sheet clearing
        // "Page 1" as it moves on.
        f.sheet.btnNext->click();
        QVERIFY(f.sheet.HeaderText().isEmpty());
        f.sheet.DestroyPages();
    }

    void otherFinishMessageIsNotFinish()
    {
        QStringList log;
        TTestPage page(QStringLiteral("A"), SmallPage, &log);
        // The sheet sends whatever message number it was built with. A page takes only WZ_FINISH
        // as the end, so it logs nothing here, yet the sheet still closes with mrOk.
        TVXPropertySheet sheet(WZ_FINISH + 100);
        sheet.AddPage(&page);
        sheet.show();
        sheet.btnNext->click();
        QCOMPARE(sheet.result(), TVXPropertySheet::mrOk);
        QVERIFY(log.isEmpty());
        sheet.DestroyPages();
    }

    void pageFreedEarlyIsForgotten()
    {
        TVXPropertySheet sheet;
        auto a = std::make_unique<TTestPage>(QStringLiteral("A"), SmallPage);
        TTestPage b(QStringLiteral("B"), SmallPage);
        sheet.AddPage(a.get());
        sheet.AddPage(&b);
        // Freeing an added page takes it out of the sheet's list, so the steps are counted without
        // it and no dangling pointer is left behind.
        a.reset();
        QCOMPARE(sheet.Pages().size(), 1);
        sheet.show();
        QCOMPARE(sheet.windowTitle(), QStringLiteral("B - Step 1 of 1"));
        sheet.DestroyPages();
    }

    void pageAloneSendsNowhere()
    {
        TTestPage page(QStringLiteral("A"), SmallPage);
        QCOMPARE(page.Host(), nullptr);
        page.show(); // sends its messages to no one
        QCOMPARE(page.Shown, 1);
        // The result tells whether the page handled the message. Enabling Next is meant for the
        // host, so a page returns false; WZ_FINISH is handled and calls WizardFinish.
        QVERIFY(!page.WizardMessage(WZ_ENABLE_NEXT));
        QVERIFY(page.WizardMessage(WZ_FINISH));
        QCOMPARE(page.Finished, 1);
    }

    void wizardRunsAndRestarts()
    {
        QStringList log;
        TTestPage a(QStringLiteral("A"), SmallPage, &log), b(QStringLiteral("B"), SmallPage, &log);
        {
            TVXWizard wizard;
            TVXPropertySheet* sheet = wizard.PropertySheet();
            QCOMPARE(sheet->FinishMessage(), WZ_FINISH);
            QCOMPARE(wizard.AddPage(&a), 1);
            QCOMPARE(wizard.AddPage(&b), 2);

            // ShowWizard returns only once the sheet is closed, so the clicks are queued
            // beforehand and run from its event loop. The first goes to page 2 and the second
            // finishes.
            QTimer::singleShot(0, sheet, [sheet] {
                sheet->btnNext->click();
                sheet->btnNext->click();
            });
            QCOMPARE(wizard.ShowWizard(), TVXPropertySheet::mrOk);
            QCOMPARE(log, QStringList({"A", "B"}));
            // The position survives the finish; it is DestroyPages that sets it back to 0.
            QCOMPARE(sheet->CurrentPage(), 1);
            wizard.DestroyPages();
            QCOMPARE(sheet->CurrentPage(), 0);
            QVERIFY(sheet->Pages().isEmpty());

            // The next run starts at page 1.
            log.clear();
            // Added in reverse order, so the title "B - Step 1 of 2" proves that the new run uses
            // the new list.
            wizard.AddPage(&b);
            wizard.AddPage(&a);
            QTimer::singleShot(0, sheet, [sheet] {
                QCOMPARE(sheet->windowTitle(), QStringLiteral("B - Step 1 of 2"));
                sheet->btnNext->click();
                sheet->btnCancel->click();
            });
            QCOMPARE(wizard.ShowWizard(), TVXPropertySheet::mrCancel);
            QVERIFY(log.isEmpty());
            // Freeing the wizard with pages still added frees no page.
        }
        // The pages were declared outside the block and so outlive the wizard. A null parent shows
        // that they were released, not deleted as children.
        QCOMPARE(a.parentWidget(), nullptr);
        QCOMPARE(b.parentWidget(), nullptr);
    }

    void wizardFreedWithItsWindow()
    {
        auto window = std::make_unique<QWidget>();
        QPointer<TVXWizard> wizard = new TVXWizard(window.get());
        // QPointer turns null when its object is destroyed, so both checks below can be made after
        // the window is gone. The sheet must go along with the wizard that made it.
        QPointer<TVXPropertySheet> sheet = wizard->PropertySheet();
        window.reset();
        QVERIFY(wizard.isNull());
        QVERIFY(sheet.isNull());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included
// afterwards because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestPropertySheet)
#include "tst_PropertySheet.moc"
