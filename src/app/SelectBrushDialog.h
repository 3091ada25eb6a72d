#pragma once

// The brush picker the main window keeps for its brush commands: Execute shows a
// TBrushDialog started from the given brush and keeps the chosen brush in
// Brush(). The window is made for each pick and freed after it.

#include "app/ColorChooser.h"

#include <QBrush>
#include <QObject>

#include <optional>

class QWidget;

class TSelectBrushDialog : public QObject
{
    Q_OBJECT

public:
    // `dialogParent` is the window the picker is shown over (may be null).
    explicit TSelectBrushDialog(QWidget* dialogParent = nullptr, QObject* parent = nullptr);

    // Shows the picker modally, starting from the colour and style of `brush`.
    // True when the user confirmed with OK.
    bool Execute(const QBrush& brush);

    // After a confirmed Execute the chosen brush; after a cancelled one, nothing.
    const std::optional<QBrush>& Brush() const { return FBrush; }

    // The colour dialog behind "..."; the system one unless replaced.
    void SetColorChooser(TColorChooser chooser) { FChooseColor = std::move(chooser); }

private:
    QWidget* FDialogParent = nullptr;
    TColorChooser FChooseColor;
    std::optional<QBrush> FBrush;
};
