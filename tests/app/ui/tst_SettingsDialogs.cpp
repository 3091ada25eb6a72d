// The settings dialogs on their own: every check of the project settings and
// the base-station settings with its messages and their order, in metres,
// yards and half-metres; what a failure puts back in the edits; Cancel against
// the title-bar close; the deformation preview; the auto-configure choices;
// the options window hosting a wizard page.

#include "app/AutoConfigureForm.h"
#include "app/BaseStationSettings.h"
#include "app/OptionForm.h"
#include "app/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Expected message texts. The tests compare them whole, so the blank that ends RaysPositive and
// the one that starts each range text are part of the expectation. The numbers in the range texts
// are what low() and high() give for that unit, so a change there must be repeated here.
const QString StepNumeric = u"Numeric value required for the grid step"_s;
const QString RaysNumeric = u"Numeric value required for rays"_s;
const QString StepPositive = u"Positive value required for the grid step"_s;
const QString RaysPositive = u"Positive value required for rays "_s;
const QString DeformInteger = u"Integer value required for deformation factors"_s;
const QString DeformPercent = u"Deformation factors represent percentage values"_s;
const QString MetresRange = u" Choose ray value between 10 m and 50 m"_s;
const QString YardsRange = u" Choose ray value between 10 y and 54 y"_s;
const QString HalfMetresRange = u" Choose ray value between 20 hm and 100 hm"_s;
const QString RaysOrder = u"The Min ray must not be larger than the Max ray"_s;

// Smallest radius allowed, 10 m in the given unit with the fraction cut off. In yards 10 m is
// about 10.94, which gives 10.
double low(MEASUREUNIT unit)
{
    return std::trunc(10.0 * UnitFactor(unit));
}
// Largest radius allowed, 50 m in the given unit, cut off as in low(). In yards 50 m is about
// 54.68, which gives 54, so the limit lies a little inside the true 50 m.
double high(MEASUREUNIT unit)
{
    return std::trunc(50.0 * UnitFactor(unit));
}

// A page that wants its list ticked before OK, and notes the finish.
class TTickPage : public TWizardPage
{
public:
    bool ticked = false;
    // Counts calls rather than noting a flag, so that a page shown or finished twice would be
    // noticed.
    int shown = 0;
    int finished = 0;
    // Stores the state first and then reports it. In the options window the report switches the OK
    // button on or off at once.
    void Tick(bool on)
    {
        ticked = on;
        SendNextEnabled(ticked);
    }

protected:
    void PageShow() override
    {
        ++shown;
        // Reports the state on showing as well, so the OK button matches the page before the first
        // Tick(): an unticked page starts with OK disabled.
        SendNextEnabled(ticked);
    }
    void WizardFinish() override { ++finished; }
};

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. The settings dialogs are run through Execute() with a lambda in place of
// the modal loop: it sees the filled edits, types, clicks and returns the result code. The other
// forms are clicked directly.
class tst_SettingsDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsChecks_data();
    void settingsChecks();
    void settingsStepRange_data();
    void settingsStepRange();
    void settingsFillsEditsInTheUnit();
    void settingsCancelAndTitleBarClose();
    void stationChecks_data();
    void stationChecks();
    void stationFailureRestoresAllFour();
    void deformationPreview_data();
    void deformationPreview();
    void autoConfigureChoices();
    void optionWindowHostsAPage();
    void optionWindowCancelTellsNoPage();
};

