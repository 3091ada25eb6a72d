// Writing and reading the plan file of the plan model.

#include "coverage/PlanFile.h"

#include "coverage/PlanModel.h"
#include "plan/BinaryStream.h"
#include "plan/PenBrushRecord.h"
#include "plan/Rounding.h"

#include "plan/SafeSave.h"
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

void RequireWithin(qint64 value, qint64 limit, const char* what)
{
    if (std::llabs(value) > limit)
        throw StreamError(std::string(what) + " out of range");
}

// Every vertex, in plan pixels at the file's cell side, must lie on a plan of
// sane size. Returns the pixel rows the outline's region spans.
qint64 CheckOutline(const TGdPoints& outline, int cellSide)
{
    qint64 top = 0;
    qint64 bottom = 0;
    for (int i = 0; i < outline.GetCount(); ++i) {
        const TGdPoint* p = outline.GetItems(i);
        const qint64 x = qint64(p->X()) * cellSide;
        const qint64 y = qint64(p->Y()) * cellSide;
        RequireWithin(x, PlanMaxPixels, "vertex");
        RequireWithin(y, PlanMaxPixels, "vertex");
        top = i == 0 ? y : std::min(top, y);
        bottom = i == 0 ? y : std::max(bottom, y);
    }
    return bottom - top + 1;
}

// Adds the rows of one outline or station to the plan's total.
void CountRows(qint64& total, qint64 rows)
{
    total += rows;
    if (total > PlanMaxRegionRows)
        throw StreamError("plan whose regions span more than " + std::to_string(PlanMaxRegionRows) +
                          " pixel rows");
}

// The rows of the perimeter's and the obstacles' regions, every vertex checked.
qint64 OutlineRows(const TPlantGrid& grid, int cellSide)
{
    qint64 rows = 0;
    CountRows(rows, CheckOutline(grid.Perimeter(), cellSide));
    const TBonds& bonds = grid.Bonds();
    for (int i = 0; i < bonds.GetCount(); ++i)
        CountRows(rows, CheckOutline(*bonds.GetItems(i), cellSide));
    return rows;
}

// Adds the rows of every station's coverage (its ellipse spans twice the
// outer ray), every position and ray checked.
void CountStationRows(const TMyBaseStationList& stations, qint64& rows)
{
    for (int i = 0; i < stations.GetItemsCount(); ++i) {
        const TMyBaseStation* s = stations.GetItemAt(i);
        RequireWithin(s->Left(), PlanMaxPixels, "station position");
        RequireWithin(s->Top(), PlanMaxPixels, "station position");
        RequireWithin(s->RayA(), PlanMaxPixels, "station ray");
        RequireWithin(s->RayB(), PlanMaxPixels, "station ray");
        CountRows(rows, 2 * qint64(std::max(std::abs(s->RayA()), std::abs(s->RayB()))) + 1);
    }
}

template <typename Check> bool Sound(Check check)
{
    try {
        check();
        return true;
    } catch (const StreamError&) {
        return false;
    }
}

} // namespace

bool ReadPlanFromBytes(TPlanModel& model, const QByteArray& bytes)
{
    return model.ReadFromBytes(bytes);
}

QByteArray TPlanModel::SaveToBytes() const
{
    BinaryWriter w;
    w.writeInt32(RoundToInt(GetPxSide() / FZoom));
    w.writeInt32(FMinRay);
    w.writeInt32(FMinRay + FRayDelta);
    WritePenRecord(w, FBSPen);
    WritePenRecord(w, FAreaPen);
    WriteBrushRecord(w, FAreaMinBrush);
    WriteBrushRecord(w, FAreaMaxBrush);
    WriteBrushRecord(w, FAreaMaxBrushOverlap);
    WriteBrushRecord(w, FBSMinBrush);
    WriteBrushRecord(w, FBSMaxBrush);
    WritePenRecord(w, FPlantGrid->PerimeterPen);
    WritePenRecord(w, FPlantGrid->BoundaryPen);
    w.writeUInt32(FGridColor);
    FPlantGrid->SaveToFile(w);
    FBaseStations->SaveToFile(w);
    return w.takeBytes();
}

