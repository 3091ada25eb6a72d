#pragma once

// TSettingsForm: the project settings (grid step and the default radii of
// new base stations), shown in the current measure unit. The caller fills the
// fields, runs Execute and reads the fields back; OK checks what was typed and
// keeps the dialog open, with a message, until it is usable.

#include "app/RaysSettingsDialog.h"

#include <limits>

class QLabel;
class QLineEdit;

class TSettingsForm : public TRaysSettingsDialog
{
    Q_OBJECT

public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    // Besides the radii: the grid step in the current unit.
    double EditStep = 5.0;
    // The grid steps (current unit) at which every radius of the plan stays
    // within the plan's limits; the caller works them out from the plan. A
    // step outside is refused: too small a step made the radii hundreds of
    // thousands of pixels (and every area 0.00), too large a one rays of no
    // pixel at all.
    double StepLow = 0.0;
    double StepHigh = std::numeric_limits<double>::infinity();

    QLineEdit* edtScale = nullptr;
    QLabel* lblMeasureUnit = nullptr;

    void btnOkClick() override;

protected:
    void FillEdits() override;
};