// QtTest calls this once before the first test, so the dialogs are built under the same locale
// whatever the machine's own setting is.
void tst_SettingsDialogs::initTestCase()
{
    // Numbers are typed with a decimal point and no thousands separators.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Rows for settingsChecks(). This dialog reports one message at a time, so rows with several
// faults fix the order of the checks: step readable, radii readable, step positive, radii
// positive, and only then the radius range.
void tst_SettingsDialogs::settingsChecks_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("minRay");
    QTest::addColumn<QString>("maxRay");
    QTest::addColumn<QString>("message"); // empty: accepted

    const int m = muMetres, y = muYards, hm = muHalfMetres;
    QTest::newRow("plain") << m << u"5"_s << u"20"_s << u"40"_s << QString();
    // Both range limits count as inside, and blanks around the number are accepted.
    QTest::newRow("limits") << m << u" 2.5 "_s << u"10"_s << u"50"_s << QString();
    // Used to be taken and swapped silently, the swapped radii stored.
    QTest::newRow("inner above outer") << m << u"5"_s << u"50"_s << u"10"_s << RaysOrder;
    // Equal radii pass, so the order check refuses only a Min ray strictly larger than the Max
    // ray.
    QTest::newRow("equal radii") << m << u"5"_s << u"30"_s << u"30"_s << QString();
    // Three faults in one row: unreadable step, unreadable Min ray, zero Max ray. Only the first
    // may be reported.
    QTest::newRow("step abc only one message") << m << u"abc"_s << u"x"_s << u"0"_s << StepNumeric;
    QTest::newRow("step empty") << m << QString() << u"20"_s << u"40"_s << StepNumeric;
    // Qt's conversion from text to double takes "inf" as a valid number, so a successful
    // conversion alone is not enough to pass the numeric check.
    QTest::newRow("step inf") << m << u"inf"_s << u"20"_s << u"40"_s << StepNumeric;
    QTest::newRow("max not a number") << m << u"5"_s << u"20"_s << u"4o"_s << RaysNumeric;
    QTest::newRow("min not a number before step sign")
        << m << u"-1"_s << u"twenty"_s << u"40"_s << RaysNumeric;
    // Read as 1000 this would fail with the range message, so the numeric message shows that the
    // comma itself is refused.
    QTest::newRow("thousands separator") << m << u"5"_s << u"1,000"_s << u"40"_s << RaysNumeric;
    QTest::newRow("step zero") << m << u"0"_s << u"20"_s << u"40"_s << StepPositive;
    QTest::newRow("step sign before ray sign")
        << m << u"-5"_s << u"-20"_s << u"40"_s << StepPositive;
    QTest::newRow("ray zero") << m << u"5"_s << u"0"_s << u"40"_s << RaysPositive;
    // -60 is also outside 10 to 50, so this row shows that the sign is tested before the range.
    QTest::newRow("ray negative before range")
        << m << u"5"_s << u"20"_s << u"-60"_s << RaysPositive;
    QTest::newRow("metres above") << m << u"5"_s << u"20"_s << u"50.5"_s << MetresRange;
    QTest::newRow("metres below") << m << u"5"_s << u"9.99"_s << u"40"_s << MetresRange;
    QTest::newRow("yards 54") << y << u"5"_s << u"10"_s << u"54"_s << QString();
    QTest::newRow("yards 55") << y << u"5"_s << u"10"_s << u"55"_s << YardsRange;
    // 54.68 y is 50 m to two decimals, yet it is refused because the limit was cut to 54.
    QTest::newRow("yards 54.68 (50 m)") << y << u"5"_s << u"20"_s << u"54.68"_s << YardsRange;
    QTest::newRow("half-metres 100") << hm << u"10"_s << u"20"_s << u"100"_s << QString();
    QTest::newRow("half-metres 19") << hm << u"10"_s << u"19"_s << u"100"_s << HalfMetresRange;
}

