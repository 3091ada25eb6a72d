/*
 * Paints small pictures in code for the settings dialogs. Each public function takes a transparent
 * square from blank(), paints on it with antialiasing and returns it; the coverage pictures share
 * drawCoverage and drawMast. Sizes derive mostly from the side given, so a picture can be asked
 * for at different sizes, while most pen widths stay fixed.
 */
#include "app/SettingsArt.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace settingsart {

namespace {

const QColor InnerColour(0, 0, 255);
const QColor OuterColour(0, 170, 200);
const QColor MastColour(60, 60, 60);

QPixmap blank(int side)
{
    QPixmap picture(side, side);
    // A new QPixmap holds undefined pixels, so it must be filled before painting.
    picture.fill(Qt::transparent);
    return picture;
}

void drawMast(QPainter& p, QPointF centre, double height)
{
    // The pole's pen is an eighth of the height but at least 1 wide: a height of 8.8 gives 1.1,
    // and one of 4 gives 1. The painter's pen and brush are left changed for whatever is drawn
    // next.
    p.setPen(QPen(MastColour, std::max(1.0, height / 8.0), Qt::SolidLine, Qt::RoundCap));
    // The given centre is the middle of the pole. Since y grows downwards, the feet are at plus
    // height / 2 and the round head at minus height / 2.
    p.drawLine(centre + QPointF(0, height / 2), centre - QPointF(0, height / 2));
    p.drawLine(centre + QPointF(0, height / 2), centre + QPointF(-height / 3, height / 2));
    p.drawLine(centre + QPointF(0, height / 2), centre + QPointF(height / 3, height / 2));
    p.setBrush(MastColour);
    p.drawEllipse(centre - QPointF(0, height / 2), height / 7, height / 7);
}

// Concentric coverage: the outer and inner circles, filled or outlined.
void drawCoverage(QPainter& p, int side, bool fillInner, bool fillOuter)
{
    const QPointF c(side / 2.0, side / 2.0);
    // For a side of 40 the centre is (20, 20), the outer radius 18 and the inner 10, which leaves
    // room for the pen inside the pixmap.
    const double outer = side * 0.45;
    const double inner = side * 0.25;
    p.setPen(QPen(OuterColour, 1.5));
    p.setBrush(fillOuter ? QBrush(OuterColour, Qt::DiagCrossPattern) : QBrush(Qt::NoBrush));
    // The outer circle goes first so that the inner one and the mast lie on top. With an unfilled
    // inner circle the outer hatching shows through it.
    p.drawEllipse(c, outer, outer);
    p.setPen(QPen(InnerColour, 1.5));
    p.setBrush(fillInner ? QBrush(InnerColour, Qt::DiagCrossPattern) : QBrush(Qt::NoBrush));
    p.drawEllipse(c, inner, inner);
    drawMast(p, c, side * 0.22);
}

} // namespace

QPixmap GridStepPicture(int side)
{
    QPixmap picture = blank(side);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const int cells = 3;
    // One pixel is left free on each side. A side of 47 gives cells of 15, with lines at 1, 16, 31
    // and 46.
    const double cell = (side - 2.0) / cells;
    p.setPen(QPen(Qt::gray, 1));
    // Three cells need four lines each way, hence the inclusive bound.
    for (int i = 0; i <= cells; ++i) {
        p.drawLine(QPointF(1 + i * cell, 1), QPointF(1 + i * cell, side - 1));
        p.drawLine(QPointF(1, 1 + i * cell), QPointF(side - 1, 1 + i * cell));
    }
    // The step: an arrow across the middle cell.
    const double y = 1 + 1.5 * cell;
    // The arrow stops 2 pixels short of the cell's lines: with cells of 15 it runs from 18 to 29
    // at y 23.5, with heads of 3.
    const double left = 1 + cell + 2;
    const double right = 1 + 2 * cell - 2;
    p.setPen(QPen(InnerColour, 1.5));
    p.drawLine(QPointF(left, y), QPointF(right, y));
    const double head = std::max(2.0, cell / 5);
    p.drawLine(QPointF(left, y), QPointF(left + head, y - head));
    p.drawLine(QPointF(left, y), QPointF(left + head, y + head));
    p.drawLine(QPointF(right, y), QPointF(right - head, y - head));
    p.drawLine(QPointF(right, y), QPointF(right - head, y + head));
    return picture;
}

QPixmap RaysPicture(int side)
{
    QPixmap picture = blank(side);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawCoverage(p, side, false, false);
    return picture;
}

QPixmap DeformationPicture(int side)
{
    QPixmap picture = blank(side);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, side - 2, side - 2);
    p.setPen(QPen(OuterColour, 1.5));
    p.setBrush(QBrush(OuterColour, Qt::DiagCrossPattern));
    p.drawEllipse(box);
    // Painted last, so the hatching does not cover the mast.
    drawMast(p, box.center(), side * 0.25);
    return picture;
}

QPixmap AutoConfigurePicture(int index, int side)
{
    QPixmap picture = blank(side);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0:
        drawCoverage(p, side, true, false);
        break;
    case 1:
        drawCoverage(p, side, false, true);
        break;
    case 2:
        drawCoverage(p, side, true, true);
        break;
    // Index 3 arrives here, and so does any index outside the list.
    default:
        drawCoverage(p, side, false, false);
        break;
    }
    return picture;
}

} // namespace settingsart
