#pragma once

// TGridPanel: the plan editor widget.
//
// A scroll area over the plan (plan pixels = client pixels + scroll
// position). Everything that is not about the screen lives in the plan model
// (TPlanModel) that the panel owns; the panel forwards the editor's
// operations to it under the same names, turns Qt's mouse and key events
// into the model's input, paints the model through an off-screen image and
// re-raises the model's events as Qt signals of the same names.

#include "coverage/PlanModel.h"

#include <QAbstractScrollArea>
#include <QImage>

class QMenu;

class TGridPanel : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TGridPanel(QWidget* parent = nullptr);
    ~TGridPanel() override;

    TPlanModel& Model() { return FModel; }
    const TPlanModel& Model() const { return FModel; }

    // ---- published properties ---------------------------------------------
    const QBrush& BSMaxBrush() const { return FModel.BSMaxBrush(); }
    const QBrush& BSMinBrush() const { return FModel.BSMinBrush(); }
    const QPen& BSPen() const { return FModel.BSPen(); }
    const QBrush& AreaMaxBrush() const { return FModel.AreaMaxBrush(); }
    const QBrush& AreaMaxBrushOverlap() const { return FModel.AreaMaxBrushOverlap(); }
    const QBrush& AreaMinBrush() const { return FModel.AreaMinBrush(); }
    const QPen& AreaPen() const { return FModel.AreaPen(); }
    const QPen& PerimeterPen() const { return FModel.PerimeterPen(); }
    const QPen& BoundaryPen() const { return FModel.BoundaryPen(); }
    void SetBSMaxBrush(const QBrush& b) { FModel.SetBSMaxBrush(b); }
    void SetBSMinBrush(const QBrush& b) { FModel.SetBSMinBrush(b); }
    void SetBSPen(const QPen& p) { FModel.SetBSPen(p); }
    void SetAreaMaxBrush(const QBrush& b) { FModel.SetAreaMaxBrush(b); }
    void SetAreaMaxBrushOverlap(const QBrush& b) { FModel.SetAreaMaxBrushOverlap(b); }
    void SetAreaMinBrush(const QBrush& b) { FModel.SetAreaMinBrush(b); }
    void SetAreaPen(const QPen& p) { FModel.SetAreaPen(p); }
    void SetPerimeterPen(const QPen& p) { FModel.SetPerimeterPen(p); }
    void SetBoundaryPen(const QPen& p) { FModel.SetBoundaryPen(p); }

    int GetPxSide() const { return FModel.GetPxSide(); }
    void SetPxSide(int value) { FModel.SetPxSide(value); }
    QImage GetPicture() const { return FModel.GetPicture(); }
    void SetPicture(const QImage& picture) { FModel.SetPicture(picture); }
    TColor GridColor() const { return FModel.GetGridColor(); }
    void SetGridColor(TColor color) { FModel.SetGridColor(color); }
    bool GridEnabled() const { return FModel.GetGridEnabled(); }
    void SetGridEnabled(bool enabled) { FModel.SetGridEnabled(enabled); }
    const TImageList* Images() const { return FModel.Images(); }
    void SetImages(const TImageList* images) { FModel.SetImages(images); }
    int ImageIndex() const { return FModel.ImageIndex(); }
    void SetImageIndex(int index) { FModel.SetImageIndex(index); }
    int SelectedIndex() const { return FModel.SelectedIndex(); }
    void SetSelectedIndex(int index) { FModel.SetSelectedIndex(index); }

    // The four popup menus; not owned, a menu that is not set is skipped.
    QMenu* BaseStationPopupMenu = nullptr;
    QMenu* GridPopupMenu = nullptr;
    QMenu* PerimeterPopupMenu = nullptr;
    QMenu* BoundaryPopupMenu = nullptr;

    // ---- lifecycle -----------------------------------------------------------
    // Takes the current property values as the defaults ResetComponent
    // restores (what window creation does after the properties are loaded).
    void CreateWnd() { FModel.CreateWnd(); }
    void ResetComponent() { FModel.ResetComponent(); }
    void Refresh() { FModel.Refresh(); }

    // ---- mode, selection, counts ---------------------------------------------
    TDrawingMode GetDrawingMode() const { return FModel.GetDrawingMode(); }
    void SetDrawingMode(TDrawingMode mode) { FModel.SetDrawingMode(mode); }
    TMyBaseStation* GetSelectedBaseStation() const { return FModel.GetSelectedBaseStation(); }
    TGdPoints* GetSelectedBond() const { return FModel.GetSelectedBond(); }
    TGdPoints* GetSelectedPerimeter() const { return FModel.GetSelectedPerimeter(); }
    TGdPoint* GetSelectedPoint() const { return FModel.GetSelectedPoint(); }
    TGdPoints* GetSelectedPointOwner() const { return FModel.GetSelectedPointOwner(); }
    int GetSelectedBaseStationID() const { return FModel.GetSelectedBaseStationID(); }
    int GetSelectedBondID() const { return FModel.GetSelectedBondID(); }
    int GetSelectedPerimeterID() const { return FModel.GetSelectedPerimeterID(); }
    void DeselectAll() { FModel.DeselectAll(); }
    int GetBaseStationsCount() const { return FModel.GetBaseStationsCount(); }
    int GetBondsCount() const { return FModel.GetBondsCount(); }
    int GetPerimetersCount() const { return FModel.GetPerimetersCount(); }

    // ---- editing and rays ------------------------------------------------------
    void ClearAllBaseStations() { FModel.ClearAllBaseStations(); }
    void ClearAllPerimeters() { FModel.ClearAllPerimeters(); }
    void ClearAllBonds() { FModel.ClearAllBonds(); }
    void DeleteBaseStation(int ID) { FModel.DeleteBaseStation(ID); }
    void DeleteBond(int ID) { FModel.DeleteBond(ID); }
    void DeletePerimeter(int ID) { FModel.DeletePerimeter(ID); }
    void DeleteSelection(TGridElementType& ElemType, int& ID)
    {
        FModel.DeleteSelection(ElemType, ID);
    }
    void Undo() { FModel.Undo(); }
    void ClearGrid() { FModel.ClearGrid(); }
    void SetDefaultRays(int a, int b) { FModel.SetDefaultRays(a, b); }
    void SetAllRays(int a, int b) { FModel.SetAllRays(a, b); }
    void CorrectRays(double factor) { FModel.CorrectRays(factor); }
    int GetMinRay() const { return FModel.GetMinRay(); }
    int GetMaxRay() const { return FModel.GetMaxRay(); }
    void InitBaseStationPensAndBrushes(TMyBaseStation& s)
    {
        FModel.InitBaseStationPensAndBrushes(s);
    }
    void InitBaseStationEventsAndNeighborhood(TMyBaseStation& s)
    {
        FModel.InitBaseStationEventsAndNeighborhood(s);
    }
    void SetAllBaseStationsPensAndBrushes() { FModel.SetAllBaseStationsPensAndBrushes(); }

    // ---- areas -------------------------------------------------------------------
    void ResetValidRegion() { FModel.ResetValidRegion(); }
    void UpdateValidRegion() { FModel.UpdateValidRegion(); }
    double GetPixelArea() { return FModel.GetPixelArea(); }
    bool CoveredPixelArea(double& inner, double& outer, double& overlap)
    {
        return FModel.CoveredPixelArea(inner, outer, overlap);
    }
    bool GetArea(double& area) const { return FModel.GetArea(area); }
    void SetMeasureUnitSymbol(const QString& symbol) { FModel.SetMeasureUnitSymbol(symbol); }
    void SetConvesionFactor(double factor) { FModel.SetConvesionFactor(factor); }
    double GetConversionFactor() const { return FModel.GetConversionFactor(); }

    // ---- view ----------------------------------------------------------------------
    void Zoom(int n) { FModel.Zoom(n); }
    void ResetZoom() { FModel.ResetZoom(); }
    double GetCurrentZoom() const { return FModel.GetCurrentZoom(); }
    bool EnhanceGrid(bool finer) { return FModel.EnhanceGrid(finer); }
    bool CanEnhanceResolution() const { return FModel.CanEnhanceResolution(); }
    bool CanReduceResolution() const { return FModel.CanReduceResolution(); }
    void LoadBkImage(const QString& fileName, bool transparent)
    {
        FModel.LoadBkImage(fileName, transparent);
    }
    void ClearImage() { FModel.ClearImage(); }
    void ComputeAndInvalidate(bool immediate) { FModel.ComputeAndInvalidate(immediate); }
    void SetConstraints() { FModel.SetConstraints(); }
    bool Print(QImage& target, QRect& rect) { return FModel.Print(target, rect); }
    int hpos() const { return FModel.hpos(); }
    int vpos() const { return FModel.vpos(); }

    // Plan file: SaveToFile throws PlanFileError (coverage/PlanFile.h).
    void SaveToFile(const QString& fileName) { FModel.SaveToFile(fileName); }
    bool ReadFromFile(const QString& fileName) { return FModel.ReadFromFile(fileName); }

    // Automatic placement. With showProgress the plan repaints after every
    // step, pending events run and a label counts the stations tried; the
    // editor takes no mouse or key input meanwhile, since the run holds on to
    // the station it is walking.
    bool Optimise(TOptimiseFlags flags, TOptimisePrecision precision, bool showProgress,
                  int& attempts, int& estimate);
    void GetMinMaxX(int& min, int& max) const { FModel.GetMinMaxX(min, max); }
    void GetMinMaxY(int& min, int& max) const { FModel.GetMinMaxY(min, max); }
    // The text of the progress label while a run shows its progress.
    QString OptimiseProgressText() const;

    // Debug log.
    QString DebugFileName() const { return FModel.DebugFileName(); }
    void SetDebugFileName(const QString& name) { FModel.SetDebugFileName(name); }
    bool DebugMode() const { return FModel.DebugMode(); }
    void SetDebugMode(bool value) { FModel.SetDebugMode(value); }
    bool FileDebug() const { return FModel.FileDebug(); }
    void SetFileDebug(bool value) { FModel.SetFileDebug(value); }
    void ActivateLogFile(bool active) { FModel.ActivateLogFile(active); }
    void InitDebug() { FModel.InitDebug(); }
    void DebugMessage(const QString& text) { FModel.DebugMessage(text); }
    void FinishDebug() { FModel.FinishDebug(); }