// Types one row into the dialog, clicks OK once and checks either the stored fields or that
// nothing was stored.
void tst_SettingsDialogs::settingsChecks()
{
    QFETCH(int, unit);
    QFETCH(QString, step);
    QFETCH(QString, minRay);
    QFETCH(QString, maxRay);
    QFETCH(QString, message);

    TSettingsForm dialog;
    QStringList messages;
    // Collects the texts in order, so the test can check their number as well as their wording.
    dialog.ShowMessage = [&](const QString& text) { messages << text; };
    dialog.DisplayUnit = MEASUREUNIT(unit);
    dialog.RayLow = low(MEASUREUNIT(unit));
    dialog.RayHigh = high(MEASUREUNIT(unit));
    // The starting values 7, 15 and 35 occur in no row, so a field that was left alone cannot be
    // mistaken for one that was stored.
    dialog.EditStep = 7.0;
    dialog.EditMinRay = 15.0;
    dialog.EditMaxRay = 35.0;

    int result = -1;
    QDialog* run = nullptr;
    const bool executed = dialog.Execute([&](QDialog& d) {
        run = &d;
        dialog.edtScale->setText(step);
        dialog.edtCoveredMin->setText(minRay);
        dialog.edtCoveredMax->setText(maxRay);
        // -1 is neither Accepted (1) nor Rejected (0). If it is still there after the click, OK
        // did not close the dialog.
        dialog.setResult(-1);
        dialog.btnOk->click();
        result = dialog.result();
        return result;
    });
    // Holds for refused rows too: there the lambda returns -1, and Execute() does not count that
    // as a cancel.
    QVERIFY(executed);
    QCOMPARE(run, &dialog);

    if (message.isEmpty()) {
        QCOMPARE(messages, QStringList());
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.EditStep, step.trimmed().toDouble());
        QCOMPARE(dialog.EditMinRay, minRay.toDouble());
        QCOMPARE(dialog.EditMaxRay, maxRay.toDouble());
        return;
    }
    QCOMPARE(messages, QStringList{message});
    QCOMPARE(result, -1); // still open
    // The radii come back; the step stays as typed; the fields are untouched.
    QCOMPARE(dialog.edtCoveredMin->text(), u"15"_s);
    QCOMPARE(dialog.edtCoveredMax->text(), u"35"_s);
    QCOMPARE(dialog.edtScale->text(), step);
    QCOMPARE(dialog.EditStep, 7.0);
    QCOMPARE(dialog.EditMinRay, 15.0);
    QCOMPARE(dialog.EditMaxRay, 35.0);
}

void tst_SettingsDialogs::settingsStepRange_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("accepted");
    // The limits set in the test are 0.00763 and 200, both of them allowed. The rows try each end
    // and a value beyond it.
    QTest::newRow("a cell of a millimetre") << u"0.001"_s << false;
    QTest::newRow("the low end") << u"0.00763"_s << true;
    QTest::newRow("plain") << u"5"_s << true;
    QTest::newRow("the high end") << u"200"_s << true;
    QTest::newRow("above") << u"200.5"_s << false;
}

// The caller gives the grid steps at which the plan's radii stay within its
// limits (tst_MainFormPlanCommands works them out on a real plan); a step
// outside is refused with the range.
void tst_SettingsDialogs::settingsStepRange()
{
    QFETCH(QString, step);
    QFETCH(bool, accepted);
    TSettingsForm dialog;
    QStringList messages;
    dialog.ShowMessage = [&](const QString& text) { messages << text; };
    // The radii 20 and 40 lie well within 10 to 50, so the step is the only value that can be
    // refused.
    dialog.RayLow = 10;
    dialog.RayHigh = 50;
    dialog.StepLow = 0.00763;
    dialog.StepHigh = 200;
    dialog.EditStep = 5;
    dialog.EditMinRay = 20;
    dialog.EditMaxRay = 40;
    int result = -1;
    QVERIFY(dialog.Execute([&](QDialog&) {
        dialog.edtScale->setText(step);
        dialog.setResult(-1);
        dialog.btnOk->click();
        result = dialog.result();
        return result;
    }));
    if (accepted) {
        QCOMPARE(messages, QStringList());
        QCOMPARE(dialog.EditStep, step.toDouble());
    } else {
        // The limits appear in their shortest form, 200 rather than 200.0, followed by the unit.
        QCOMPARE(messages, QStringList{u"Choose a grid step between 0.00763 m and 200 m"_s});
        QCOMPARE(result, -1);
        QCOMPARE(dialog.EditStep, 5.0);
    }
}

