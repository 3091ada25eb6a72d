#include "performance/ui/PerformancePlot.h"

#include <QPainter>

const QColor TPerformancePlot::LoadColor = PerformancePlotLoadColor;
const QColor TPerformancePlot::ReactionColor = PerformancePlotReactionColor;

TPerformancePlot::TPerformancePlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PerformancePlot"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPerformancePlot::SetSweep(TPerformanceSweep sweep)
{
    FSweep = std::move(sweep);
    update();
}

void TPerformancePlot::SetCurrent(int devices, std::int64_t load,
                                  std::optional<double> reactionTime)
{
    FCurrentDevices = devices;
    FCurrentLoad = load;
    FCurrentReaction = reactionTime;
    update();
}

void TPerformancePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, rect());
}

void TPerformancePlot::Paint(QPainter& painter, const QRectF& area) const
{
    PaintPerformancePlot(painter, area, FSweep, {FCurrentDevices, FCurrentLoad, FCurrentReaction},
                         {palette().color(QPalette::Base), palette().color(QPalette::Text),
                          palette().color(QPalette::Mid)});
}
