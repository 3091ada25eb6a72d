#include "PlanFixture.h"

#include <QPainter>

namespace planfixture {

void SetUp(TPlanModel& model, QSize client)
{
    model.SetPxSide(20);
    model.SetGridEnabled(true);
    model.CreateWnd();
    model.SetClientSize(client);
    model.SetConstraints();
    Paint(model);
}

QImage Paint(TPlanModel& model)
{
    QImage image(model.ClientSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    model.PaintView(painter);
    return image;
}

static QPoint Client(const TPlanModel& model, QPoint plan)
{
    return plan - QPoint(model.hpos(), model.vpos());
}

void MoveTo(TPlanModel& model, QPoint plan, Qt::MouseButtons buttons)
{
    model.MouseMove(buttons, Qt::NoModifier, Client(model, plan));
}

void Press(TPlanModel& model, QPoint plan, Qt::MouseButton button)
{
    model.MouseDown(button, Qt::NoModifier, Client(model, plan));
}

void Release(TPlanModel& model, QPoint plan, Qt::MouseButton button)
{
    model.MouseUp(button, Qt::NoModifier, Client(model, plan));
}

void ClickAt(TPlanModel& model, QPoint plan, Qt::MouseButton button)
{
    MoveTo(model, plan);
    Press(model, plan, button);
    Release(model, plan, button);
}

void Outline(TPlanModel& model, TDrawingMode mode, const std::vector<QPoint>& cells, bool close)
{
    model.SetDrawingMode(mode);
    const int px = model.GetPxSide();
    for (const QPoint& c : cells)
        ClickAt(model, c * px);
    if (close && !cells.empty())
        ClickAt(model, cells.front() * px);
}

void Perimeter(TPlanModel& model, int c1, int r1, int c2, int r2)
{
    Outline(model, dmGrid, {{c1, r1}, {c2, r1}, {c2, r2}, {c1, r2}}, true);
}

void Obstacle(TPlanModel& model, int c1, int r1, int c2, int r2)
{
    Outline(model, dmBoundary, {{c1, r1}, {c2, r1}, {c2, r2}, {c1, r2}}, true);
}

int PlaceStation(TPlanModel& model, QPoint plan)
{
    model.SetDrawingMode(dmAddBaseStation);
    // Come from above-left so that the pointer reaches the spot over the plan.
    MoveTo(model, plan - QPoint(40, 40));
    MoveTo(model, plan);
    Press(model, plan);
    Release(model, plan);
    return model.GetSelectedBaseStationID();
}

EventLog::EventLog(TPlanModel& model, bool withCursor)
{
    auto id = [this](const char* name) {
        return [this, name](int ID) {
            lines << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(ID);
        };
    };
    model.OnAddBaseStation = id("AddBaseStation");
    model.OnSelectBaseStation = id("SelectBaseStation");
    model.OnSelectBond = id("SelectBond");
    model.OnSelectPerimeter = id("SelectPerimeter");
    model.OnSelectPoint = id("SelectPoint");
    model.OnMoveBaseStation = id("MoveBaseStation");
    model.OnMovePoint = id("MovePoint");
    model.OnMoveBond = id("MoveBond");
    model.OnMovePerimeter = id("MovePerimeter");
    model.OnClosePerimeter = id("ClosePerimeter");
    model.OnCloseBond = id("CloseBond");
    model.OnChangeCoveredArea = [this] { lines << QStringLiteral("ChangeCoveredArea"); };
    model.OnDeleteSelection = [this](TGridElementType type, int ID) {
        lines << QStringLiteral("DeleteSelection %1 %2").arg(int(type)).arg(ID);
    };
    model.OnClick = [this] { lines << QStringLiteral("Click"); };
    if (withCursor)
        model.OnCurXY = [this](int X, int Y, int kind) {
            lines << QStringLiteral("CurXY %1 %2 %3").arg(X).arg(Y).arg(kind);
        };
    else
        model.OnCurXY = nullptr;
}

} // namespace planfixture
