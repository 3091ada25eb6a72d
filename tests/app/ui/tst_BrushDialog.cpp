// The brush picker: style buttons, colour strip, "...", sample, OK and Cancel,
// and Execute as the main window's brush commands use it.

#include "app/BrushDialog.h"
#include "app/SelectBrushDialog.h"
#include "plan/PenBrushRecord.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Runs `action` on the modal brush window as soon as it shows. A window that
// never shows fails the test instead of leaving it waiting.
void whenBrushDialogShows(std::function<void(TBrushDialog&)> action, int triesLeft = 200)
{
    QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
        if (auto* dialog = qobject_cast<TBrushDialog*>(QApplication::activeModalWidget())) {
            action(*dialog);
        } else if (triesLeft > 0) {
            whenBrushDialogShows(std::move(action), triesLeft - 1);
        } else {
            QFAIL("the brush window did not show");
        }
    });
}

// The colour strip's fill: inside the 2-pixel margin, left of the "..." button.
QRect stripFill(const QLabel& colorImage, const QToolButton& button)
{
    const QSize size = colorImage.pixmap().size();
    return QRect(QPoint(2, 2), QPoint(size.width() - 2 - button.width() - 1, size.height() - 3));
}

bool allPixels(const QImage& image, const QRect& rect, QColor color)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y) != color)
                return false;
        }
    }
    return true;
}

// The sample as it must look: white ground, black frame, the brush inside.
QImage expectedSample(QSize size, const QBrush& brush)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(brush);
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return image;
}

QImage imageOf(const QLabel& label)
{
    return label.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestBrushDialog : public QObject
{
    Q_OBJECT

private slots:
    void windowBeforeShowing();
    void opensOnTheBrushStyle_data();
    void opensOnTheBrushStyle();
    void withoutBrushOpensWhiteSolid();
    void styleButtonsKeepTheColour();
    void clearStyleShowsAWhiteStrip();
    void chooseColourKeepsTheStyle();
    void cancelledColourChangesNothing();
    void okAndCancel();
    void executeConfirmed();
    void executeCancelledKeepsNoBrush();
};

void TestBrushDialog::windowBeforeShowing()
{
    TBrushDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Brush Style and Color"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(dialog.Result(), 0);
    QVERIFY(!dialog.ResultBrush());
    for (int i = 0; i < TBrushDialog::StyleButtonCount; ++i) {
        QVERIFY(dialog.StyleButton(i)->isCheckable());
        QCOMPARE(dialog.StyleButton(i)->isChecked(), i == 0);
        QCOMPARE(dialog.StyleButton(i)->size(), QSize(39, 38));
    }
    QCOMPARE(dialog.ColorImage()->size(), QSize(119, 18));
    QCOMPARE(dialog.ChooseColorButton()->size(), QSize(23, 17));
    QCOMPARE(dialog.ChooseColorButton()->text(), QStringLiteral("..."));
    QCOMPARE(dialog.ExampleImage()->size(), QSize(73, 81));
}

void TestBrushDialog::opensOnTheBrushStyle_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<Qt::BrushStyle>("style");
    QTest::newRow("solid") << 0 << Qt::SolidPattern;
    QTest::newRow("clear") << 1 << Qt::NoBrush;
    QTest::newRow("horizontal") << 2 << Qt::HorPattern;
    QTest::newRow("vertical") << 3 << Qt::VerPattern;
    QTest::newRow("forward diagonal") << 4 << Qt::FDiagPattern;
    QTest::newRow("backward diagonal") << 5 << Qt::BDiagPattern;
    QTest::newRow("cross") << 6 << Qt::CrossPattern;
    QTest::newRow("diagonal cross") << 7 << Qt::DiagCrossPattern;
}

