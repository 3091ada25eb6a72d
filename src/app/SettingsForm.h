#pragma once

// TSettingsForm: the project settings (grid step and the default radii of
// new base stations), shown in the current measure unit. The caller fills the
// fields, runs Execute and reads the fields back; OK checks what was typed and
// keeps the dialog open, with a message, until it is usable.

#include "plan/MeasureUnit.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TSettingsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    // Fields, set before Execute and read after it.
    bool Cancelled = false;
    double EditStep = 5.0; // grid step in the current unit
    MEASUREUNIT DisplayUnit = muMetres;
    double EditMinRay = 0.0; // default inner radius, current unit
    double EditMaxRay = 0.0; // default outer radius, current unit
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
    QLineEdit* edtScale = nullptr;
    QLabel* lblMeasureUnit = nullptr;
    QLineEdit* edtCoveredMin = nullptr;
    QLabel* lblUnitMin = nullptr;
    QLineEdit* edtCoveredMax = nullptr;
    QLabel* lblUnitMax = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOkClick();
    void btnCancelClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillEdits();
};
