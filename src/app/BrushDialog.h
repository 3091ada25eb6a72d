#pragma once

// The window of the brush picker: eight style buttons that show the style they
// select, the colour strip with its "..." button, the sample, OK and Cancel.
// It lives for one pick (TSelectBrushDialog creates it); the caller sets the
// working brush before showing it and reads Result() and ResultBrush() after.

#include "app/ColorChooser.h"

#include <QBrush>
#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QToolButton;

class TBrushDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int StyleButtonCount = 8;

    explicit TBrushDialog(QWidget* parent = nullptr);
    ~TBrushDialog() override;

    // The brush the dialog starts from (its colour and style); nothing starts
    // from white solid.
    void SetWorkingBrush(const std::optional<QBrush>& brush) { FWorkingBrush = brush; }

    // 1 after OK, 0 otherwise.
    int Result() const { return FResult; }
    // The chosen colour and style after OK; nothing after Cancel.
    const std::optional<QBrush>& ResultBrush() const { return FResultBrush; }

    // What the sample shows now.
    QColor SampleColor() const { return FSampleColor; }
    Qt::BrushStyle SampleStyle() const { return FSampleStyle; }

    // Redraws the sample in this colour and style and the colour strip in the
    // colour (white for the clear style, which has no colour to show).
    void ShowExample(const QColor& color, Qt::BrushStyle style);

    // Asked by "..."; the system colour dialog unless replaced.
    void SetColorChooser(TColorChooser chooser) { FChooseColor = std::move(chooser); }

    // The components, under their designer names, for the tests.
    QToolButton* StyleButton(int position) const
    {
        return FStyleButtons.at(static_cast<std::size_t>(position));
    }
    QLabel* ColorImage() const { return FColorImage; }
    QLabel* ExampleImage() const { return FExampleImage; }
    QToolButton* ChooseColorButton() const { return FChooseColorButton; }
    QPushButton* OKButton() const { return FOKButton; }
    QPushButton* CancelButton() const { return FCancelButton; }

    // The 32 x 32 picture of a style button.
    static QPixmap StylePicture(Qt::BrushStyle style);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StyleButtonClick(int position);
    void ChooseColorButtonClick();
    void OKButtonClick();
    void CancelButtonClick();

    std::array<QToolButton*, StyleButtonCount> FStyleButtons{};
    QButtonGroup* FStyleGroup = nullptr;
    QLabel* FColorImage = nullptr;
    QLabel* FExampleImage = nullptr;
    QToolButton* FChooseColorButton = nullptr;
    QPushButton* FOKButton = nullptr;
    QPushButton* FCancelButton = nullptr;

    TColorChooser FChooseColor;
    std::optional<QBrush> FWorkingBrush;
    std::optional<QBrush> FResultBrush;
    int FResult = 0;
    QColor FSampleColor = Qt::white;
    Qt::BrushStyle FSampleStyle = Qt::SolidPattern;
};