void TestBrushDialog::opensOnTheBrushStyle()
{
    QFETCH(int, ordinal);
    QFETCH(Qt::BrushStyle, style);

    const QColor colour(0, 128, 255);
    TBrushDialog dialog;
    dialog.SetWorkingBrush(QBrush(colour, style));
    dialog.show();

    for (int i = 0; i < TBrushDialog::StyleButtonCount; ++i)
        QCOMPARE(dialog.StyleButton(i)->isChecked(), i == ordinal);
    QCOMPARE(dialog.SampleStyle(), style);
    QCOMPARE(dialog.SampleColor(), colour);
    QCOMPARE(imageOf(*dialog.ExampleImage()),
             expectedSample(dialog.ExampleImage()->size(), QBrush(colour, style)));
    // A button's picture shows the style it selects.
    QCOMPARE(dialog.StyleButton(ordinal)->icon().pixmap(32, 32).toImage().convertToFormat(
                 QImage::Format_RGB32),
             expectedSample(QSize(32, 32), QBrush(Qt::black, style)));
}

void TestBrushDialog::withoutBrushOpensWhiteSolid()
{
    TBrushDialog dialog;
    dialog.show();
    QCOMPARE(dialog.SampleColor(), QColor(Qt::white));
    QCOMPARE(dialog.SampleStyle(), Qt::SolidPattern);
    QVERIFY(dialog.StyleButton(0)->isChecked());
}

void TestBrushDialog::styleButtonsKeepTheColour()
{
    TBrushDialog dialog;
    dialog.SetWorkingBrush(QBrush(Qt::red, Qt::SolidPattern));
    dialog.show();

    dialog.StyleButton(5)->click();
    QVERIFY(dialog.StyleButton(5)->isChecked());
    QVERIFY(!dialog.StyleButton(0)->isChecked());
    QCOMPARE(dialog.SampleStyle(), Qt::BDiagPattern);
    QCOMPARE(dialog.SampleColor(), QColor(Qt::red));
    QCOMPARE(imageOf(*dialog.ExampleImage()),
             expectedSample(dialog.ExampleImage()->size(), QBrush(Qt::red, Qt::BDiagPattern)));
}

void TestBrushDialog::clearStyleShowsAWhiteStrip()
{
    TBrushDialog dialog;
    dialog.SetWorkingBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
    dialog.show();
    const QRect fill = stripFill(*dialog.ColorImage(), *dialog.ChooseColorButton());
    QVERIFY(allPixels(imageOf(*dialog.ColorImage()), fill, Qt::red));

    dialog.StyleButton(1)->click();
    QCOMPARE(dialog.SampleStyle(), Qt::NoBrush);
    QVERIFY(allPixels(imageOf(*dialog.ColorImage()), fill, Qt::white));
    // The colour is only hidden: another style brings it back.
    dialog.StyleButton(2)->click();
    QVERIFY(allPixels(imageOf(*dialog.ColorImage()), fill, Qt::red));

    // A clear brush opens white as well.
    TBrushDialog clear;
    clear.SetWorkingBrush(QBrush(Qt::blue, Qt::NoBrush));
    clear.show();
    QVERIFY(clear.StyleButton(1)->isChecked());
    QVERIFY(allPixels(imageOf(*clear.ColorImage()), fill, Qt::white));
}

void TestBrushDialog::chooseColourKeepsTheStyle()
{
    TBrushDialog dialog;
    QColor offered;
    dialog.SetColorChooser([&offered](QWidget*, const QColor& initial) -> std::optional<QColor> {
        offered = initial;
        return QColor(Qt::green);
    });
    dialog.SetWorkingBrush(QBrush(Qt::blue, Qt::CrossPattern));
    dialog.show();

    dialog.ChooseColorButton()->click();
    QCOMPARE(offered, QColor(Qt::blue));
    QCOMPARE(dialog.SampleColor(), QColor(Qt::green));
    QCOMPARE(dialog.SampleStyle(), Qt::CrossPattern);
    QVERIFY(allPixels(imageOf(*dialog.ColorImage()),
                      stripFill(*dialog.ColorImage(), *dialog.ChooseColorButton()), Qt::green));
}

