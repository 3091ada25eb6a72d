#include "app/GridPanelPort.h"

#include "coverage/BaseStation.h"
#include "coverage/PlanFile.h"
#include "coverage/ui/CoverageOverlay.h"
#include "coverage/ui/GridPanel.h"
#include "plan/MPtList.h"
#include "plan/PenBrushRecord.h"

using namespace Qt::StringLiterals;

namespace {

TEditorElement ElementOf(TGridElementType type)
{
    switch (type) {
    case etBaseStation:
        return TEditorElement::BaseStation;
    case etPerimeter:
        return TEditorElement::Perimeter;
    case etBond:
        return TEditorElement::Obstacle;
    }
    return TEditorElement::None;
}

} // namespace

TGridPanelPort::TGridPanelPort() : FPanel(new TGridPanel)
{
    TGridPanel& p = *FPanel;
    p.setObjectName(u"GridPanel1"_s);
    p.SetPxSide(20);
    p.SetGridColor(TColorFromColor(Qt::gray));
    p.SetGridEnabled(true);
    p.SetBSMaxBrush(QBrush(Qt::NoBrush));
    p.SetBSMinBrush(QBrush(Qt::NoBrush));
    p.SetAreaMaxBrush(QBrush(Qt::cyan, Qt::DiagCrossPattern));
    p.SetAreaMaxBrushOverlap(QBrush(Qt::red, Qt::DiagCrossPattern));
    p.SetAreaMinBrush(QBrush(Qt::blue, Qt::DiagCrossPattern));
    p.SetPerimeterPen(QPen(QColor(0, 128, 255), 2));
    p.SetBoundaryPen(QPen(Qt::red, 2));
    p.CreateWnd();

    QObject::connect(&p, &TGridPanel::OnAddBaseStation, [this](int id) {
        if (FEvents.OnAddBaseStation)
            FEvents.OnAddBaseStation(id);
    });
    const auto forward = [this](auto signal, std::function<void(int)> TPlanEditorEvents::*event) {
        QObject::connect(FPanel.data(), signal, [this, event](int id) {
            if (FEvents.*event)
                (FEvents.*event)(id);
        });
    };
    forward(&TGridPanel::OnSelectBaseStation, &TPlanEditorEvents::OnSelectBaseStation);
    forward(&TGridPanel::OnSelectBond, &TPlanEditorEvents::OnSelectBond);
    forward(&TGridPanel::OnSelectPerimeter, &TPlanEditorEvents::OnSelectPerimeter);
    forward(&TGridPanel::OnSelectPoint, &TPlanEditorEvents::OnSelectPoint);
    forward(&TGridPanel::OnMoveBaseStation, &TPlanEditorEvents::OnMoveBaseStation);
    forward(&TGridPanel::OnMovePoint, &TPlanEditorEvents::OnMovePoint);
    forward(&TGridPanel::OnMovePerimeter, &TPlanEditorEvents::OnMovePerimeter);
    forward(&TGridPanel::OnMoveBond, &TPlanEditorEvents::OnMoveBond);
    forward(&TGridPanel::OnClosePerimeter, &TPlanEditorEvents::OnClosePerimeter);
    forward(&TGridPanel::OnCloseBond, &TPlanEditorEvents::OnCloseBond);
    QObject::connect(&p, &TGridPanel::OnDeleteSelection, [this](TGridElementType type, int id) {
        if (FEvents.OnDeleteSelection)
            FEvents.OnDeleteSelection(ElementOf(type), id);
    });
    QObject::connect(&p, &TGridPanel::OnChangeCoveredArea, [this] {
        if (FEvents.OnChangeCoveredArea)
            FEvents.OnChangeCoveredArea();
    });
    QObject::connect(&p, &TGridPanel::OnCurXY, [this](int x, int y, int kind) {
        if (FEvents.OnCurXY)
            FEvents.OnCurXY(x, y, kind);
    });
    QObject::connect(&p, &TGridPanel::OnOutlineEdited, [this] {
        if (FEvents.OnOutlineEdited)
            FEvents.OnOutlineEdited();
    });
    FOverlay = std::make_unique<TCoverageOverlay>(p);
    QObject::connect(&p, &TGridPanel::OnInputDone, [this](int key) {
        if (FEvents.OnInputDone)
            FEvents.OnInputDone(key);
    });
}

TGridPanelPort::~TGridPanelPort()
{
    FOverlay.reset();
    if (FPanel && !FPanel->parent())
        delete FPanel.data();
}

QWidget* TGridPanelPort::Widget()
{
    return FPanel;
}
void TGridPanelPort::SetEvents(TPlanEditorEvents events)
{
    FEvents = std::move(events);
}

void TGridPanelPort::SetPopupMenus(QMenu* baseStation, QMenu* grid, QMenu* perimeter,
                                   QMenu* boundary)
{
    FPanel->BaseStationPopupMenu = baseStation;
    FPanel->GridPopupMenu = grid;
    FPanel->PerimeterPopupMenu = perimeter;
    FPanel->BoundaryPopupMenu = boundary;
}

