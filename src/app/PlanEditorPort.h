#pragma once

// What the main window asks of the plan editor, and what it hears from it.
//
// The main window drives the editor through these operations only and learns
// what the user did through the events. Keeping them behind one small class
// lets the main window's state machine and status figures be tested against
// an editor whose counts and zoom the test sets, and lets the window be built
// before (and independently of) the editor widget's own headers.

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;
class TCoverageOverlay;

// The four drawing modes the mode commands switch between.
enum class TEditorMode
{
    Perimeter,  // drawing the perimeter (the editor's grid mode)
    Obstacle,   // drawing obstacles
    AddStation, // placing base stations
    Edit        // selecting and moving
};

// The kind of element a deletion removed.
enum class TEditorElement
{
    None,
    Perimeter,
    Obstacle,
    BaseStation
};

// The brushes the appearance commands change.
enum class TEditorBrush
{
    BSMax,         // outer circles
    BSMin,         // inner circles
    AreaMax,       // area covered by the outer radii
    AreaMin,       // area covered by the inner radii
    AreaMaxOverlap // overlap of outer areas
};

// The colours the colour commands change.
enum class TEditorColor
{
    Perimeter,
    Obstacle,
    Grid
};

// The editor's events, raised only when set; they carry IDs, never objects.
struct TPlanEditorEvents
{
    std::function<void(int id)> OnAddBaseStation;
    std::function<void(int id)> OnSelectBaseStation;
    std::function<void(int id)> OnSelectBond;
    std::function<void(int id)> OnSelectPerimeter;
    std::function<void(int id)> OnSelectPoint;
    std::function<void(int id)> OnMoveBaseStation;
    std::function<void(int id)> OnMovePoint;
    std::function<void(int id)> OnMovePerimeter;
    std::function<void(int id)> OnMoveBond;
    std::function<void(int id)> OnClosePerimeter;
    std::function<void(int id)> OnCloseBond;
    std::function<void(TEditorElement element, int id)> OnDeleteSelection;
    std::function<void()> OnChangeCoveredArea;
    std::function<void(int x, int y, int kind)> OnCurXY;
    // A mouse press, mouse release or key press on the plan was handled in
    // full (key: the key, 0 for the mouse).
    std::function<void(int key)> OnInputDone;
    // Beyond the classic editor: the outline being drawn gained or lost a
    // vertex (a click, Escape, Undo) and no other event told.
    std::function<void()> OnOutlineEdited;
};

class TPlanEditorPort
{
public:
    virtual ~TPlanEditorPort() = default;

    // The widget the main window places in its client area.
    virtual QWidget* Widget() = 0;
    // Events go to these from now on.
    virtual void SetEvents(TPlanEditorEvents events) = 0;
    // The popup menus (not owned); a null menu is not shown.
    virtual void SetPopupMenus(QMenu* baseStation, QMenu* grid, QMenu* perimeter,
                               QMenu* boundary) = 0;

    virtual void ResetComponent() = 0;
    virtual void DeselectAll() = 0;
    virtual void Refresh() = 0;
    // The debug log: its file and whether it is written.
    virtual void SetDebugFileName(const QString& name) = 0;
    virtual void ActivateLogFile(bool active) = 0;
    virtual void SetDrawingMode(TEditorMode mode) = 0;
    virtual void Undo() = 0;

    // Deletes the selection and answers the last element removed.
    virtual TEditorElement DeleteSelection(int& id) = 0;
    virtual void ClearAllBaseStations() = 0;
    virtual void ClearAllPerimeters() = 0;
    virtual void ClearAllBonds() = 0;
    virtual void ClearImage() = 0;

    virtual int GetBaseStationsCount() const = 0;
    // The obstacles drawn: closed, or open with a vertex (not the empty one
    // the editor keeps ready for drawing).
    virtual int GetBondsCount() const = 0;
    virtual int GetPerimetersCount() const = 0;

    // Grid cells.
    virtual double GetPixelArea() = 0;
    virtual bool CoveredPixelArea(double& inner, double& outer, double& overlap) = 0;

