/*
 * Builds a dialog for a grid step and a pair of ray limits, and moves their values between public
 * fields and text edits. FillEdits writes the fields out as text in DisplayUnit; btnOkClick reads
 * the text into locals and tests it. The fields change only after every test has passed, so a
 * refused OK leaves them as they were. The ray edits and the buttons come from the base class.
 */
#include "app/SettingsForm.h"

#include "app/SettingsArt.h"
#include "app/SettingsInput.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString StepNotNumberText = u"Numeric value required for the grid step"_s;
const QString StepNotPositiveText = u"Positive value required for the grid step"_s;

constexpr int PictureSide = 40;

QLabel* pictureLabel(const QPixmap& picture, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    return label;
}

} // namespace

TSettingsForm::TSettingsForm(QWidget* parent) : TRaysSettingsDialog(parent)
{
    setObjectName(u"SettingsForm"_s);
    setWindowTitle(u"Project Settings"_s);

    auto* stepGroup = new QGroupBox(u"Grid Step"_s, this);
    auto* stepRow = new QHBoxLayout(stepGroup);
    stepRow->addWidget(pictureLabel(settingsart::GridStepPicture(PictureSide), stepGroup));
    stepRow->addSpacing(8);
    stepRow->addWidget(new QLabel(u"Grid step"_s, stepGroup));
    edtScale = NumberEdit(u"edtScale"_s, stepGroup);
    stepRow->addWidget(edtScale);
    lblMeasureUnit = new QLabel(stepGroup);
    lblMeasureUnit->setObjectName(u"lblMeasureUnit"_s);
    lblMeasureUnit->setMinimumWidth(20);
    stepRow->addWidget(lblMeasureUnit);
    stepRow->addStretch();

    auto* raysGroup = MakeRaysGroup(u"Base stations default rays"_s);
    auto* buttons = MakeButtons(u"&OK"_s, u"&Cancel"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stepGroup);
    layout->addWidget(raysGroup);
    layout->addLayout(buttons);
    // The window follows its size hint and cannot be resized by hand, so a longer unit symbol
    // still gets room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSettingsForm::FillEdits()
{
    edtScale->setText(GeneralText(EditStep));
    lblMeasureUnit->setText(UnitSymbol(DisplayUnit));
    FillRayEdits();
}

void TSettingsForm::btnOkClick()
{
    double step = 0.0;
    double maxRay = 0.0;
    double minRay = 0.0;
    QString failure;
    // The first failed test picks the message. Parsing comes first, so no comparison sees a number
    // left at 0.0 by a failed read. The last test has a relative slack of 1e-9: with StepLow at
    // 0.5, a step of 0.4999999996 still passes. An infinite StepHigh sets no upper limit.
    if (!ReadRealText(edtScale->text(), step))
        failure = StepNotNumberText;
    else if (!ReadRealText(edtCoveredMax->text(), maxRay) ||
             !ReadRealText(edtCoveredMin->text(), minRay))
        failure = RaysNotNumberText;
    else if (!(step > 0.0))
        failure = StepNotPositiveText;
    else if (!(maxRay > 0.0) || !(minRay > 0.0))
        failure = RaysNotPositiveText;
    else if (minRay < RayLow || minRay > RayHigh || maxRay < RayLow || maxRay > RayHigh)
        failure = RayRangeText(RayLow, RayHigh, DisplayUnit);
    else if (minRay > maxRay)
        failure = RaysOrderText;
    else if (step < StepLow * (1 - 1e-9) || step > StepHigh * (1 + 1e-9))
        failure = StepRangeText(StepLow, StepHigh, DisplayUnit);

    if (!failure.isEmpty()) {
        ShowMessage(failure);
        // The radii go back to what they were; the step stays as typed.
        FillRayEdits();
        return;
    }
    // All three are stored together, before accept() ends the dialog, so the caller never reads
    // back a half-updated set.
    EditStep = step;
    EditMaxRay = maxRay;
    EditMinRay = minRay;
    Cancelled = false;
    accept();
}