void tst_SettingsDialogs::settingsFillsEditsInTheUnit()
{
    TSettingsForm dialog;
    dialog.DisplayUnit = muYards;
    // Dividing and multiplying by the factor can leave a rounding error in the last digits. The
    // edit must still show a plain 5.
    dialog.EditStep = 5.0 / UnitFactor(muYards) * UnitFactor(muYards);
    dialog.EditMinRay = 20.0 * UnitFactor(muYards);
    dialog.EditMaxRay = 2.5;
    // Text from before the run must be replaced when Execute() fills the edits.
    dialog.edtScale->setText(u"left over"_s);
    QStringList shown;
    dialog.Execute([&](QDialog&) {
        shown << dialog.edtScale->text() << dialog.edtCoveredMin->text()
              << dialog.edtCoveredMax->text() << dialog.lblMeasureUnit->text()
              << dialog.lblUnitMin->text() << dialog.lblUnitMax->text();
        // The return value of Execute() is ignored here, as the test only looks at what the edits
        // and labels showed during the run.
        return 0;
    });
    QCOMPARE(shown, (QStringList{u"5"_s, u"21.87226"_s, u"2.5"_s, u"y"_s, u"y"_s, u"y"_s}));
    QCOMPARE(dialog.windowTitle(), u"Project Settings"_s);
    QVERIFY(dialog.btnOk->isDefault());
}

void tst_SettingsDialogs::settingsCancelAndTitleBarClose()
{
    TSettingsForm dialog;
    dialog.EditStep = 5.0;
    dialog.EditMinRay = 20.0;
    dialog.EditMaxRay = 40.0;
    // Types new values, leaves the dialog in the given way and passes on what Execute() returned:
    // false for a cancel, true when the caller should go on.
    const auto typeThen = [&](const std::function<void()>& leave) {
        return dialog.Execute([&](QDialog&) {
            dialog.edtScale->setText(u"2"_s);
            dialog.edtCoveredMax->setText(u"30"_s);
            leave();
            return dialog.result();
        });
    };
    QVERIFY(!typeThen([&] { dialog.btnCancel->click(); }));
    QVERIFY(dialog.Cancelled);
    // The title-bar button is no Cancel: the caller goes on with the fields.
    QVERIFY(typeThen([&] { dialog.close(); }));
    // The same dialog was cancelled just before, so this also shows that the flag does not carry
    // over from one run to the next.
    QVERIFY(!dialog.Cancelled);
    // The run counts as accepted, yet the typed 2 and 30 are dropped: only OK stores the edits.
    QCOMPARE(dialog.EditStep, 5.0);
    QCOMPARE(dialog.EditMaxRay, 40.0);
    // Escape is Cancel.
    QVERIFY(!typeThen([&] { QTest::keyClick(&dialog, Qt::Key_Escape); }));
}

