#include "report/SurveyInput.h"

#include "coverage/PlanModel.h"
#include "coverage/PlanScript.h"
#include "partlist/DataUnit.h"
#include "partlist/NetSettings.h"
#include "partlist/PartListDocument.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#ifndef KESTA_VERSION
#define KESTA_VERSION "1.0"
#endif

namespace {

TSurveyOutline OutlineOf(const TGdPoints& outline)
{
    TSurveyOutline result;
    for (int i = 0; i < outline.GetCount(); ++i)
        result.Vertices.push_back(outline.GetItems(i)->Pos());
    result.Closed = outline.Closed();
    return result;
}

MEASUREUNIT UnitOf(const TNetSettings& settings)
{
    return settings.MeasureUnit < MeasureUnitCount ? MEASUREUNIT(settings.MeasureUnit) : muMetres;
}

} // namespace

double TSurveyInput::PixelsPerUnit() const
{
    const double metresPerCell = GridStep * UnitFactor(Unit);
    if (!(metresPerCell > 0) || !std::isfinite(metresPerCell) || PxSide <= 0)
        return 0;
    return PxSide / metresPerCell;
}

double TSurveyInput::ToUnit(double pixels) const
{
    const double ppu = PixelsPerUnit();
    return ppu > 0 ? pixels / ppu : 0;
}

double TSurveyInput::AreaInUnit(double cells) const
{
    const double side = GridStep * UnitFactor(Unit);
    return cells * side * side;
}

QString SurveyProgramVersion()
{
    return QStringLiteral(KESTA_VERSION);
}

TSurveyPerformance EvaluateSurveyPerformance(const TNetSettings& settings, TDataModule1* data)
{
    TSurveyPerformance performance;
    performance.Inputs.PacketClass = settings.PerfPacketLength;
    performance.Inputs.CommunicationMode = settings.PerfCommunicationMode;
    performance.Inputs.DeviceCount = settings.PerfDevices;
    performance.Inputs.ReadingsPerHour = settings.PerfTransactions;
    performance.Inputs.BaseStationCount = settings.PerfBaseStations;
    if (!data || data->PerformanceTableFile.isEmpty() ||
        !QFileInfo(data->PerformanceTableFile).isFile()) {
        performance.Problem =
            QStringLiteral("No performance table: the network was not evaluated.");
        return performance;
    }

    // The table's messages would be boxes in the window; here they only tell
    // that the figures cannot be trusted. Each argument is read once.
    QStringList messages;
    auto previous =
        std::exchange(data->OnMessage, [&messages](const QString& text, const QString&) {
            if (!messages.contains(text))
                messages << text;
        });
    std::map<std::tuple<int, int, int>, double> cache;
    const TPerformanceLookup lookup = [data, &cache](int blocks, int column, int ways) {
        const auto key = std::make_tuple(blocks, column, ways);
        const auto found = cache.find(key);
        if (found != cache.end())
            return found->second;
        const double value = data->GetPerformanceValue(blocks, column, ways);
        cache.emplace(key, value);
        return value;
    };
    performance.Result = EvaluatePerformance(performance.Inputs, lookup);
    // As in the dialog, a network whose table value cannot be read has no chart.
    if (messages.isEmpty() && performance.Result.Mu > 0)
        performance.Sweep = SweepDevices(performance.Inputs, lookup);
    data->OnMessage = std::move(previous);

    if (!messages.isEmpty()) {
        performance.Problem = messages.first() + QStringLiteral(": the network was not evaluated.");
        return performance;
    }
    performance.Evaluated = !performance.Result.Failed;
    if (performance.Result.Failed)
        performance.Problem = QStringLiteral("The evaluation failed for these inputs.");
    return performance;
}

TSurveyPartList ReadSurveyPartList(const QString& tableFile)
{
    TSurveyPartList partList;
    if (tableFile.isEmpty())
        return partList;
    partList.Present = true;
    QString error;
    if (!ReadPartListTable(tableFile, partList.Fields, partList.Rows, &error))
        partList.Problem =
            error.isEmpty() ? QStringLiteral("The part list cannot be read.") : error;
    return partList;
}

bool MakeSurveyInput(const QByteArray& planBytes, const QImage& picture,
                     const TNetSettings& settings, const TSurveySources& sources,
                     TSurveyInput& input, QString* error)
{
    // A plan model of its own, set up as the window's editor: what the
    // window shows and what kesta-cli opens read back the same way.
    TPlanModel plan;
    planscript::SetUpMainWindowEditor(plan);
    if (!plan.ReadFromBytes(planBytes)) {
        if (error)
            *error = plan.LastReadError();
        return false;
    }
    if (!picture.isNull())
        plan.SetPicture(picture);

    TSurveyInput result;
    const QString folder = QDir::cleanPath(sources.ProjectFolder);
    result.ProjectFolder = sources.ProjectFolder.isEmpty() ? QString() : folder;
    result.ProjectName = sources.ProjectFolder.isEmpty() ? QString() : QFileInfo(folder).fileName();
    result.Date = sources.Date;
    result.Version = sources.Version;
    result.Unit = UnitOf(settings);
    result.GridStep = settings.GridStep;
    result.PxSide = plan.GetPxSide();
    result.OriginX = plan.PlantGrid().Grid().OriginX;
    result.OriginY = plan.PlantGrid().Grid().OriginY;

    result.PlanArea = plan.GetPixelArea();
    if (!plan.CoveredPixelArea(result.InnerArea, result.OuterArea, result.OverlapArea)) {
        if (error)
            *error = QStringLiteral("Error computing Covered Area");
        return false;
    }

    const TMyBaseStationList& stations = plan.BaseStations();
    for (int i = 0; i < stations.GetItemsCount(); ++i) {
        const TMyBaseStation* s = stations.GetItemAt(i);
        result.Stations.push_back({s->ID, QPoint(s->CentreX(), s->CentreY()), s->InnerRay(),
                                   s->OuterRay(), s->DeformLeft(), s->DeformTop(), s->DeformRight(),
                                   s->DeformBottom()});
    }
    const TPlantGrid& grid = plan.PlantGrid();
    result.Perimeter = OutlineOf(grid.Perimeter());
    for (int i = 0; i < grid.Bonds().GetCount(); ++i) {
        const TBond* bond = grid.Bonds().GetItems(i);
        // The open obstacle the editor keeps for the next one drawn is no obstacle yet.
        if (bond->GetCount() == 0)
            continue;
        TSurveyOutline obstacle = OutlineOf(*bond);
        obstacle.Reduce = bond->Reduce();
        result.Obstacles.push_back(std::move(obstacle));
    }

    result.Picture = plan.GetPicture();
    plan.Print(result.Coverage, result.CoverageRect);
    result.OuterBrush = plan.AreaMaxBrush();
    result.InnerBrush = plan.AreaMinBrush();
    result.OverlapBrush = plan.AreaMaxBrushOverlap();
    result.PerimeterPen = plan.PerimeterPen();
    result.ObstaclePen = plan.BoundaryPen();

    result.Performance = EvaluateSurveyPerformance(settings, sources.Data);
    result.PartList = ReadSurveyPartList(sources.PartListTable);
    result.Logo = sources.Logo;
    input = std::move(result);
    return true;
}