void TPlanModel::SaveToFile(const QString& fileName)
{
    QString error;
    if (!WriteFileReplacing(fileName, SaveToBytes(), &error))
        throw PlanFileError(
            QStringLiteral("Cannot write the plan file %1: %2").arg(fileName, error));
}

bool TPlanModel::ReadFromFile(const QString& fileName)
{
    ClearSelectedStation();
    ClearSelectedBond();
    ClearSelectedPerimeter();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        FLastReadError = QStringLiteral("Cannot open the plan file: ") + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FLastReadError = QStringLiteral("Cannot read the plan file: ") + file.errorString();
        return false;
    }
    file.close();
    return ReadFromBytes(bytes);
}

bool TPlanModel::ReadFromBytes(const QByteArray& bytes)
{
    FLastReadError.clear();
    try {
        ReadPlan(bytes);
        return true;
    } catch (const std::exception& e) {
        FLastReadError =
            QStringLiteral("The plan file is damaged (%1).").arg(QString::fromUtf8(e.what()));
        return false;
    }
}

void TPlanModel::ReadPlan(const QByteArray& bytes)
{
    // The readers below destroy the outlines and stations the selection and
    // the drags point at.
    ClearSelectedStation();
    ClearSelectedBond();
    ClearSelectedPerimeter();
    ClearSelectedPoint();
    FCapture = Capture::None;
    FDraggingBS = FDraggingBond = FDraggingPerimeter = FDraggingPoint = false;

    BinaryReader r(bytes);
    const int cellSide = r.readInt32();
    RequireWithin(cellSide, PlanMaxCellSide, "cell side");
    SetPxSide(cellSide);

    const int inner = r.readInt32();
    const int outer = r.readInt32();
    RequireWithin(inner, PlanMaxPixels, "ray");
    RequireWithin(outer, PlanMaxPixels, "ray");
    SetAllRays(inner, outer);

    ReadPenRecord(r, FBSPen);
    ReadPenRecord(r, FAreaPen);
    ReadBrushRecord(r, FAreaMinBrush);
    ReadBrushRecord(r, FAreaMaxBrush);
    ReadBrushRecord(r, FAreaMaxBrushOverlap);
    ReadBrushRecord(r, FBSMinBrush);
    ReadBrushRecord(r, FBSMaxBrush);
    ReadPenRecord(r, FPlantGrid->PerimeterPen);
    ReadPenRecord(r, FPlantGrid->BoundaryPen);
    SetGridColor(r.readUInt32());

    // What a failed read leaves stays in the editor, which paints it and
    // rebuilds its regions on the next edit: outlines or stations that fail
    // the checks (coordinates near the integer limits, regions of gigabytes)
    // are dropped then, whichever record the read failed in.
    const int side = GetPxSide();
    qint64 rows = 0;
    bool outlinesChecked = false;
    try {
        FPlantGrid->ReadFromFile(r);
        rows = OutlineRows(*FPlantGrid, side);
        outlinesChecked = true;
        FBaseStations->ReadFromFile(r);
        CountStationRows(*FBaseStations, rows);
    } catch (const StreamError&) {
        qint64 kept = 0;
        if (!outlinesChecked && !Sound([&] { kept = OutlineRows(*FPlantGrid, side); })) {
            FPlantGrid->Perimeter().Clear();
            FPlantGrid->ClearBonds();
            kept = 0;
        }
        if (!Sound([&] { CountStationRows(*FBaseStations, kept); }))
            FBaseStations->ClearItems();
        throw;
    }

    for (int i = 0; i < FBaseStations->GetItemsCount(); ++i)
        InitBaseStationEventsAndNeighborhood(*FBaseStations->GetItemAt(i));
    InitBaseStationPensAndBrushes(*FPreviewStation);
    const TGrid& grid = FPlantGrid->Grid();
    FPlantGrid->Perimeter().ComputeRegion(side, grid.OriginX, grid.OriginY);
    FPlantGrid->Bonds().ComputeAllRegionsAndAreas(side, grid.OriginX, grid.OriginY);
    UpdateValidRegion();
    FBaseStations->InvalidateAllIntersecRegions();
    SetConstraints();
    ComputeAndInvalidate(false);
}
