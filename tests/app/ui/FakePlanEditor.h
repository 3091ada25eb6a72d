#pragma once

// A plan editor whose counts, zoom and areas the test sets, and which
// records what the main window asked of it. It raises the editor's events
// through Events, as the real editor does.

#include "app/PlanEditorPort.h"

#include <QFile>
#include <QWidget>

#include <cmath>
#include <map>
#include <vector>

class TFakePlanEditor : public TPlanEditorPort
{
public:
    QWidget* Widget() override { return &FWidget; }
    void SetEvents(TPlanEditorEvents events) override { Events = std::move(events); }
    void SetPopupMenus(QMenu* b, QMenu* g, QMenu* p, QMenu* o) override
    {
        BaseStationMenu = b;
        GridMenu = g;
        PerimeterMenu = p;
        BoundaryMenu = o;
    }
    void ResetComponent() override
    {
        ++Resets;
        Stations = Obstacles = Perimeters = 0;
        Picture = {};
        PictureFile.clear();
    }
    void DeselectAll() override {}
    void Refresh() override { ++Refreshes; }
    void SetDebugFileName(const QString& name) override { DebugFileName = name; }
    void ActivateLogFile(bool active) override { LogActive = active; }
    QString DebugFileName;
    bool LogActive = false;
    void SetDrawingMode(TEditorMode mode) override { Mode = mode; }
    void Undo() override {}

    // Deletes the selected station (the only selection the fake keeps),
    // raising OnDeleteSelection as the editor does.
    TEditorElement DeleteSelection(int& id) override
    {
        id = SelectedStation;
        if (SelectedStation < 0)
            return TEditorElement::None;
        --Stations;
        SelectedStation = -1;
        if (Events.OnDeleteSelection)
            Events.OnDeleteSelection(TEditorElement::BaseStation, id);
        return TEditorElement::BaseStation;
    }
    void ClearAllBaseStations() override { Stations = 0; }
    void ClearAllPerimeters() override { Perimeters = 0; }
    void ClearAllBonds() override { Obstacles = 0; }
    void ClearImage() override { ++ImageClears; }

    int GetBaseStationsCount() const override { return Stations; }
    int GetBondsCount() const override { return Obstacles; }
    int GetPerimetersCount() const override { return Perimeters; }

    double GetPixelArea() override { return PixelArea; }
    bool CoveredPixelArea(double& inner, double& outer, double& overlap) override
    {
        inner = Inner;
        outer = Outer;
        overlap = Overlap;
        return true;
    }

    double GetCurrentZoom() const override { return CurrentZoom; }
    void Zoom(int n) override { CurrentZoom = n > 0 ? CurrentZoom * n : CurrentZoom / -n; }
    bool CanZoom(int) const override { return true; }
    void ResetZoom() override { CurrentZoom = 1.0; }
    int GetPxSide() const override { return PxSide; }
    bool EnhanceGrid(bool finer) override
    {
        PxSide = finer ? PxSide / 2 : PxSide * 2;
        return true;
    }
    bool CanEnhanceResolution() const override { return CanEnhance; }
    bool CanReduceResolution() const override { return CanReduce; }
    bool GridEnabled() const override { return Grid; }
    void SetGridEnabled(bool enabled) override { Grid = enabled; }

    void SetConvesionFactor(double factor) override { Conversion = factor; }
    void SetMeasureUnitSymbol(const QString& symbol) override { Symbol = symbol; }
    void SetDefaultRays(int inner, int outer) override
    {
        InnerRay = inner;
        OuterRay = outer;
    }

    std::optional<int> SelectedBondReduce() const override { return BondReduce; }
    void SetSelectedBondReduce(int reduce) override { BondReduce = reduce; }

    QBrush Brush(TEditorBrush which) const override
    {
        const auto at = Brushes.find(which);
        return at == Brushes.end() ? QBrush() : at->second;
    }
    void SetBrush(TEditorBrush which, const QBrush& brush) override { Brushes[which] = brush; }
    QColor Color(TEditorColor which) const override
    {
        const auto at = Colors.find(which);
        return at == Colors.end() ? QColor(Qt::gray) : at->second;
    }
    void SetColor(TEditorColor which, const QColor& color) override { Colors[which] = color; }
    void SetAllBaseStationsPensAndBrushes() override { ++PensApplied; }
    bool Print(QImage& target, QRect& rect) override
    {
        ++Prints;
        target = PlanBitmap;
        rect = QRect(QPoint(0, 0), PlanBitmap.size());
        return true;
    }

