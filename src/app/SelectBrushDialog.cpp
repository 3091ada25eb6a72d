/*
 * Runs a fresh TBrushDialog for each pick, passing in the colour chooser and start brush, and
 * keeps its result for Brush() to return.
 */
#include "app/SelectBrushDialog.h"

#include "app/BrushDialog.h"

TSelectBrushDialog::TSelectBrushDialog(QWidget* dialogParent, QObject* parent)
    : QObject(parent), FDialogParent(dialogParent), FChooseColor(systemColorChooser())
{}

bool TSelectBrushDialog::Execute(const QBrush& brush)
{
    TBrushDialog dialog(FDialogParent);
    // Only colour and style are carried over.
    dialog.SetWorkingBrush(QBrush(brush.color(), brush.style()));
    dialog.SetColorChooser(FChooseColor);
    dialog.exec();
    FBrush = dialog.ResultBrush();
    return dialog.Result() == 1;
}