void TGridPanelPort::ResetComponent()
{
    FPanel->ResetComponent();
}
void TGridPanelPort::DeselectAll()
{
    FPanel->DeselectAll();
}
void TGridPanelPort::SetDebugFileName(const QString& name)
{
    FPanel->SetDebugFileName(name);
}

void TGridPanelPort::ActivateLogFile(bool active)
{
    FPanel->ActivateLogFile(active);
}

void TGridPanelPort::Refresh()
{
    FPanel->Refresh();
}

void TGridPanelPort::SetDrawingMode(TEditorMode mode)
{
    static constexpr TDrawingMode modes[] = {dmGrid, dmBoundary, dmAddBaseStation,
                                             dmMoveBaseStation};
    FPanel->SetDrawingMode(modes[static_cast<int>(mode)]);
}

void TGridPanelPort::Undo()
{
    FPanel->Undo();
}

TEditorElement TGridPanelPort::DeleteSelection(int& id)
{
    TGridElementType type = etBaseStation;
    id = -1;
    FPanel->DeleteSelection(type, id);
    return id < 0 ? TEditorElement::None : ElementOf(type);
}

void TGridPanelPort::ClearAllBaseStations()
{
    FPanel->ClearAllBaseStations();
}
void TGridPanelPort::ClearAllPerimeters()
{
    FPanel->ClearAllPerimeters();
}
void TGridPanelPort::ClearAllBonds()
{
    FPanel->ClearAllBonds();
}
void TGridPanelPort::ClearImage()
{
    FPanel->ClearImage();
}
int TGridPanelPort::GetBaseStationsCount() const
{
    return FPanel->GetBaseStationsCount();
}
int TGridPanelPort::GetBondsCount() const
{
    return FPanel->Model().GetDrawnBondsCount();
}
int TGridPanelPort::GetPerimetersCount() const
{
    return FPanel->GetPerimetersCount();
}
double TGridPanelPort::GetPixelArea()
{
    return FPanel->GetPixelArea();
}

bool TGridPanelPort::CoveredPixelArea(double& inner, double& outer, double& overlap)
{
    return FPanel->CoveredPixelArea(inner, outer, overlap);
}

double TGridPanelPort::GetCurrentZoom() const
{
    return FPanel->GetCurrentZoom();
}
void TGridPanelPort::Zoom(int n)
{
    FPanel->Zoom(n);
}
bool TGridPanelPort::CanZoom(int n) const
{
    return FPanel->Model().CanZoom(n);
}
void TGridPanelPort::ResetZoom()
{
    FPanel->ResetZoom();
}
int TGridPanelPort::GetPxSide() const
{
    return FPanel->GetPxSide();
}
bool TGridPanelPort::EnhanceGrid(bool finer)
{
    return FPanel->EnhanceGrid(finer);
}
bool TGridPanelPort::CanEnhanceResolution() const
{
    return FPanel->CanEnhanceResolution();
}
bool TGridPanelPort::CanReduceResolution() const
{
    return FPanel->CanReduceResolution();
}
bool TGridPanelPort::GridEnabled() const
{
    return FPanel->GridEnabled();
}
void TGridPanelPort::SetGridEnabled(bool enabled)
{
    FPanel->SetGridEnabled(enabled);
}
void TGridPanelPort::SetConvesionFactor(double factor)
{
    FPanel->SetConvesionFactor(factor);
}
void TGridPanelPort::SetMeasureUnitSymbol(const QString& symbol)
{
    FPanel->SetMeasureUnitSymbol(symbol);
}
void TGridPanelPort::SetDefaultRays(int inner, int outer)
{
    FPanel->SetDefaultRays(inner, outer);
}

std::optional<int> TGridPanelPort::SelectedBondReduce() const
{
    if (const TGdPoints* bond = FPanel->GetSelectedBond())
        return bond->Reduce();
    return std::nullopt;
}

void TGridPanelPort::SetSelectedBondReduce(int reduce)
{
    if (const TGdPoints* bond = FPanel->GetSelectedBond())
        FPanel->Model().SetBondReduce(bond->ID(), reduce);
}

QBrush TGridPanelPort::Brush(TEditorBrush which) const
{
    switch (which) {
    case TEditorBrush::BSMax:
        return FPanel->BSMaxBrush();
    case TEditorBrush::BSMin:
        return FPanel->BSMinBrush();
    case TEditorBrush::AreaMax:
        return FPanel->AreaMaxBrush();
    case TEditorBrush::AreaMin:
        return FPanel->AreaMinBrush();
    case TEditorBrush::AreaMaxOverlap:
        return FPanel->AreaMaxBrushOverlap();
    }
    return {};
}

