#pragma once

// The pieces the project-settings and the base-station-settings windows
// share: number edits, the rays group and the OK / Cancel row.

#include <QString>

class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// An edit of the settings windows' width, named for the tests.
QLineEdit* NumberEdit(const QString& name, QWidget* parent);

// The edits of a rays group.
struct TRaysEdits
{
    QLineEdit* Min = nullptr;
    QLineEdit* Max = nullptr;
    QLabel* UnitMin = nullptr;
    QLabel* UnitMax = nullptr;
};

// A group with the rays picture and the "Min" and "Max" rows, each an edit
// with its unit label (edtCoveredMin, edtCoveredMax, lblUnitMin, lblUnitMax).
QGroupBox* MakeRaysGroup(const QString& title, QWidget* parent, TRaysEdits& edits);

// OK (the default button) and Cancel at the right of a row (btnOk,
// btnCancel).
QHBoxLayout* MakeOkCancelRow(const QString& okCaption, const QString& cancelCaption,
                             QWidget* parent, QPushButton*& ok, QPushButton*& cancel);

// Escape is the Cancel button; true when the key was that.
bool CancelOnEscape(const QKeyEvent* event, QPushButton* cancel);
