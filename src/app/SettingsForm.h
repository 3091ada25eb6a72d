#pragma once

// TSettingsForm: the project settings (grid step and the default radii of
// new base stations), shown in the current measure unit. The caller fills the
// fields, runs Execute and reads the fields back; OK checks what was typed and
// keeps the dialog open, with a message, until it is usable.

#include "app/RaysSettingsDialog.h"

class QLabel;
class QLineEdit;

class TSettingsForm : public TRaysSettingsDialog
{
    Q_OBJECT

public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    // Besides the radii: the grid step in the current unit.
    double EditStep = 5.0;

    QLineEdit* edtScale = nullptr;
    QLabel* lblMeasureUnit = nullptr;

    void btnOkClick() override;

protected:
    void FillEdits() override;
};
