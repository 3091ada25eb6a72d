#include "app/SettingsForm.h"

#include "app/SettingsArt.h"
#include "app/SettingsDialogParts.h"
#include "app/SettingsInput.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString StepNotNumberText = u"Numeric value required for the grid step"_s;
const QString RaysNotNumberText = u"Numeric value required for rays"_s;
const QString StepNotPositiveText = u"Positive value required for the grid step"_s;
const QString RaysNotPositiveText = u"Positive value required for rays "_s;

constexpr int PictureSide = 40;

QLabel* pictureLabel(const QPixmap& picture, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    return label;
}

} // namespace

TSettingsForm::TSettingsForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"SettingsForm"_s);
    setWindowTitle(u"Project Settings"_s);
    ShowMessage = [this](const QString& text) { QMessageBox::warning(this, u"KESTA"_s, text); };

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

    TRaysEdits rays;
    auto* raysGroup = MakeRaysGroup(u"Base stations default rays"_s, this, rays);
    edtCoveredMin = rays.Min;
    edtCoveredMax = rays.Max;
    lblUnitMin = rays.UnitMin;
    lblUnitMax = rays.UnitMax;

    auto* buttons = MakeOkCancelRow(u"&OK"_s, u"&Cancel"_s, this, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, &TSettingsForm::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSettingsForm::btnCancelClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stepGroup);
    layout->addWidget(raysGroup);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSettingsForm::FillEdits()
{
    edtScale->setText(GeneralText(EditStep));
    edtCoveredMin->setText(GeneralText(EditMinRay));
    edtCoveredMax->setText(GeneralText(EditMaxRay));
    const QString symbol = UnitSymbol(DisplayUnit);
    for (QLabel* label : {lblMeasureUnit, lblUnitMin, lblUnitMax})
        label->setText(symbol);
}

bool TSettingsForm::Execute(const std::function<int(QDialog&)>& run)
{
    FillEdits();
    Cancelled = false;
    if (run)
        run(*this);
    else
        exec();
    return !Cancelled;
}

void TSettingsForm::btnOkClick()
{
    double step = 0.0;
    double maxRay = 0.0;
    double minRay = 0.0;
    QString failure;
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

    if (!failure.isEmpty()) {
        ShowMessage(failure);
        // The radii go back to what they were; the step stays as typed.
        edtCoveredMin->setText(GeneralText(EditMinRay));
        edtCoveredMax->setText(GeneralText(EditMaxRay));
        return;
    }
    EditStep = step;
    EditMaxRay = maxRay;
    EditMinRay = minRay;
    Cancelled = false;
    accept();
}

void TSettingsForm::btnCancelClick()
{
    Cancelled = true;
    reject();
}

void TSettingsForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button; closing by the title bar is not.
    if (!CancelOnEscape(event, btnCancel))
        QDialog::keyPressEvent(event);
}
