#include "app/AutoConfigureForm.h"

#include "app/SettingsArt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int ImageListSide = 70;
constexpr int PictureBoxSide = 71;

QLabel* pictureBox(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(PictureBoxSide, PictureBoxSide);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TAutoConfigureForm::TAutoConfigureForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"AutoConfigureForm"_s);
    setWindowTitle(u"Auto Configure"_s);
    for (int i = 0; i < int(FImageList.size()); ++i)
        FImageList[i] = settingsart::AutoConfigurePicture(i, ImageListSide);

    auto* covering = new QGroupBox(u"Covering"_s, this);
    auto* coveringRow = new QHBoxLayout(covering);
    auto* radios = new QVBoxLayout;
    rbInner = new QRadioButton(u"Inner"_s, covering);
    rbOuter = new QRadioButton(u"Outer"_s, covering);
    rbBoth = new QRadioButton(u"Both"_s, covering);
    rbInner->setChecked(true);
    rbBoth->hide();
    radios->addWidget(rbInner);
    radios->addWidget(rbOuter);
    radios->addWidget(rbBoth);
    radios->addStretch();
    coveringRow->addLayout(radios);
    imgCovering = pictureBox(covering);
    coveringRow->addWidget(imgCovering);
    connect(rbInner, &QRadioButton::clicked, this, [this] {
        ShowCovering(0);
        Covering = 0;
    });
    connect(rbOuter, &QRadioButton::clicked, this, [this] {
        ShowCovering(1);
        Covering = 1;
    });
    // "Both" is not a covering the placement knows: it only shows its picture.
    connect(rbBoth, &QRadioButton::clicked, this, [this] { ShowCovering(2); });

    auto* precision = new QGroupBox(u"Precision"_s, this);
    auto* precisionRow = new QHBoxLayout(precision);
    cmbPrecision = new QComboBox(precision);
    cmbPrecision->setObjectName(u"cmbPrecision"_s);
    cmbPrecision->addItems({u"Minimum"_s, u"Medium"_s, u"Maximum"_s});
    cmbPrecision->setCurrentIndex(0);
    precisionRow->addWidget(cmbPrecision);

    auto* display = new QGroupBox(u"Display"_s, this);
    auto* displayRow = new QHBoxLayout(display);
    chkVerbose = new QCheckBox(u"Verbose"_s, display);
    chkVerbose->setChecked(true);
    displayRow->addWidget(chkVerbose);
    imgDisplay = pictureBox(display);
    displayRow->addWidget(imgDisplay);
    connect(chkVerbose, &QCheckBox::toggled, this,
            [this](bool checked) { ShowDisplay(checked ? 2 : 3); });

    btnOk = new QPushButton(u"Ok"_s, this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(u"Cancel"_s, this);
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        Cancelled = false;
        Precision = cmbPrecision->currentIndex();
        Verbose = chkVerbose->isChecked();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(covering);
    left->addWidget(precision);
    columns->addLayout(left);
    columns->addWidget(display, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ShowCovering(0);
    ShowDisplay(2);
}

void TAutoConfigureForm::ShowCovering(int picture)
{
    FCoveringPicture = picture;
    imgCovering->setPixmap(FImageList[picture]);
}

void TAutoConfigureForm::ShowDisplay(int picture)
{
    FDisplayPicture = picture;
    imgDisplay->setPixmap(FImageList[picture]);
}
