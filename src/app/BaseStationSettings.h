#pragma once

// TdlgBaseStationSettings: the radii and the deformation of one base
// station. The caller fills the fields, runs Execute and reads them back. OK
// runs every check and shows each failing one, so several warnings can follow
// one another; the dialog stays open until all pass. The deformation picture
// is squeezed as the percentages are typed.

#include "plan/MeasureUnit.h"

#include <QDialog>
#include <QPixmap>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TdlgBaseStationSettings : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgBaseStationSettings(QWidget* parent = nullptr);

    bool Cancelled = false;
    double EditMinRay = 0.0; // current unit
    double EditMaxRay = 0.0;
    std::int32_t DeformH = 100; // percent
    std::int32_t DeformV = 100;
    double RayLow = 10.0;
    double RayHigh = 50.0;
    MEASUREUNIT DisplayUnit = muMetres;

    // As TSettingsForm::Execute: fills the edits, runs the dialog, answers
    // not Cancelled.
    bool Execute(const std::function<int(QDialog&)>& run = {});

    // The warnings of the checks (caption "KESTA"); tests record them.
    std::function<void(const QString& text)> ShowMessage;

    QLineEdit* edtCoveredMin = nullptr;
    QLabel* lblUnitMin = nullptr;
    QLineEdit* edtCoveredMax = nullptr;
    QLabel* lblUnitMax = nullptr;
    QLabel* Image2 = nullptr; // the deformation preview
    QLineEdit* edtHorizontalDeformation = nullptr;
    QLineEdit* edtVerticalDeformation = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // The preview picture at 100 % both ways.
    QSize PictureSize() const { return FPicture.size(); }

    void btnOkClick();
    void btnCancelClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillEdits();
    void HorizontalChanged(const QString& text);
    void VerticalChanged(const QString& text);
    void PlaceImage();

    QPixmap FPicture;
};
