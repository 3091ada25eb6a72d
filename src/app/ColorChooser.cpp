#include "app/ColorChooser.h"

#include <QColorDialog>

TColorChooser systemColorChooser()
{
    return [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        QColorDialog dialog(initial, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedColor();
    };
}