signals:
    void OnAddBaseStation(int ID);
    void OnSelectBaseStation(int ID);
    void OnSelectBond(int ID);
    void OnSelectPerimeter(int ID);
    void OnSelectPoint(int ID);
    void OnMoveBaseStation(int ID);
    void OnMovePoint(int ID);
    void OnMoveBond(int ID);
    void OnMovePerimeter(int ID);
    void OnClosePerimeter(int ID);
    void OnCloseBond(int ID);
    void OnChangeCoveredArea();
    void OnDeleteSelection(TGridElementType ElemType, int ID);
    void OnCurXY(int X, int Y, int kind);
    void OnClick(QObject* sender);
    void OnRepaint(QObject* sender);
    void OnOptimiseEvent(int numBS);
    // A mouse press, a mouse release or a key press has been handled in full
    // (key: the key pressed, 0 for the mouse). Whatever it changed in the plan
    // is done by now: the window's history compares the plan here.
    void OnInputDone(int key);
    void OnOutlineEdited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void HookModel();
    void UpdateScrollBars();
    void PaintFailed(const QString& text);

    TPlanModel FModel;
    // The off-screen image every repaint composes the view in; kept between
    // repaints so that a mouse move does not allocate.
    QImage FBuffer;
    bool FReportingPaintError = false;
    bool FPainting = false;
    class QLabel* FOptimiseLabel = nullptr;
    // A press moves nothing until the pointer has gone the platform's drag
    // distance from it: a shaky click must not nudge a station or an outline.
    QPoint FPressPos;
    bool FDragPending = false;
};