// Rows for stationChecks(). Unlike the project settings, this dialog reports several faults in one
// go, at most one message per kind, in the order radii readable, deformations readable, radii
// positive, deformations in percent. Range and order of the radii are checked only if none of
// these failed.
void tst_SettingsDialogs::stationChecks_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("minRay");
    QTest::addColumn<QString>("maxRay");
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<QStringList>("messages"); // empty: accepted

    const int m = muMetres, y = muYards;
    QTest::newRow("plain") << m << u"20"_s << u"40"_s << u"100"_s << u"50"_s << QStringList();
    QTest::newRow("limits") << m << u"10"_s << u"50"_s << u"1"_s << u"100"_s << QStringList();
    QTest::newRow("inner above outer")
        << m << u"50"_s << u"10"_s << u"100"_s << u"100"_s << QStringList{RaysOrder};
    QTest::newRow("order skipped after another failure")
        << m << u"50"_s << u"10"_s << u"0"_s << u"100"_s << QStringList{DeformPercent};
    QTest::newRow("abc radius and zero deformation")
        << m << u"abc"_s << u"40"_s << u"0"_s << u"100"_s
        << QStringList{RaysNumeric, DeformPercent};
    // Two unreadable radii give one message, and so do two unreadable deformations. Unreadable
    // values cause no sign or percentage message on top.
    QTest::newRow("nothing readable")
        << m << u"a"_s << u"b"_s << u"c"_s << u"d"_s << QStringList{RaysNumeric, DeformInteger};
    // 2.5 is a number but not an integer, so it counts as unreadable here and is not rounded.
    QTest::newRow("real deformation, negative radius")
        << m << u"-1"_s << u"40"_s << u"50"_s << u"2.5"_s
        << QStringList{DeformInteger, RaysPositive};
    // Each edit brings one message: x is no number, y is no integer, 0 is not positive and 101 is
    // above 100 percent.
    QTest::newRow("all four kinds")
        << m << u"x"_s << u"0"_s << u"y"_s << u"101"_s
        << QStringList{RaysNumeric, DeformInteger, RaysPositive, DeformPercent};
    QTest::newRow("range alone") << m << u"20"_s << u"60"_s << u"100"_s << u"100"_s
                                 << QStringList{MetresRange};
    QTest::newRow("range skipped after another failure")
        << m << u"20"_s << u"60"_s << u"0"_s << u"100"_s << QStringList{DeformPercent};
    QTest::newRow("yards 54") << y << u"10"_s << u"54"_s << u"100"_s << u"100"_s << QStringList();
    QTest::newRow("yards 55") << y << u"10"_s << u"55"_s << u"100"_s << u"100"_s
                              << QStringList{YardsRange};
}

void tst_SettingsDialogs::stationChecks()
{
    QFETCH(int, unit);
    QFETCH(QString, minRay);
    QFETCH(QString, maxRay);
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    QFETCH(QStringList, messages);

    TdlgBaseStationSettings dialog;
    QStringList shown;
    dialog.ShowMessage = [&](const QString& text) { shown << text; };
    dialog.DisplayUnit = MEASUREUNIT(unit);
    dialog.RayLow = low(MEASUREUNIT(unit));
    dialog.RayHigh = high(MEASUREUNIT(unit));
    int result = -1;
    QVERIFY(dialog.Execute([&](QDialog&) {
        dialog.edtCoveredMin->setText(minRay);
        dialog.edtCoveredMax->setText(maxRay);
        dialog.edtHorizontalDeformation->setText(horizontal);
        dialog.edtVerticalDeformation->setText(vertical);
        // As in settingsChecks(), a result that stays at -1 means the dialog was not closed.
        dialog.setResult(-1);
        dialog.btnOk->click();
        result = dialog.result();
        return result;
    }));
    QCOMPARE(shown, messages);
    if (messages.isEmpty()) {
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.EditMinRay, minRay.toDouble());
        QCOMPARE(dialog.EditMaxRay, maxRay.toDouble());
        QCOMPARE(dialog.DeformH, horizontal.toInt());
        QCOMPARE(dialog.DeformV, vertical.toInt());
    } else {
        QCOMPARE(result, -1);
    }
}

// One bad value puts back all four edits, whereas the project settings keep the typed step.
void tst_SettingsDialogs::stationFailureRestoresAllFour()
{
    TdlgBaseStationSettings dialog;
    dialog.ShowMessage = [](const QString&) {};
    dialog.EditMinRay = 12.5;
    dialog.EditMaxRay = 30.0;
    dialog.DeformH = 80;
    dialog.DeformV = 60;
    // Reads the edits at the time of the call, so it can be used both before and after the failed
    // OK.
    const auto edits = [&] {
        return QStringList{dialog.edtCoveredMin->text(), dialog.edtCoveredMax->text(),
                           dialog.edtHorizontalDeformation->text(),
                           dialog.edtVerticalDeformation->text()};
    };
    QStringList filled, afterFailure;
    dialog.Execute([&](QDialog&) {
        filled = edits();
        dialog.edtCoveredMin->setText(u"25"_s);
        dialog.edtCoveredMax->setText(u"45"_s);
        dialog.edtHorizontalDeformation->setText(u"50"_s);
        // The 0 makes OK fail. The other three edits were changed as well, so each matches its
        // field again only if the failure rewrote it.
        dialog.edtVerticalDeformation->setText(u"0"_s);
        dialog.btnOk->click();
        afterFailure = edits();
        // Cancel leaves the fields as they were.
        dialog.btnCancel->click();
        return 0;
    });
    const QStringList fields{u"12.5"_s, u"30"_s, u"80"_s, u"60"_s};
    QCOMPARE(filled, fields);
    QCOMPARE(afterFailure, fields);
    QVERIFY(dialog.Cancelled);
    QCOMPARE(dialog.DeformH, 80);
    QCOMPARE(dialog.EditMinRay, 12.5);
    QCOMPARE(dialog.windowTitle(), u"Base station settings"_s);
}

