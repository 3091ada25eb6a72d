#pragma once

// TAutoConfigureForm: the choices of an automatic placement run (which
// coverage to fill, how precisely, whether to show the progress). The program
// creates it at start; no command shows it in this release.

#include <QDialog>
#include <QPixmap>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TAutoConfigureForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAutoConfigureForm(QWidget* parent = nullptr);

    bool Cancelled = false;
    int Covering = 0;  // 0 inner, 1 outer
    int Precision = 0; // 0 minimum, 1 medium, 2 maximum
    bool Verbose = true;

    QRadioButton* rbInner = nullptr;
    QRadioButton* rbOuter = nullptr;
    QRadioButton* rbBoth = nullptr;
    QLabel* imgCovering = nullptr;
    QComboBox* cmbPrecision = nullptr;
    QCheckBox* chkVerbose = nullptr;
    QLabel* imgDisplay = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // The index of the image-list picture each of the two pictures shows.
    int CoveringPicture() const { return FCoveringPicture; }
    int DisplayPicture() const { return FDisplayPicture; }

private:
    void ShowCovering(int picture);
    void ShowDisplay(int picture);

    std::array<QPixmap, 4> FImageList;
    int FCoveringPicture = 0;
    int FDisplayPicture = 2;
};