void TestBrushDialog::cancelledColourChangesNothing()
{
    TBrushDialog dialog;
    dialog.SetColorChooser([](QWidget*, const QColor&) { return std::optional<QColor>(); });
    dialog.SetWorkingBrush(QBrush(Qt::blue, Qt::CrossPattern));
    dialog.show();
    const QImage before = imageOf(*dialog.ExampleImage());

    dialog.ChooseColorButton()->click();
    QCOMPARE(dialog.SampleColor(), QColor(Qt::blue));
    QCOMPARE(imageOf(*dialog.ExampleImage()), before);
}

void TestBrushDialog::okAndCancel()
{
    TBrushDialog confirmed;
    confirmed.SetWorkingBrush(QBrush(Qt::blue, Qt::SolidPattern));
    confirmed.show();
    confirmed.StyleButton(3)->click();
    confirmed.OKButton()->click();
    QCOMPARE(confirmed.Result(), 1);
    QCOMPARE(confirmed.result(), int(QDialog::Accepted));
    QVERIFY(confirmed.ResultBrush());
    QCOMPARE(confirmed.ResultBrush()->color(), QColor(Qt::blue));
    QCOMPARE(confirmed.ResultBrush()->style(), Qt::VerPattern);
    QVERIFY(!confirmed.isVisible());

    TBrushDialog cancelled;
    cancelled.SetWorkingBrush(QBrush(Qt::blue, Qt::SolidPattern));
    cancelled.show();
    cancelled.StyleButton(3)->click();
    cancelled.CancelButton()->click();
    QCOMPARE(cancelled.Result(), 0);
    QVERIFY(!cancelled.ResultBrush());
    QVERIFY(!cancelled.isVisible());
}

void TestBrushDialog::executeConfirmed()
{
    TSelectBrushDialog picker;
    picker.SetColorChooser([](QWidget*, const QColor&) { return std::optional<QColor>(Qt::red); });
    bool sawCross = false;
    whenBrushDialogShows([&sawCross](TBrushDialog& dialog) {
        sawCross = dialog.StyleButton(7)->isChecked();
        dialog.StyleButton(4)->click();
        dialog.ChooseColorButton()->click();
        dialog.OKButton()->click();
    });

    const QBrush brush(QColor(0, 255, 255), Qt::DiagCrossPattern);
    QVERIFY(picker.Execute(brush));
    QVERIFY(sawCross);
    QVERIFY(picker.Brush());
    QCOMPARE(picker.Brush()->color(), QColor(Qt::red));
    QCOMPARE(picker.Brush()->style(), Qt::FDiagPattern);
    QCOMPARE(int(BrushStyleToOrdinal(picker.Brush()->style())), 4);
}

void TestBrushDialog::executeCancelledKeepsNoBrush()
{
    TSelectBrushDialog picker;
    whenBrushDialogShows([](TBrushDialog& dialog) { dialog.OKButton()->click(); });
    QVERIFY(picker.Execute(QBrush(Qt::red, Qt::CrossPattern)));
    QVERIFY(picker.Brush());

    // A cancelled pick leaves nothing behind, not the brush of the last one, so
    // the caller's brush stays as it was.
    whenBrushDialogShows([](TBrushDialog& dialog) {
        dialog.StyleButton(0)->click();
        dialog.CancelButton()->click();
    });
    QVERIFY(!picker.Execute(QBrush(Qt::blue, Qt::HorPattern)));
    QVERIFY(!picker.Brush());

    // Escape closes like Cancel.
    whenBrushDialogShows([](TBrushDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QVERIFY(!picker.Execute(QBrush(Qt::blue, Qt::HorPattern)));
    QVERIFY(!picker.Brush());
}

QTEST_MAIN(TestBrushDialog)
#include "tst_BrushDialog.moc"