// Rows for deformationPreview(). Width and height are judged separately: a bad horizontal text
// does not stop the vertical one from taking effect.
void tst_SettingsDialogs::deformationPreview_data()
{
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<int>("widthPercent"); // -1: the text is ignored
    QTest::addColumn<int>("heightPercent");
    QTest::newRow("full") << u"100"_s << u"100"_s << 100 << 100;
    QTest::newRow("half and quarter") << u"50"_s << u"25"_s << 50 << 25;
    QTest::newRow("one percent") << u"1"_s << u" 1 "_s << 1 << 1;
    QTest::newRow("zero ignored") << u"0"_s << u"75"_s << -1 << 75;
    QTest::newRow("above ignored") << u"101"_s << u"abc"_s << -1 << -1;
    QTest::newRow("real ignored") << u"50.5"_s << u""_s << -1 << -1;
}

void tst_SettingsDialogs::deformationPreview()
{
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    QFETCH(int, widthPercent);
    QFETCH(int, heightPercent);

    TdlgBaseStationSettings dialog;
    const QSize picture = dialog.PictureSize();
    // In a very small picture different percentages would be cut to the same number of pixels and
    // the comparisons would prove nothing.
    QVERIFY(picture.width() > 50 && picture.height() > 50);
    // Start from a known squeeze so that an ignored text shows as "unchanged".
    dialog.edtHorizontalDeformation->setText(u"40"_s);
    dialog.edtVerticalDeformation->setText(u"40"_s);
    const QSize before = dialog.Image2->size();
    dialog.edtHorizontalDeformation->setText(horizontal);
    dialog.edtVerticalDeformation->setText(vertical);
    // A side of 75 at 50 percent gives 37.5, cut to 37. Keep the order of the factors: 0.01 has no
    // exact binary form, so another order could land just below a whole number and lose a pixel.
    const auto expected = [](int side, int percent, int unchanged) {
        return percent < 0 ? unchanged : int(std::trunc(side * percent * 0.01));
    };
    QCOMPARE(dialog.Image2->width(), expected(picture.width(), widthPercent, before.width()));
    QCOMPARE(dialog.Image2->height(), expected(picture.height(), heightPercent, before.height()));
}

