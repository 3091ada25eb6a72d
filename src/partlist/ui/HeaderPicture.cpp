/*
 * Paints one small picture per call into a fresh image and returns it by value. Each picture is a
 * case of one switch, and all of them start from the same transparent canvas, antialiased painter
 * and navy pen.
 */
#include "partlist/ui/HeaderPicture.h"

#include <QPainter>
#include <QPainterPath>

QImage MakeHeaderPicture(THeaderPicture kind)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so this has to come before any drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    switch (kind) {
    case THeaderPicture::hpConnection:
        // Two boxes joined by a cable.
        p.setBrush(QColor(192, 192, 255));
        p.drawRect(3, 4, 10, 8);
        p.drawRect(19, 20, 10, 8);
        p.setBrush(Qt::NoBrush);
        // The cable leaves the first box at its bottom edge (4 + 8 = 12), drops to y 24 and runs
        // right to x 19, the middle of the second box's left side.
        p.drawLine(8, 12, 8, 24);
        p.drawLine(8, 24, 19, 24);
        break;
    case THeaderPicture::hpDevices:
        // A hand-held terminal with its antenna.
        p.setBrush(QColor(255, 255, 160));
        p.drawRoundedRect(9, 8, 14, 22, 3, 3);
        p.setBrush(QColor(128, 192, 255));
        p.drawRect(12, 11, 8, 6);
        p.drawLine(20, 8, 20, 2);
        break;
    case THeaderPicture::hpCradle:
        // A terminal standing in its cradle.
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(4, 20, 24, 9);
        p.setBrush(QColor(255, 255, 160));
        // Painted after the cradle and down to y 23, it covers the cradle's top edge at 20 and so
        // seems to stand in it.
        p.drawRoundedRect(11, 3, 10, 20, 2, 2);
        break;
    case THeaderPicture::hpNetworkType:
        // A mast sending radio waves both ways.
        p.setBrush(Qt::NoBrush);
        p.drawLine(16, 12, 16, 30);
        p.drawLine(10, 30, 22, 30);
        // Angles are in sixteenths of a degree, anticlockwise from three o'clock: this arc spans
        // -45 to 45 degrees (right), the next 135 to 225 (left). Both rectangles centre on the
        // mast's top, (16, 12).
        p.drawArc(QRectF(10, 6, 12, 12), -45 * 16, 90 * 16);
        p.drawArc(QRectF(10, 6, 12, 12), 135 * 16, 90 * 16);
        p.drawArc(QRectF(4, 0, 24, 24), -40 * 16, 80 * 16);
        p.drawArc(QRectF(4, 0, 24, 24), 140 * 16, 80 * 16);
        p.setBrush(QColor(255, 64, 64));
        p.drawEllipse(QPointF(16, 12), 2.5, 2.5);
        break;
    case THeaderPicture::hpDeviceModels:
        // Two terminals side by side, one ticked.
        p.setBrush(QColor(255, 255, 160));
        p.drawRoundedRect(3, 9, 11, 20, 2, 2);
        p.drawRoundedRect(17, 5, 11, 20, 2, 2);
        p.setBrush(QColor(128, 192, 255));
        p.drawRect(5, 12, 7, 5);
        p.drawRect(19, 8, 7, 5);
        // The pen changes last because it would also recolour the terminals' outlines.
        p.setPen(QPen(QColor(0, 128, 0), 3));
        p.drawPolyline(QPolygonF({QPointF(18, 22), QPointF(22, 27), QPointF(30, 15)}));
        break;
    }
    return image;
}