    virtual double GetCurrentZoom() const = 0;
    virtual void Zoom(int n) = 0;
    // Whether Zoom(n) shows every cell as a whole number of pixels (so that
    // the outlines, the stations and the picture scale alike).
    virtual bool CanZoom(int n) const = 0;
    virtual void ResetZoom() = 0;
    virtual int GetPxSide() const = 0;
    // Halves (finer) or doubles the cell side; refused (nothing changed)
    // unless CanEnhanceResolution / CanReduceResolution. Answers whether one
    // more step in that direction is possible.
    virtual bool EnhanceGrid(bool finer) = 0;
    virtual bool CanEnhanceResolution() const = 0;
    virtual bool CanReduceResolution() const = 0;
    virtual bool GridEnabled() const = 0;
    virtual void SetGridEnabled(bool enabled) = 0;

    virtual void SetConvesionFactor(double factor) = 0;
    virtual void SetMeasureUnitSymbol(const QString& symbol) = 0;
    // Radii in plan pixels.
    virtual void SetDefaultRays(int inner, int outer) = 0;

    // The selected obstacle's coverage reduction (0 ... 100); empty without one.
    virtual std::optional<int> SelectedBondReduce() const = 0;
    // A change rebuilds where stations may stand and raises
    // OnChangeCoveredArea.
    virtual void SetSelectedBondReduce(int reduce) = 0;

    virtual QBrush Brush(TEditorBrush which) const = 0;
    virtual void SetBrush(TEditorBrush which, const QBrush& brush) = 0;
    virtual QColor Color(TEditorColor which) const = 0;
    virtual void SetColor(TEditorColor which, const QColor& color) = 0;
    virtual void SetAllBaseStationsPensAndBrushes() = 0;

    // ---- scale, picture and the selected station's settings ----------------------
    // Multiplies every placed radius (and the default radii) by `factor`, so
    // that radii keep their length when the pixels per metre change.
    virtual void CorrectRays(double factor) = 0;
    // The factors CorrectRays may be given and keep every ray within the
    // plan's limits (plan/PlanLimits.h); lowest > highest when none.
    virtual void RayScaleRange(double& lowest, double& highest) const = 0;
    // Loads the background picture; false when it cannot be read.
    virtual bool LoadBkImage(const QString& fileName, bool transparent) = 0;
    // The same with a picture drawn from a floor-plan file (PDF, SVG, DXF ...).
    virtual bool LoadBkImage(const QImage& picture, bool transparent,
                             const QString& sourceName) = 0;
    // -1 without a selected station.
    virtual int GetSelectedBaseStationID() const = 0;
    // The selected station's left and top deformation (percent); false
    // without a selected station.
    virtual bool GetSelectedBaseStationDeformation(int& horizontal, int& vertical) const = 0;
    // Gives the selected station these radii (pixels) and deformation (left =
    // right = horizontal, top = bottom = vertical), recomputes its coverage and
    // repaints. False, with nothing changed, without a selected station, with
    // a deformation outside 1 ... 100 or with rays beyond the plan's limits.
    virtual bool ChangeSelectedBaseStation(int rayA, int rayB, int horizontal, int vertical) = 0;

    // The plan for the printout: the outlines and the covered areas, cut to
    // the outlines' bounding rectangle (returned in plan pixels).
    virtual bool Print(QImage& target, QRect& rect) = 0;
    // The plan file (grid, outlines, stations, pens and brushes) as bytes.
    virtual QByteArray SaveToBytes() const = 0;
    // Why the plan cannot be written (it lies beyond the plan's limits), or
    // empty; what cannot be read back is not saved.
    virtual QString PlanLimitError() const = 0;
    // Reads a plan file; false with the reason in `error`. What was read
    // before an error stays: the caller resets the editor.
    virtual bool ReadFromFile(const QString& fileName, QString* error = nullptr) = 0;
    virtual QImage GetPicture() const = 0;

    // The Coverage Redundancy and Station Load views over the editor (beyond
    // the classic window); none where the editor has no such views.
    virtual TCoverageOverlay* CoverageOverlay() { return nullptr; }

    // ---- history ------------------------------------------------------------------
    // Puts the plan back as these plan-file bytes describe it, at the current
    // zoom, with nothing selected; false when they cannot be read.
    virtual bool RestoreFromBytes(const QByteArray& bytes) = 0;
    // Shows this picture as the background (as GetPicture gave it); a null
    // picture clears the background.
    virtual void SetPicture(const QImage& picture) = 0;
};
