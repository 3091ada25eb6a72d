// Tool that drew the sample floor plans of the formats beyond pictures,
// shipped in data/samples beside SampleFloorPlan.bmp / .jpg: the same
// 50 m x 30 m warehouse as a DXF drawing in millimetres (with layers, blocks
// and arrays of blocks, and a furniture layer switched off), as a PDF of two
// pages (the plan at 1:250 on A4, then at 1:150 on A3) and as an SVG drawing
// at 20 user units per metre. The PDF and SVG are painted from the DXF
// drawing, so all three show the same lines. Their output is committed; run
// it again only to change them:
//   QT_QPA_PLATFORM=offscreen kesta-make-sample-plans <folder>

#include "floorplan/DxfRender.h"
#include "floorplan/DxfWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr double Width = 50000;  // mm
constexpr double Height = 30000; // mm

// The bitmap sample's coordinates (metres from the north-west corner, y
// down) in the drawing's millimetres (from the south-west corner, y up).
QPointF At(double x, double y)
{
    return {x * 1000, Height - y * 1000};
}

std::vector<QPointF> Box(double x, double y, double w, double h)
{
    return {At(x, y), At(x + w, y), At(x + w, y + h), At(x, y + h)};
}

QByteArray Warehouse()
{
    TDxfWriter dxf(dxfunit::Millimetres);
    for (const QString& layer :
         {u"0"_s, u"WALLS"_s, u"OFFICES"_s, u"DOORS"_s, u"COLD STORE"_s, u"RACKS"_s, u"COLUMNS"_s,
          u"DOCKS"_s, u"CHARGING"_s, u"TEXT"_s, u"DIMENSIONS"_s})
        dxf.Layer(layer);
    dxf.Layer(u"FURNITURE"_s, false);

    // A rack row of 14 bays, 28 m x 1.2 m, from its south-west corner.
    dxf.BeginBlock(u"RACK"_s, {0, 0});
    dxf.LwPolyline({{0, 0}, {28000, 0}, {28000, 1200}, {0, 1200}}, true);
    for (int bay = 1; bay < 14; ++bay)
        dxf.Line({bay * 2000.0, 0}, {bay * 2000.0, 1200});
    dxf.EndBlock();
    // A building column, 450 mm square, from its centre.
    dxf.BeginBlock(u"COLUMN"_s, {0, 0});
    dxf.LwPolyline({{-225, -225}, {225, -225}, {225, 225}, {-225, 225}}, true);
    dxf.Line({-225, -225}, {225, 225});
    dxf.Line({-225, 225}, {225, -225});
    dxf.EndBlock();
    // A desk with its chair.
    dxf.BeginBlock(u"DESK"_s, {0, 0});
    dxf.LwPolyline({{0, 0}, {1600, 0}, {1600, 800}, {0, 800}}, true);
    dxf.Circle({800, -350}, 250);
    dxf.EndBlock();

    dxf.BeginEntities();
    // Outer walls; the loading docks leave gaps in the south wall.
    dxf.LwPolyline({At(18, 30), At(0, 30), At(0, 0), At(50, 0), At(50, 30), At(42, 30)}, false,
                   u"WALLS"_s);
    dxf.Line(At(22, 30), At(28, 30), u"WALLS"_s);
    dxf.Line(At(32, 30), At(38, 30), u"WALLS"_s);
    for (double dock : {18.0, 28.0, 38.0}) {
        dxf.LwPolyline(Box(dock, 30.3, 4, 1.2), true, u"DOCKS"_s);
        dxf.MText(At(dock + 2, 32.2), 400, u"Dock"_s, 5, u"TEXT"_s);
    }

    // Offices in the north-west corner, with a door into the hall.
    dxf.Line(At(14, 0), At(14, 10), u"OFFICES"_s);
    dxf.Line(At(0, 10), At(11, 10), u"OFFICES"_s);
    dxf.Line(At(7, 0), At(7, 10), u"OFFICES"_s);
    dxf.Line(At(11, 10), At(11, 10.9), u"DOORS"_s);
    dxf.Arc(At(11, 10), 900, 270, 360, u"DOORS"_s);
    dxf.MText(At(3.5, 5), 500, u"Office"_s, 5, u"TEXT"_s);
    dxf.MText(At(10.5, 5), 500, u"Control\\Proom"_s, 5, u"TEXT"_s);
    TDxfWriter::TInsert desk;
    desk.Rotation = 0;
    dxf.Insert(u"DESK"_s, At(1, 3), desk, u"FURNITURE"_s);
    desk.Columns = 2;
    desk.Spacing = {2500, 0};
    dxf.Insert(u"DESK"_s, At(8, 3), desk, u"FURNITURE"_s);

    // Cold store in the north-east corner: concrete walls, an obstacle for radio.
    dxf.LwPolyline(Box(37.5, 0, 12.5, 10), true, u"COLD STORE"_s);
    dxf.MText(At(43.75, 5), 500, u"Cold store\\P(concrete)"_s, 5, u"TEXT"_s);

    // Six rack rows, one block placed as an array from the southernmost.
    TDxfWriter::TInsert racks;
    racks.Rows = 6;
    racks.Spacing = {0, 2500};
    dxf.Insert(u"RACK"_s, At(17, 13 + 5 * 2.5 + 1.2), racks, u"RACKS"_s);
    for (int row = 0; row < 6; ++row)
        dxf.MText(At(15.2, 13.6 + row * 2.5), 350, u"Rack %1"_s.arg(QChar(u'A' + row)), 5,
                  u"TEXT"_s);

    // Building columns every 10 m.
    TDxfWriter::TInsert columns;
    columns.Columns = 4;
    columns.Rows = 2;
    columns.Spacing = {10000, 10000};
    dxf.Insert(u"COLUMN"_s, At(10, 20), columns, u"COLUMNS"_s);

    // Battery charging corner beside the docks.
    dxf.LwPolyline(Box(2, 24, 9, 5), true, u"CHARGING"_s);
    dxf.MText(At(6.5, 26.5), 400, u"Forklift\\Pcharging"_s, 5, u"TEXT"_s);

    // Title, overall dimension and a 10 m scale bar.
    dxf.MText(At(25, -3), 900, u"Sample warehouse"_s, 5, u"TEXT"_s);
    dxf.Line(At(0, -1), At(50, -1), u"DIMENSIONS"_s);
    dxf.Line(At(0, -0.6), At(0, -1.4), u"DIMENSIONS"_s);
    dxf.Line(At(50, -0.6), At(50, -1.4), u"DIMENSIONS"_s);
    dxf.MText(At(25, -1.2), 400, u"50 m"_s, 8, u"DIMENSIONS"_s);
    dxf.Line(At(0, 34), At(10, 34), u"DIMENSIONS"_s);
    for (int m = 0; m <= 10; ++m)
        dxf.Line(At(m, 34), At(m, m % 5 == 0 ? 33.5 : 33.75), u"DIMENSIONS"_s);
    dxf.Text(At(10.5, 34), 400, u"10 m"_s, 0, u"DIMENSIONS"_s);
    return dxf.Finish();
}

