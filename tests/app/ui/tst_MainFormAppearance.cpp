// The main window's appearance commands against an editor the test controls:
// the five brush commands through the brush picker and the three colour
// commands through the colour dialog, on OK and on Cancel.

#include "FakePlanEditor.h"
#include "app/BrushDialog.h"
#include "app/MainForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs `action` on the modal brush window as soon as it shows; a window that
// never shows fails the test instead of leaving it waiting.
void whenBrushDialogShows(std::function<void(TBrushDialog&)> action, int triesLeft = 200)
{
    QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
        if (auto* dialog = qobject_cast<TBrushDialog*>(QApplication::activeModalWidget()))
            action(*dialog);
        else if (triesLeft > 0)
            whenBrushDialogShows(std::move(action), triesLeft - 1);
        else
            QFAIL("the brush window did not show");
    });
}

// A window over a fake editor with an opened (saved) project.
struct TWindow
{
    TFakePlanEditor* editor = nullptr;
    std::unique_ptr<TForm1> form;

    TWindow()
    {
        auto fake = std::make_unique<TFakePlanEditor>();
        editor = fake.get();
        form = std::make_unique<TForm1>(std::move(fake));
        form->MessageBox = [](QMessageBox::Icon, const QString&, const QString&,
                              QMessageBox::StandardButtons) { return QMessageBox::Ok; };
        form->SetProjectState(psNone);
        form->SetProjectState(psSaved);
    }

    QAction* brushAction(int which) const
    {
        QAction* actions[] = {form->alSetExternalBrush, form->alSetInternalBrush,
                              form->alSetMaxAreaBrush, form->alSetMinAreaBrush,
                              form->alSetExternalOverlapBrush};
        return actions[which];
    }
    QAction* colorAction(int which) const
    {
        QAction* actions[] = {form->alSetPerimeterPen, form->alSetBondsPen, form->alSetGridColor};
        return actions[which];
    }
};

} // namespace

class tst_MainFormAppearance : public QObject
{
    Q_OBJECT

private slots:
    void brushCommands_data();
    void brushCommands();
    void colorCommands_data();
    void colorCommands();
};

void tst_MainFormAppearance::brushCommands_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("confirm");
    const char* names[] = {"outer circles", "inner circles", "outer area", "inner area", "overlap"};
    for (int i = 0; i < 5; ++i) {
        QTest::addRow("%s, OK", names[i]) << i << true;
        QTest::addRow("%s, Cancel", names[i]) << i << false;
    }
}

void tst_MainFormAppearance::brushCommands()
{
    QFETCH(int, which);
    QFETCH(bool, confirm);
    TWindow w;
    const auto brush = static_cast<TEditorBrush>(which);
    const QBrush before(QColor(0, 128, 255), Qt::DiagCrossPattern);
    w.editor->SetBrush(brush, before);
    QAction* action = w.brushAction(which);
    // The circles' commands are hidden (a hidden action cannot be triggered);
    // shown here to reach their handlers.
    if (!action->isVisible())
        action->setVisible(true);
    QVERIFY(action->isEnabled());

    bool shown = false;
    whenBrushDialogShows([&](TBrushDialog& dialog) {
        shown = true;
        // The picker opens on the editor's brush.
        QCOMPARE(dialog.SampleColor(), before.color());
        QVERIFY(dialog.StyleButton(7)->isChecked());
        dialog.StyleButton(2)->click();
        (confirm ? dialog.OKButton() : dialog.CancelButton())->click();
    });
    action->trigger();
    QVERIFY(shown);

    const QBrush after = w.editor->Brush(brush);
    if (confirm) {
        QCOMPARE(after.color(), before.color());
        QCOMPARE(after.style(), Qt::HorPattern);
        QCOMPARE(w.editor->PensApplied, 1);
        QCOMPARE(w.form->State, psModified);
    } else {
        QCOMPARE(after, before);
        QCOMPARE(w.editor->PensApplied, 0);
        QCOMPARE(w.form->State, psSaved);
    }
    // Repainted either way.
    QCOMPARE(w.editor->Refreshes, 1);
    // The other brushes are untouched.
    for (int other = 0; other < 5; ++other)
        if (other != which)
            QCOMPARE(w.editor->Brush(static_cast<TEditorBrush>(other)), QBrush());
}

void tst_MainFormAppearance::colorCommands_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("confirm");
    const char* names[] = {"perimeter", "obstacles", "grid"};
    for (int i = 0; i < 3; ++i) {
        QTest::addRow("%s, OK", names[i]) << i << true;
        QTest::addRow("%s, Cancel", names[i]) << i << false;
    }
}

void tst_MainFormAppearance::colorCommands()
{
    QFETCH(int, which);
    QFETCH(bool, confirm);
    TWindow w;
    const auto target = static_cast<TEditorColor>(which);
    w.editor->SetColor(target, QColor(10, 20, 30));
    QList<QColor> offered;
    const QColor chosen(200, 100, 0);
    w.form->ChooseColor = [&](const QColor& initial, QWidget*) {
        offered << initial;
        return confirm ? chosen : QColor();
    };
    QAction* action = w.colorAction(which);
    QVERIFY(action->isEnabled());
    action->trigger();

    // The dialog starts from the current colour.
    QCOMPARE(offered, QList<QColor>{QColor(10, 20, 30)});
    QCOMPARE(w.editor->Color(target), confirm ? chosen : QColor(10, 20, 30));
    QCOMPARE(w.form->State, confirm ? psModified : psSaved);
    QCOMPARE(w.editor->Refreshes, confirm ? 1 : 0);
    for (int other = 0; other < 3; ++other)
        if (other != which)
            QVERIFY(!w.editor->Colors.count(static_cast<TEditorColor>(other)));
}

QTEST_MAIN(tst_MainFormAppearance)
#include "tst_MainFormAppearance.moc"
