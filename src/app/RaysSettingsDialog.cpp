/*
 * Builds the controls two settings windows have in common and runs them as one modal session. A
 * derived class must call MakeRaysGroup and MakeButtons before Execute, because FillRayEdits and
 * keyPressEvent use the control pointers these set. Execute has the derived FillEdits load the
 * controls, then waits for the dialog to end and reports the outcome through Cancelled, not
 * through the dialog's result code.
 */
#include "app/RaysSettingsDialog.h"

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

using namespace Qt::StringLiterals;

namespace {

constexpr int EditWidth = 80;
constexpr int RaysPictureSide = 40;

QLabel* unitLabel(const QString& name, QWidget* parent)
{
    // Left without text here; FillRayEdits supplies the unit symbol, and the minimum width holds
    // the column open until then.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(20);
    return label;
}

} // namespace

QLineEdit* NumberEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(EditWidth);
    return edit;
}

TRaysSettingsDialog::TRaysSettingsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    ShowMessage = [this](const QString& text) { QMessageBox::warning(this, u"KESTA"_s, text); };
}

bool TRaysSettingsDialog::Execute(const std::function<int(QDialog&)>& run)
{
    FillEdits();
    // Cleared on each run, so a cancel in an earlier run does not leak into this one. Only
    // btnCancelClick sets it again in this class.
    Cancelled = false;
    // The int that run or exec returns is dropped: a rejected dialog still answers true unless
    // Cancel was the way out.
    if (run)
        run(*this);
    else
        exec();
    return !Cancelled;
}

void TRaysSettingsDialog::btnCancelClick()
{
    Cancelled = true;
    reject();
}

QGroupBox* TRaysSettingsDialog::MakeRaysGroup(const QString& title)
{
    auto* group = new QGroupBox(title, this);
    auto* row = new QHBoxLayout(group);
    auto* picture = new QLabel(group);
    picture->setPixmap(settingsart::RaysPicture(RaysPictureSide));
    picture->setFixedSize(RaysPictureSide, RaysPictureSide);
    row->addWidget(picture);
    row->addSpacing(8);
    auto* rays = new QGridLayout;
    edtCoveredMin = NumberEdit(u"edtCoveredMin"_s, group);
    edtCoveredMax = NumberEdit(u"edtCoveredMax"_s, group);
    lblUnitMin = unitLabel(u"lblUnitMin"_s, group);
    lblUnitMax = unitLabel(u"lblUnitMax"_s, group);
    rays->addWidget(new QLabel(u"Min"_s, group), 0, 0);
    rays->addWidget(edtCoveredMin, 0, 1);
    rays->addWidget(lblUnitMin, 0, 2);
    rays->addWidget(new QLabel(u"Max"_s, group), 1, 0);
    rays->addWidget(edtCoveredMax, 1, 1);
    rays->addWidget(lblUnitMax, 1, 2);
    row->addLayout(rays);
    row->addStretch();
    return group;
}

QHBoxLayout* TRaysSettingsDialog::MakeButtons(const QString& okCaption,
                                              const QString& cancelCaption)
{
    btnOk = new QPushButton(okCaption, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(cancelCaption, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    // Push buttons in a dialog are auto-default and would take over Enter when focused. With this
    // off, Enter stays with OK.
    btnCancel->setAutoDefault(false);
    // btnOkClick is pure virtual, so the click lands in the derived window's own checks.
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &TRaysSettingsDialog::btnCancelClick);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    return row;
}

void TRaysSettingsDialog::FillRayEdits()
{
    edtCoveredMin->setText(GeneralText(EditMinRay));
    edtCoveredMax->setText(GeneralText(EditMaxRay));
    const QString symbol = UnitSymbol(DisplayUnit);
    lblUnitMin->setText(symbol);
    lblUnitMax->setText(symbol);
}

void TRaysSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own Escape handling would reject without setting Cancelled, and Execute would then
    // answer true. Clicking the button goes through btnCancelClick instead.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
