#include "app/BrushDialog.h"

#include "plan/PenBrushRecord.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString CaptionText = QStringLiteral("Select Brush Style and Color");
const QString ColorLabelText = QStringLiteral("Color :");
const QString ExampleLabelText = QStringLiteral("Example :");

constexpr QSize WindowSize(294, 282);
constexpr QSize StyleButtonSize(39, 38);
constexpr QSize StylePictureSize(32, 32);
constexpr QSize ColorImageSize(119, 18);
constexpr QSize ChooseColorButtonSize(23, 17);
constexpr QSize ExampleImageSize(73, 81);

const QStringList StyleNames = {
    QStringLiteral("Solid"),
    QStringLiteral("Clear"),
    QStringLiteral("Horizontal lines"),
    QStringLiteral("Vertical lines"),
    QStringLiteral("Forward diagonal"),
    QStringLiteral("Backward diagonal"),
    QStringLiteral("Cross"),
    QStringLiteral("Diagonal cross"),
};

// A picture with a white ground and a black frame, filled with the brush.
QPixmap framedPicture(QSize size, const QBrush& brush)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(brush);
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return picture;
}

} // namespace

TBrushDialog::TBrushDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FChooseColor(systemColorChooser())
{
    setWindowTitle(CaptionText);
    setModal(true);

    auto* stylePanel = new QFrame(this);
    stylePanel->setFrameShape(QFrame::StyledPanel);
    stylePanel->setFrameShadow(QFrame::Raised);
    auto* panelLayout = new QVBoxLayout(stylePanel);

    auto* styleGrid = new QGridLayout;
    styleGrid->setSpacing(0);
    FStyleGroup = new QButtonGroup(this);
    FStyleGroup->setExclusive(true);
    for (int i = 0; i < StyleButtonCount; ++i) {
        auto* button = new QToolButton(stylePanel);
        button->setObjectName(QStringLiteral("StyleButton%1").arg(i));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(StyleButtonSize);
        button->setIconSize(StylePictureSize);
        button->setIcon(QIcon(StylePicture(BrushStyleFromOrdinal(static_cast<std::uint8_t>(i)))));
        button->setToolTip(StyleNames.at(i));
        FStyleGroup->addButton(button, i);
        styleGrid->addWidget(button, i / 4, i % 4);
        FStyleButtons[static_cast<std::size_t>(i)] = button;
    }
    FStyleButtons[0]->setChecked(true);
    connect(FStyleGroup, &QButtonGroup::idClicked, this, &TBrushDialog::StyleButtonClick);
    panelLayout->addLayout(styleGrid);

    panelLayout->addSpacing(8);
    panelLayout->addWidget(new QLabel(ColorLabelText, stylePanel));

    // The "..." button sits on the right end of the strip, as the strip's fill
    // leaves room for it.
    auto* colorPanel = new QFrame(stylePanel);
    colorPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    colorPanel->setLineWidth(1);
    colorPanel->setFixedSize(ColorImageSize + QSize(4, 4));
    FColorImage = new QLabel(colorPanel);
    FColorImage->setObjectName(QStringLiteral("ColorImage"));
    FColorImage->setGeometry(QRect(QPoint(2, 2), ColorImageSize));
    FChooseColorButton = new QToolButton(colorPanel);
    FChooseColorButton->setObjectName(QStringLiteral("ChooseColorButton"));
    FChooseColorButton->setText(QStringLiteral("..."));
    FChooseColorButton->setGeometry(
        QRect(QPoint(2 + ColorImageSize.width() - ChooseColorButtonSize.width(),
                     2 + (ColorImageSize.height() - ChooseColorButtonSize.height()) / 2),
              ChooseColorButtonSize));
    connect(FChooseColorButton, &QToolButton::clicked, this, &TBrushDialog::ChooseColorButtonClick);
    panelLayout->addWidget(colorPanel);
    panelLayout->addStretch();

    FOKButton = new QPushButton(QStringLiteral("OK"), this);
    FOKButton->setObjectName(QStringLiteral("OKButton"));
    FOKButton->setDefault(true);
    connect(FOKButton, &QPushButton::clicked, this, &TBrushDialog::OKButtonClick);
    FCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    FCancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(FCancelButton, &QPushButton::clicked, this, &TBrushDialog::CancelButtonClick);

    FExampleImage = new QLabel(this);
    FExampleImage->setObjectName(QStringLiteral("ExampleImage"));
    FExampleImage->setFixedSize(ExampleImageSize);

    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(FOKButton);
    rightColumn->addWidget(FCancelButton);
    rightColumn->addSpacing(12);
    rightColumn->addWidget(new QLabel(ExampleLabelText, this));
    rightColumn->addWidget(FExampleImage, 0, Qt::AlignHCenter);
    rightColumn->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(stylePanel);
    layout->addLayout(rightColumn);

    setFixedSize(WindowSize.expandedTo(layout->sizeHint()));
}

TBrushDialog::~TBrushDialog() = default;

QPixmap TBrushDialog::StylePicture(Qt::BrushStyle style)
{
    return framedPicture(StylePictureSize, QBrush(Qt::black, style));
}

void TBrushDialog::ShowExample(const QColor& color, Qt::BrushStyle style)
{
    FSampleColor = color;
    FSampleStyle = style;
    FExampleImage->setPixmap(framedPicture(ExampleImageSize, QBrush(color, style)));

    QPixmap strip(ColorImageSize);
    strip.fill(palette().color(QPalette::Button));
    QPainter painter(&strip);
    const QRect fill(QPoint(2, 2),
                     QPoint(ColorImageSize.width() - 2 - ChooseColorButtonSize.width() - 1,
                            ColorImageSize.height() - 2 - 1));
    painter.fillRect(fill, style == Qt::NoBrush ? QColor(Qt::white) : color);
    painter.end();
    FColorImage->setPixmap(strip);
}

void TBrushDialog::showEvent(QShowEvent* event)
{
    if (FWorkingBrush)
        ShowExample(FWorkingBrush->color(), FWorkingBrush->style());
    else
        ShowExample(Qt::white, Qt::SolidPattern);
    FStyleButtons[static_cast<std::size_t>(BrushStyleToOrdinal(FSampleStyle))]->setChecked(true);
    QDialog::showEvent(event);
}

void TBrushDialog::StyleButtonClick(int position)
{
    ShowExample(FSampleColor, BrushStyleFromOrdinal(static_cast<std::uint8_t>(position)));
}

void TBrushDialog::ChooseColorButtonClick()
{
    if (!FChooseColor)
        return;
    if (const std::optional<QColor> color = FChooseColor(this, FSampleColor))
        ShowExample(*color, FSampleStyle);
}

void TBrushDialog::OKButtonClick()
{
    FResultBrush = QBrush(FSampleColor, FSampleStyle);
    FResult = 1;
    accept();
}

void TBrushDialog::CancelButtonClick()
{
    FResultBrush.reset();
    FResult = 0;
    reject();
}