void TGridPanelPort::SetBrush(TEditorBrush which, const QBrush& brush)
{
    switch (which) {
    case TEditorBrush::BSMax:
        FPanel->SetBSMaxBrush(brush);
        break;
    case TEditorBrush::BSMin:
        FPanel->SetBSMinBrush(brush);
        break;
    case TEditorBrush::AreaMax:
        FPanel->SetAreaMaxBrush(brush);
        break;
    case TEditorBrush::AreaMin:
        FPanel->SetAreaMinBrush(brush);
        break;
    case TEditorBrush::AreaMaxOverlap:
        FPanel->SetAreaMaxBrushOverlap(brush);
        break;
    }
}

QColor TGridPanelPort::Color(TEditorColor which) const
{
    switch (which) {
    case TEditorColor::Perimeter:
        return FPanel->PerimeterPen().color();
    case TEditorColor::Obstacle:
        return FPanel->BoundaryPen().color();
    case TEditorColor::Grid:
        return ColorFromTColor(FPanel->GridColor());
    }
    return {};
}

void TGridPanelPort::SetColor(TEditorColor which, const QColor& color)
{
    switch (which) {
    case TEditorColor::Perimeter: {
        QPen pen = FPanel->PerimeterPen();
        pen.setColor(color);
        FPanel->SetPerimeterPen(pen);
        break;
    }
    case TEditorColor::Obstacle: {
        QPen pen = FPanel->BoundaryPen();
        pen.setColor(color);
        FPanel->SetBoundaryPen(pen);
        break;
    }
    case TEditorColor::Grid:
        FPanel->SetGridColor(TColorFromColor(color));
        break;
    }
}

void TGridPanelPort::SetAllBaseStationsPensAndBrushes()
{
    FPanel->SetAllBaseStationsPensAndBrushes();
}

void TGridPanelPort::CorrectRays(double factor)
{
    FPanel->CorrectRays(factor);
}

void TGridPanelPort::RayScaleRange(double& lowest, double& highest) const
{
    FPanel->Model().RayScaleRange(lowest, highest);
}

QByteArray TGridPanelPort::SaveToBytes() const
{
    return FPanel->Model().SaveToBytes();
}

QString TGridPanelPort::PlanLimitError() const
{
    return ::PlanLimitError(FPanel->Model());
}

bool TGridPanelPort::ReadFromFile(const QString& fileName, QString* error)
{
    if (FPanel->ReadFromFile(fileName))
        return true;
    if (error)
        *error = FPanel->Model().LastReadError();
    return false;
}

bool TGridPanelPort::LoadBkImage(const QString& fileName, bool transparent)
{
    return FPanel->Model().LoadBkImage(fileName, transparent);
}

bool TGridPanelPort::LoadBkImage(const QImage& picture, bool transparent, const QString& sourceName)
{
    return FPanel->Model().LoadBkImage(picture, transparent, sourceName);
}

int TGridPanelPort::GetSelectedBaseStationID() const
{
    return FPanel->GetSelectedBaseStationID();
}

bool TGridPanelPort::GetSelectedBaseStationDeformation(int& horizontal, int& vertical) const
{
    const TMyBaseStation* station = FPanel->GetSelectedBaseStation();
    if (!station)
        return false;
    horizontal = station->DeformLeft();
    vertical = station->DeformTop();
    return true;
}

bool TGridPanelPort::ChangeSelectedBaseStation(int rayA, int rayB, int horizontal, int vertical)
{
    TMyBaseStation* station = FPanel->GetSelectedBaseStation();
    if (!station || !FPanel->Model().StationRaysFit(rayA, rayB, station))
        return false;
    const bool deformed =
        station->SetDeformationFactors(horizontal, vertical, horizontal, vertical);
    if (deformed)
        station->ChangeRay(rayA, rayB);
    station->ComputeIntersecRegion();
    FPanel->ComputeAndInvalidate(false);
    return deformed;
}

bool TGridPanelPort::Print(QImage& target, QRect& rect)
{
    return FPanel->Print(target, rect);
}

QImage TGridPanelPort::GetPicture() const
{
    return FPanel->GetPicture();
}

TCoverageOverlay* TGridPanelPort::CoverageOverlay()
{
    return FOverlay.get();
}

bool TGridPanelPort::RestoreFromBytes(const QByteArray& bytes)
{
    // The plan file holds the plan at zoom 1: it is read there, and the view
    // zoomed back to where the planner had it.
    TPlanModel& model = FPanel->Model();
    const double zoom = model.GetCurrentZoom();
    if (zoom != 1.0)
        model.ResetZoom();
    const bool read = model.RestoreFromBytes(bytes);
    for (int guard = 0; guard < 8 && model.GetCurrentZoom() < zoom; ++guard)
        model.Zoom(2);
    for (int guard = 0; guard < 8 && model.GetCurrentZoom() > zoom; ++guard)
        model.Zoom(-2);
    model.DeselectAll();
    return read;
}

void TGridPanelPort::SetPicture(const QImage& picture)
{
    if (picture.isNull())
        FPanel->ClearImage();
    else
        FPanel->SetPicture(picture);
}