    // Placed radii scale as the editor's do (rounded).
    void CorrectRays(double factor) override
    {
        Corrections.push_back(factor);
        for (auto& [id, station] : StationRays) {
            station.first = static_cast<int>(std::lround(factor * station.first));
            station.second = static_cast<int>(std::lround(factor * station.second));
        }
    }
    void RayScaleRange(double& lowest, double& highest) const override
    {
        lowest = RayScaleLowest;
        highest = RayScaleHighest;
    }
    int GetSelectedBaseStationID() const override { return SelectedStation; }
    bool GetSelectedBaseStationDeformation(int& horizontal, int& vertical) const override
    {
        if (SelectedStation < 0)
            return false;
        horizontal = DeformH;
        vertical = DeformV;
        return true;
    }
    bool ChangeSelectedBaseStation(int rayA, int rayB, int horizontal, int vertical) override
    {
        if (SelectedStation < 0)
            return false;
        StationRays[SelectedStation] = {rayA, rayB};
        DeformH = horizontal;
        DeformV = vertical;
        ++StationChanges;
        return true;
    }

    // The plan file is the fake's counts and cell side, so that a save and
    // an open carry them; a file whose first bytes are not the fake's marker
    // is refused as a broken plan file.
    QByteArray SaveToBytes() const override
    {
        return PlanMarker + QByteArray::number(Stations) + ' ' + QByteArray::number(Obstacles) +
               ' ' + QByteArray::number(Perimeters) + ' ' + QByteArray::number(PxSide) + ' ' +
               QByteArray::number(StationMoves);
    }
    QString PlanLimitError() const override { return {}; }
    bool ReadFromFile(const QString& fileName, QString* error = nullptr) override
    {
        ++PlanReads;
        QFile file(fileName);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (ReadBytes(bytes))
            return true;
        if (error)
            *error = QStringLiteral("not a plan file");
        return false;
    }
    bool RestoreFromBytes(const QByteArray& bytes) override
    {
        SelectedStation = -1;
        return ReadBytes(bytes);
    }
    bool ReadBytes(const QByteArray& bytes)
    {
        const QList<QByteArray> fields = bytes.mid(PlanMarker.size()).split(' ');
        if (!bytes.startsWith(PlanMarker) || fields.size() != 5)
            return false;
        Stations = fields[0].toInt();
        Obstacles = fields[1].toInt();
        Perimeters = fields[2].toInt();
        PxSide = fields[3].toInt();
        StationMoves = fields[4].toInt();
        return true;
    }
    void SetPicture(const QImage& picture) override { Picture = picture; }
    bool LoadBkImage(const QImage& picture, bool transparent, const QString& sourceName) override
    {
        LoadedImages.push_back(sourceName);
        ImageTransparent = transparent;
        if (picture.isNull())
            return false;
        Picture = picture;
        PictureFile = sourceName;
        return true;
    }
    // Records every load; a file that is not a picture is refused.
    bool LoadBkImage(const QString& fileName, bool transparent) override
    {
        LoadedImages.push_back(fileName);
        ImageTransparent = transparent;
        const QImage image(fileName);
        if (image.isNull())
            return false;
        Picture = image;
        PictureFile = fileName;
        return true;
    }
    QImage GetPicture() const override { return Picture; }

    // What the test sets.
    int Stations = 0, Obstacles = 0, Perimeters = 0;
    // A station dragged by the planner: the fake keeps no positions, the
    // count stands for them in the plan's bytes.
    int StationMoves = 0;
    void MoveStation() { ++StationMoves; }
    int SelectedStation = -1;
    double PixelArea = 0.0, Inner = 0.0, Outer = 0.0, Overlap = 0.0;
    double CurrentZoom = 1.0;
    int PxSide = 20;
    bool CanEnhance = true, CanReduce = true, Grid = true;
    std::optional<int> BondReduce;
    double RayScaleLowest = 1e-6, RayScaleHighest = 1e6;
    int DeformH = 100, DeformV = 100; // the selected station's
    // Radii in pixels of placed stations, by ID (what CorrectRays scales).
    std::map<int, std::pair<int, int>> StationRays;
    QImage PlanBitmap;

    // What the window did.
    TPlanEditorEvents Events;
    QMenu *BaseStationMenu = nullptr, *GridMenu = nullptr, *PerimeterMenu = nullptr,
          *BoundaryMenu = nullptr;
    TEditorMode Mode = TEditorMode::Perimeter;
    int Resets = 0, Refreshes = 0, ImageClears = 0, PensApplied = 0, Prints = 0, PlanReads = 0;
    QImage Picture;
    QString PictureFile;
    static inline const QByteArray PlanMarker = "FAKEPLAN ";
    double Conversion = 0.0;
    QString Symbol;
    int InnerRay = 0, OuterRay = 0;
    std::map<TEditorBrush, QBrush> Brushes;
    std::map<TEditorColor, QColor> Colors;
    std::vector<double> Corrections;
    std::vector<QString> LoadedImages;
    bool ImageTransparent = false;
    int StationChanges = 0;

private:
    QWidget FWidget;
};
