#pragma once

// The plan editor widget behind the main window's editor interface: every
// operation goes to TGridPanel under its own name, every signal to the event
// the window set.

#include "app/PlanEditorPort.h"

#include <QPointer>

#include <memory>

class TGridPanel;

class TGridPanelPort : public TPlanEditorPort
{
public:
    // Creates the editor with the main window's design-time set-up (cell side
    // 20, grey grid, the coverage brushes and the outline pens).
    TGridPanelPort();
    ~TGridPanelPort() override;

    TGridPanel& Panel() { return *FPanel; }

    QWidget* Widget() override;
    void SetEvents(TPlanEditorEvents events) override;
    void SetPopupMenus(QMenu* baseStation, QMenu* grid, QMenu* perimeter, QMenu* boundary) override;
    void ResetComponent() override;
    void DeselectAll() override;
    void Refresh() override;
    void SetDebugFileName(const QString& name) override;
    void ActivateLogFile(bool active) override;
    void SetDrawingMode(TEditorMode mode) override;
    void Undo() override;
    TEditorElement DeleteSelection(int& id) override;
    void ClearAllBaseStations() override;
    void ClearAllPerimeters() override;
    void ClearAllBonds() override;
    void ClearImage() override;
    int GetBaseStationsCount() const override;
    int GetBondsCount() const override;
    int GetPerimetersCount() const override;
    double GetPixelArea() override;
    bool CoveredPixelArea(double& inner, double& outer, double& overlap) override;
    double GetCurrentZoom() const override;
    void Zoom(int n) override;
    bool CanZoom(int n) const override;
    void ResetZoom() override;
    int GetPxSide() const override;
    bool EnhanceGrid(bool finer) override;
    bool CanEnhanceResolution() const override;
    bool CanReduceResolution() const override;
    bool GridEnabled() const override;
    void SetGridEnabled(bool enabled) override;
    void SetConvesionFactor(double factor) override;
    void SetMeasureUnitSymbol(const QString& symbol) override;
    void SetDefaultRays(int inner, int outer) override;
    std::optional<int> SelectedBondReduce() const override;
    void SetSelectedBondReduce(int reduce) override;
    QBrush Brush(TEditorBrush which) const override;
    void SetBrush(TEditorBrush which, const QBrush& brush) override;
    QColor Color(TEditorColor which) const override;
    void SetColor(TEditorColor which, const QColor& color) override;
    void SetAllBaseStationsPensAndBrushes() override;
    void CorrectRays(double factor) override;
    void RayScaleRange(double& lowest, double& highest) const override;
    bool LoadBkImage(const QString& fileName, bool transparent) override;
    bool LoadBkImage(const QImage& picture, bool transparent, const QString& sourceName) override;
    int GetSelectedBaseStationID() const override;
    bool GetSelectedBaseStationDeformation(int& horizontal, int& vertical) const override;
    bool ChangeSelectedBaseStation(int rayA, int rayB, int horizontal, int vertical) override;
    bool Print(QImage& target, QRect& rect) override;
    QByteArray SaveToBytes() const override;
    QString PlanLimitError() const override;
    bool ReadFromFile(const QString& fileName, QString* error = nullptr) override;
    QImage GetPicture() const override;
    TCoverageOverlay* CoverageOverlay() override;
    bool RestoreFromBytes(const QByteArray& bytes) override;
    void SetPicture(const QImage& picture) override;

private:
    // Owned until the main window adopts it as its central widget; the
    // window's destruction then deletes it, which the guard notices.
    QPointer<TGridPanel> FPanel;
    TPlanEditorEvents FEvents;
    // Goes before the panel (the destructor sees to it).
    std::unique_ptr<TCoverageOverlay> FOverlay;
};
