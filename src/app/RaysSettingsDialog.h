#pragma once

// TRaysSettingsDialog: what the project-settings and the base-station-settings
// windows share. Both edit a pair of radii in the current measure unit, in a
// rays group, with OK and Cancel. The caller fills the fields, runs Execute
// and reads the fields back; OK (each window's own checks) keeps the dialog
// open, with a message, until what was typed is usable.

#include "plan/MeasureUnit.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The messages of the radii checks both windows make.
inline const QString RaysNotNumberText = QStringLiteral("Numeric value required for rays");
inline const QString RaysNotPositiveText = QStringLiteral("Positive value required for rays ");
// The inner radius above the outer one used to be swapped silently, and the
// swapped figures stored.
inline const QString RaysOrderText =
    QStringLiteral("The Min ray must not be larger than the Max ray");

// An edit of the settings windows' width, named for the tests.
QLineEdit* NumberEdit(const QString& name, QWidget* parent);

class TRaysSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // Fields, set before Execute and read after it.
    bool Cancelled = false;
    MEASUREUNIT DisplayUnit = muMetres;
    double EditMinRay = 0.0; // inner radius, current unit
    double EditMaxRay = 0.0; // outer radius, current unit
    double RayLow = 10.0;    // allowed radius range, current unit
    double RayHigh = 50.0;

    // Fills the edits from the fields, shows the dialog modally (through
    // `run` when given, so that a caller can drive it) and answers not
    // Cancelled: closing by the title-bar button answers true with the fields
    // unchanged.
    bool Execute(const std::function<int(QDialog&)>& run = {});

    // The warnings of the checks (caption "KESTA"); tests record them.
    std::function<void(const QString& text)> ShowMessage;

    // Controls, by their designer names.
    QLineEdit* edtCoveredMin = nullptr;
    QLabel* lblUnitMin = nullptr;
    QLineEdit* edtCoveredMax = nullptr;
    QLabel* lblUnitMax = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    virtual void btnOkClick() = 0;
    void btnCancelClick();

protected:
    explicit TRaysSettingsDialog(QWidget* parent);

    // The rays picture and the "Min" and "Max" rows, each an edit with its
    // unit label.
    QGroupBox* MakeRaysGroup(const QString& title);
    // OK (the default button) and Cancel at the right of a row.
    QHBoxLayout* MakeButtons(const QString& okCaption, const QString& cancelCaption);
    // The radii and their unit labels from the fields.
    void FillRayEdits();
    virtual void FillEdits() = 0;

    // Escape is the Cancel button; closing by the title bar is not.
    void keyPressEvent(QKeyEvent* event) override;
};
