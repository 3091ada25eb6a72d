#pragma once

// Drawing on a plan model with the mouse, as a planner does, for the tests of
// the coverage folder.

#include "coverage/PlanModel.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <vector>

namespace planfixture {

// A model set up as the main window sets up its editor (20-pixel cells,
// grid shown) with a client area of the given size, painted once so that the
// grid knows how many lines it shows.
void SetUp(TPlanModel& model, QSize client = QSize(800, 600));

// Paints the model's view into an image of its client size.
QImage Paint(TPlanModel& model);

// Plan-pixel mouse input through the model's routing.
void MoveTo(TPlanModel& model, QPoint plan, Qt::MouseButtons buttons = Qt::NoButton);
void Press(TPlanModel& model, QPoint plan, Qt::MouseButton button = Qt::LeftButton);
void Release(TPlanModel& model, QPoint plan, Qt::MouseButton button = Qt::LeftButton);
void ClickAt(TPlanModel& model, QPoint plan, Qt::MouseButton button = Qt::LeftButton);

// Clicks the grid crossings (cells) in dmGrid or dmBoundary; with close set,
// clicks the first one again.
void Outline(TPlanModel& model, TDrawingMode mode, const std::vector<QPoint>& cells, bool close);

// A closed rectangular perimeter / obstacle from cell (c1, r1) to (c2, r2).
void Perimeter(TPlanModel& model, int c1, int r1, int c2, int r2);
void Obstacle(TPlanModel& model, int c1, int r1, int c2, int r2);

// Places a station with the mouse in dmAddBaseStation at a plan pixel.
int PlaceStation(TPlanModel& model, QPoint plan);

// Records the model's events as text lines, in the order raised.
class EventLog
{
public:
    explicit EventLog(TPlanModel& model, bool withCursor = false);
    QStringList lines;
    void clear() { lines.clear(); }
};

} // namespace planfixture
