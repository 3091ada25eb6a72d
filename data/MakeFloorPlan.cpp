// Tool that drew the sample floor plan shipped in data/samples and used by the
// tutorial: a 50 m x 30 m warehouse at 16 pixels per metre, with a scale bar
// of 10 m to measure in the scale window. Its output is committed; run it
// again only to change the picture:
//   QT_QPA_PLATFORM=offscreen kesta-make-floorplan <folder>
// writes <folder>/SampleFloorPlan.bmp (8-bit palette) and SampleFloorPlan.jpg.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr int PixelsPerMetre = 16;
// A margin of 60 pixels and walls on multiples of 1.25 m put the building on
// crossings of the editor's 20-pixel grid once the scale is set to 16 pix/m.
constexpr int Margin = 60;
constexpr int WidthMetres = 50;
constexpr int HeightMetres = 30;

// Plan metres to picture pixels.
constexpr int P(double metres)
{
    return int(metres * PixelsPerMetre);
}
QPoint At(double x, double y)
{
    return {Margin + P(x), Margin + P(y)};
}
QRect Box(double x, double y, double w, double h)
{
    return {At(x, y), QSize(P(w), P(h))};
}

const QColor Ink(40, 40, 40);
const QColor Wall(70, 70, 70);
const QColor RackFill(214, 200, 160);
const QColor OfficeFill(226, 236, 246);
const QColor ColdFill(200, 226, 232);
const QColor Floor(250, 250, 246);

void DrawWall(QPainter& p, QPointF a, QPointF b, double thickness)
{
    p.setPen(QPen(Wall, thickness, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(a, b);
}

void Label(QPainter& p, const QRect& box, const QString& text, int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pointSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(Ink);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

QImage Draw()
{
    QImage image(2 * Margin + P(WidthMetres), 2 * Margin + P(HeightMetres) + 40,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Floor and outer walls; the loading docks leave gaps in the south wall.
    p.fillRect(Box(0, 0, WidthMetres, HeightMetres), Floor);
    const double outer = 6;
    DrawWall(p, At(0, 0), At(WidthMetres, 0), outer);
    DrawWall(p, At(0, 0), At(0, HeightMetres), outer);
    DrawWall(p, At(WidthMetres, 0), At(WidthMetres, HeightMetres), outer);
    DrawWall(p, At(0, HeightMetres), At(18, HeightMetres), outer);
    DrawWall(p, At(22, HeightMetres), At(28, HeightMetres), outer);
    DrawWall(p, At(32, HeightMetres), At(38, HeightMetres), outer);
    DrawWall(p, At(42, HeightMetres), At(WidthMetres, HeightMetres), outer);
    for (double dock : {18.0, 28.0, 38.0}) {
        p.fillRect(Box(dock, HeightMetres + 0.3, 4, 1.2), QColor(180, 180, 180));
        Label(p, Box(dock, HeightMetres + 1.5, 4, 1.5), QStringLiteral("Dock"), 11);
    }

    // Offices in the north-west corner.
    p.fillRect(Box(0, 0, 14, 10), OfficeFill);
    DrawWall(p, At(14, 0), At(14, 10), 3);
    DrawWall(p, At(0, 10), At(11, 10), 3);
    DrawWall(p, At(7, 0), At(7, 10), 2);
    Label(p, Box(0, 2, 7, 6), QStringLiteral("Office"), 13);
    Label(p, Box(7, 2, 7, 6), QStringLiteral("Control\nroom"), 13);

    // Cold store in the north-east corner: concrete walls, an obstacle for radio.
    p.fillRect(Box(37.5, 0, 12.5, 10), ColdFill);
    p.setPen(QPen(Wall, 5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Box(37.5, 0, 12.5, 10));
    p.fillRect(Box(42, 9.7, 3, 0.6), ColdFill);
    Label(p, Box(37.5, 2.5, 12.5, 5), QStringLiteral("Cold store\n(concrete)"), 13, true);

    // Six rack rows in the middle of the hall.
    for (int row = 0; row < 6; ++row) {
        const double y = 13 + row * 2.5;
        const QRect rack = Box(17, y, 28, 1.2);
        p.fillRect(rack, RackFill);
        p.setPen(QPen(Ink, 1));
        p.drawRect(rack);
        for (int bay = 1; bay < 14; ++bay)
            p.drawLine(At(17 + bay * 2, y), At(17 + bay * 2, y + 1.2));
        Label(p, Box(13.5, y - 0.4, 3.2, 2), QStringLiteral("Rack %1").arg(QChar(u'A' + row)), 11);
    }

    // Building columns every 10 m.
    for (int x = 10; x < WidthMetres; x += 10)
        for (int y = 10; y < HeightMetres; y += 10)
            p.fillRect(QRect(At(x, y) - QPoint(4, 4), QSize(9, 9)), Wall);

    // Battery charging corner beside the docks.
    p.setPen(QPen(Ink, 1, Qt::DashLine));
    p.drawRect(Box(2, 24, 9, 5));
    Label(p, Box(2, 24, 9, 5), QStringLiteral("Forklift\ncharging"), 12);

    // Title and overall dimension.
    Label(p, QRect(Margin, 4, P(WidthMetres), 24), QStringLiteral("Sample warehouse"), 18, true);
    p.setPen(QPen(Ink, 1));
    const int dimY = Margin - 14;
    p.drawLine(At(0, 0).x(), dimY, At(WidthMetres, 0).x(), dimY);
    p.drawLine(At(0, 0).x(), dimY - 5, At(0, 0).x(), dimY + 5);
    p.drawLine(At(WidthMetres, 0).x(), dimY - 5, At(WidthMetres, 0).x(), dimY + 5);
    p.fillRect(QRect(At(23, 0).x(), dimY - 8, P(4), 16), Qt::white);
    Label(p, QRect(At(23, 0).x(), dimY - 8, P(4), 16), QStringLiteral("50 m"), 12);

    // Scale bar: exactly 10 m, with a tick every metre.
    const int barY = Margin + P(HeightMetres) + 52;
    const int barX = Margin;
    p.setPen(QPen(Ink, 2));
    p.drawLine(barX, barY, barX + P(10), barY);
    p.setPen(QPen(Ink, 1));
    for (int m = 0; m <= 10; ++m) {
        const int tall = (m % 5 == 0) ? 8 : 4;
        p.drawLine(barX + P(m), barY - tall, barX + P(m), barY);
    }
    Label(p, QRect(barX + P(10) + 8, barY - 10, 200, 20),
          QStringLiteral("10 m  (scale bar: 160 pixels)"), 12);
    p.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kesta-make-floorplan <output folder>\n");
        return 2;
    }
    const QDir folder(args.at(1));
    const QImage image = Draw();
    // Few colours: the 8-bit bitmap stays small and keeps its lines exact.
    const QImage indexed =
        image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QString bmp = folder.filePath(QStringLiteral("SampleFloorPlan.bmp"));
    const QString jpg = folder.filePath(QStringLiteral("SampleFloorPlan.jpg"));
    if (!indexed.save(bmp, "BMP") || !image.save(jpg, "JPG", 90)) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
