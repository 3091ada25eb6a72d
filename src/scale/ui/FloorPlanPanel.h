#pragma once

// The scale window's choices for a floor plan drawn from a file (beyond the
// classic window, which loads BMP and JPG pictures only): the page and the
// resolution of a PDF, the resolution of an SVG drawing, and for a DXF
// drawing its unit (asked when the file does not say it), its pixels per
// metre and the layers drawn. Only the controls the file's format takes are
// shown; a picture file shows none.

#include "floorplan/FloorPlan.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QSpinBox;

class TFloorPlanPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TFloorPlanPanel(QWidget* parent = nullptr);

    // Shows the controls of the source's format at their defaults (the
    // layers the file switched off unchecked); null hides them all.
    void SetSource(const TFloorPlanSource* source);
    // The choices as they stand.
    TFloorPlanOptions Options() const;
    // Puts the controls back to earlier choices (after a refused one).
    void SetOptions(const TFloorPlanOptions& options);
    // False while a DXF drawing without a unit has none chosen.
    bool Ready() const;
    // Shows the scale a drawing was drawn at (the default when automatic).
    void ShowDrawnScale(double pixelsPerMetre);

    QSpinBox* spnPage = nullptr;
    QLabel* lblPages = nullptr;
    QSpinBox* spnDpi = nullptr;
    QComboBox* cmbUnit = nullptr;
    QDoubleSpinBox* spnPixelsPerMetre = nullptr;
    QLabel* lblDrawnScale = nullptr;
    QListWidget* lstLayers = nullptr;
    QLabel* lblHint = nullptr;

signals:
    // A choice changed: the picture is to be drawn again.
    void OptionsChanged();

private:
    void ShowFor(TFloorPlanFormat format, int pages);

    QWidget* FPageRow = nullptr;
    QWidget* FDpiRow = nullptr;
    QWidget* FDxfRow = nullptr;
    bool FUnitKnown = true;
    bool FFilling = false;
};
