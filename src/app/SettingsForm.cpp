#include "app/SettingsForm.h"

#include "app/SettingsArt.h"
#include "app/SettingsInput.h"

#include <QGridLayout>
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
constexpr int EditWidth = 80;

QLabel* pictureLabel(const QPixmap& picture, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    return label;
}

QLineEdit* numberEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(EditWidth);
    return edit;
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
    edtScale = numberEdit(u"edtScale"_s, stepGroup);
    stepRow->addWidget(edtScale);
    lblMeasureUnit = new QLabel(stepGroup);
    lblMeasureUnit->setObjectName(u"lblMeasureUnit"_s);
    lblMeasureUnit->setMinimumWidth(20);
    stepRow->addWidget(lblMeasureUnit);
    stepRow->addStretch();

    auto* raysGroup = new QGroupBox(u"Base stations default rays"_s, this);
    auto* raysRow = new QHBoxLayout(raysGroup);
    raysRow->addWidget(pictureLabel(settingsart::RaysPicture(PictureSide), raysGroup));
    raysRow->addSpacing(8);
    auto* rays = new QGridLayout;
    edtCoveredMin = numberEdit(u"edtCoveredMin"_s, raysGroup);
    edtCoveredMax = numberEdit(u"edtCoveredMax"_s, raysGroup);
    lblUnitMin = new QLabel(raysGroup);
    lblUnitMin->setObjectName(u"lblUnitMin"_s);
    lblUnitMin->setMinimumWidth(20);
    lblUnitMax = new QLabel(raysGroup);
    lblUnitMax->setObjectName(u"lblUnitMax"_s);
    lblUnitMax->setMinimumWidth(20);
    rays->addWidget(new QLabel(u"Min"_s, raysGroup), 0, 0);
    rays->addWidget(edtCoveredMin, 0, 1);
    rays->addWidget(lblUnitMin, 0, 2);
    rays->addWidget(new QLabel(u"Max"_s, raysGroup), 1, 0);
    rays->addWidget(edtCoveredMax, 1, 1);
    rays->addWidget(lblUnitMax, 1, 2);
    raysRow->addLayout(rays);
    raysRow->addStretch();

    btnOk = new QPushButton(u"&OK"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(u"&Cancel"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &TSettingsForm::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSettingsForm::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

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
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