void tst_SettingsDialogs::autoConfigureChoices()
{
    TAutoConfigureForm form;
    QCOMPARE(form.windowTitle(), u"Auto Configure"_s);
    QVERIFY(form.rbInner->isChecked());
    // The button is hidden but not disabled, so the click() further down still works on it.
    QVERIFY(form.rbBoth->isHidden());
    QVERIFY(form.chkVerbose->isChecked());
    QCOMPARE(form.cmbPrecision->count(), 3);
    QCOMPARE(form.cmbPrecision->itemText(2), u"Maximum"_s);
    QCOMPARE(form.cmbPrecision->currentIndex(), 0);
    QCOMPARE(form.imgCovering->size(), QSize(71, 71));

    form.rbOuter->click();
    // The covering is stored at the click, without waiting for OK as the precision and the verbose
    // choice do.
    QCOMPARE(form.Covering, 1);
    QCOMPARE(form.CoveringPicture(), 1);
    // "Both" shows its picture and leaves the covering.
    form.rbBoth->click();
    QCOMPARE(form.Covering, 1);
    QCOMPARE(form.CoveringPicture(), 2);
    form.rbInner->click();
    QCOMPARE(form.Covering, 0);
    QCOMPARE(form.CoveringPicture(), 0);

    form.chkVerbose->click();
    QCOMPARE(form.DisplayPicture(), 3);
    form.cmbPrecision->setCurrentIndex(2);
    // Nothing is stored before Ok.
    QCOMPARE(form.Precision, 0);
    QVERIFY(form.Verbose);
    form.btnOk->click();
    QVERIFY(!form.Cancelled);
    QCOMPARE(form.Precision, 2);
    QVERIFY(!form.Verbose);
    QCOMPARE(form.result(), int(QDialog::Accepted));

    // The box was left unticked by the OK above, so this click ticks it again and the picture goes
    // from 3 back to 2.
    form.chkVerbose->click();
    QCOMPARE(form.DisplayPicture(), 2);
    form.cmbPrecision->setCurrentIndex(1);
    form.btnCancel->click();
    QVERIFY(form.Cancelled);
    // The combo box stands at 1, but Cancel keeps the 2 stored by the earlier OK.
    QCOMPARE(form.Precision, 2);
}

void tst_SettingsDialogs::optionWindowHostsAPage()
{
    // QPointer turns null when the page is deleted, which lets the last check see who freed it
    // without touching a dangling pointer.
    QPointer<TTickPage> page = new TTickPage;
    // Makes the page a top-level window on purpose, so the test can show that AddPage() turns it
    // into a plain child of the tab.
    page->setWindowFlags(Qt::Window);
    {
        // Lives in its own block so that it is destroyed before the final check on the page.
        TfrmOption option;
        QCOMPARE(option.windowTitle(), u"Options"_s);
        QCOMPARE(option.lblHeader->text(), u"Set the application options"_s);
        QCOMPARE(option.PageControl1->count(), 1);
        QCOMPARE(option.PageControl1->tabText(0), u"Devices"_s);
        option.AddPage(page);
        QCOMPARE(option.Pages(), QList<TWizardPage*>{page.data()});
        QVERIFY(!page->isWindow());
        QVERIFY(option.tsDevices->isAncestorOf(page));

        option.show();
        // Wait for the window to be on screen before checking visibility, geometry and the
        // PageShow() count.
        QVERIFY(QTest::qWaitForWindowExposed(&option));
        QVERIFY(page->isVisible());
        QCOMPARE(page->shown, 1);
        // The page fills the tab's client area.
        QCOMPARE(page->geometry(), option.tsDevices->rect());
        QVERIFY(!option.btnOk->isEnabled());
        page->Tick(true);
        QVERIFY(option.btnOk->isEnabled());
        page->Tick(false);
        QVERIFY(!option.btnOk->isEnabled());
        // The page must be left ticked, because click() does nothing on a disabled button.
        page->Tick(true);

        option.btnOk->click();
        QCOMPARE(option.result(), int(QDialog::Accepted));
        QCOMPARE(page->finished, 1);
        // Closing with OK only ends the dialog. The page lives on until the window itself is
        // destroyed.
        QVERIFY(page);
    }
    // The window frees its pages.
    QVERIFY(!page);
}

void tst_SettingsDialogs::optionWindowCancelTellsNoPage()
{
    TfrmOption option;
    auto* page = new TTickPage;
    option.AddPage(page);
    option.show();
    QVERIFY(QTest::qWaitForWindowExposed(&option));
    // The page was never ticked, so this also shows that Cancel works without the page's consent.
    option.btnCancel->click();
    QCOMPARE(option.result(), int(QDialog::Rejected));
    // The page may still be read here because its owner, the options window, is in scope until the
    // end of the test.
    QCOMPARE(page->finished, 0);
}

// Supplies main() with an application object, which widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_SettingsDialogs)
#include "tst_SettingsDialogs.moc"