// Paints the drawing centred on a page at `p` device units per metre of
// the drawing, with a line of text `textHeight` high above it.
bool PaintPage(QPainter& painter, const TDxfDrawing& drawing, QRectF page, double p,
               double textHeight, double lineWidth, const QString& title)
{
    TDxfRenderOptions options;
    options.Unit = drawing.Unit;
    QRectF extent;
    QString error;
    if (!DxfExtent(drawing, options, extent, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    QTransform place;
    place.translate(page.center().x() - extent.center().x() * p,
                    page.center().y() + extent.center().y() * p);
    place.scale(p, -p);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(std::max(1, int(textHeight)));
    painter.setFont(font);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), textHeight * 2.5),
                     Qt::AlignCenter, title);
    // The lines keep their width on the page, whatever the drawing's scale.
    QPen pen(Qt::black, lineWidth);
    pen.setCosmetic(true);
    return PaintDxf(drawing, options, painter, place, pen, &error);
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kesta-make-sample-plans <output folder>\n");
        return 2;
    }
    const QDir folder(args.at(1));

    const QByteArray dxf = Warehouse();
    TDxfDrawing drawing;
    QBuffer buffer;
    buffer.setData(dxf);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    if (!ReadDxf(buffer, u"SampleFloorPlan.dxf"_s, drawing, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!Write(folder.filePath(u"SampleFloorPlan.dxf"_s), dxf))
        return 1;

    // Two pages of one PDF: A4 landscape at 1:250, A3 landscape at 1:150.
    {
        QPdfWriter pdf(folder.filePath(u"SampleFloorPlan.pdf"_s));
        pdf.setTitle(u"Sample warehouse"_s);
        pdf.setCreator(u"KESTA"_s);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // On paper: 600 dots per inch, 4 mm text, 0.2 mm lines.
        const double dotsPerMetre = 600 / 0.0254;
        const double text = dotsPerMetre * 0.004;
        const double line = dotsPerMetre * 0.0002;
        QPainter painter(&pdf);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!PaintPage(painter, drawing, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())),
                       dotsPerMetre / 250, text, line,
                       u"Sample warehouse - overview, 1:250 (A4)"_s))
            return 1;
        pdf.setPageSize(QPageSize(QPageSize::A3));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.newPage();
        if (!PaintPage(painter, drawing, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())),
                       dotsPerMetre / 150, text, line, u"Sample warehouse - 1:150 (A3)"_s))
            return 1;
    }

    // SVG at 20 user units per metre (1 mm of the drawing = 0.02 units).
    {
        const double unitsPerMetre = 20;
        QSvgGenerator svg;
        svg.setFileName(folder.filePath(u"SampleFloorPlan.svg"_s));
        svg.setTitle(u"Sample warehouse"_s);
        svg.setSize(QSize(1100, 800));
        svg.setResolution(96); // the size in millimetres: 1100 x 800 units at 96 to the inch
        svg.setViewBox(QRect(0, 0, 1100, 800));
        QPainter painter(&svg);
        painter.fillRect(QRect(0, 0, 1100, 800), Qt::white);
        if (!PaintPage(painter, drawing, QRectF(0, 0, 1100, 800), unitsPerMetre, 16, 1,
                       u"Sample warehouse - 20 units per metre"_s))
            return 1;
    }
    return 0;
}
