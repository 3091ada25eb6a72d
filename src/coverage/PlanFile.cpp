// Writing and reading the plan file of the plan model.

#include "coverage/PlanFile.h"

#include "coverage/PlanModel.h"
#include "plan/BinaryStream.h"
#include "plan/PenBrushRecord.h"
#include "plan/Rounding.h"

#include "plan/SafeSave.h"
#include <QFile>

#include <cstdlib>

namespace {

void RequireWithin(qint64 value, qint64 limit, const char* what)
{
    if (std::llabs(value) > limit)
        throw StreamError(std::string(what) + " out of range");
}

// Every vertex, in plan pixels at the file's cell side, must lie on a plan of
// sane size.
void CheckOutline(const TGdPoints& outline, int cellSide)
{
    for (int i = 0; i < outline.GetCount(); ++i) {
        const TGdPoint* p = outline.GetItems(i);
        RequireWithin(qint64(p->X()) * cellSide, PlanMaxPixels, "vertex");
        RequireWithin(qint64(p->Y()) * cellSide, PlanMaxPixels, "vertex");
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

    FPlantGrid->ReadFromFile(r);
    const int side = GetPxSide();
    CheckOutline(FPlantGrid->Perimeter(), side);
    const TBonds& bonds = FPlantGrid->Bonds();
    for (int i = 0; i < bonds.GetCount(); ++i)
        CheckOutline(*bonds.GetItems(i), side);

    FBaseStations->ReadFromFile(r);
    for (int i = 0; i < FBaseStations->GetItemsCount(); ++i) {
        const TMyBaseStation* s = FBaseStations->GetItemAt(i);
        RequireWithin(s->Left(), PlanMaxPixels, "station position");
        RequireWithin(s->Top(), PlanMaxPixels, "station position");
        RequireWithin(s->RayA(), PlanMaxPixels, "station ray");
        RequireWithin(s->RayB(), PlanMaxPixels, "station ray");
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
